#include "batch/geodata/point_worker.h"

#include <algorithm>

#include "batch/run/object_checks.h"
#include "platform/trafo/trafolib.h"

namespace bx::batch {

PointWorker::PointWorker() : thread_([this] { run(); }) {}

PointWorker::~PointWorker() {
  stop_.store(true);
  {
    const std::lock_guard lock(mutex_);
    queued_.notify_one();
  }
  thread_.join();
}

bool PointWorker::takes(const ClassifiedLine& line) {
  return line.kind == LineKind::object && !core::reads_register(position_input(line.type, {}, {}).kind);
}

bool PointWorker::submit(int number, const ClassifiedLine& line, const core::PositionOptions& wanted) {
  if (submitted_ - taken_ == kJobs) return false;
  Job& job = jobs_[submitted_ % kJobs];
  job.number = number;
  job.wanted = wanted;
  job.type = line.type;
  job.first = line.first;
  job.second = line.second;
  states_[submitted_ % kJobs].store(state(submitted_, queued), std::memory_order_release);
  ++submitted_;
  return true;
}

void PointWorker::start() {
  if (started_.load() == submitted_) return;
  started_.store(submitted_);
  if (worker_sleeps_.load()) {
    const std::lock_guard lock(mutex_);
    queued_.notify_one();
  }
}

bool PointWorker::settle(std::size_t sequence) {
  std::atomic<std::uint64_t>& s = states_[sequence % kJobs];
  std::uint64_t expected = state(sequence, queued);
  if (s.compare_exchange_strong(expected, state(sequence, own), std::memory_order_acquire)) return false;
  // The worker computes it. Rather than wait, the run computes the points of later jobs that the
  // worker has not reached, each for its own turn; only without such a job does it wait, a few
  // hundred nanoseconds unless the worker's thread was put aside.
  for (int spin = 0; s.load(std::memory_order_acquire) != state(sequence, computed);) {
    if (compute_ahead(sequence)) continue;
    if (++spin > 1000) std::this_thread::yield();
  }
  return true;
}

bool PointWorker::compute_ahead(std::size_t after) {
  ahead_ = std::max(ahead_, after + 1);
  for (; ahead_ < submitted_; ++ahead_) {
    std::uint64_t expected = state(ahead_, queued);
    if (states_[ahead_ % kJobs].compare_exchange_strong(expected, state(ahead_, computing), std::memory_order_acquire)) {
      compute(jobs_[ahead_ % kJobs], scratch_);
      states_[ahead_ % kJobs].store(state(ahead_, computed), std::memory_order_release);
      ++ahead_;
      return true;
    }
  }
  return false;
}

void PointWorker::compute(Job& job, core::Kartenparameter& record) {
  job.outcome = core::compute_point(position_input(job.type, job.first, job.second), job.wanted, record);
  job.packed = job.outcome.ok() && job.point.pack(record);
}

PointWorker::Job* PointWorker::take(int number) {
  // Jobs of earlier lines were left by a run that went on without them.
  while (taken_ < submitted_ && jobs_[taken_ % kJobs].number < number) {
    settle(taken_);
    ++taken_;
  }
  if (taken_ == submitted_ || jobs_[taken_ % kJobs].number != number) return nullptr;
  start();
  if (settle(taken_)) return &jobs_[taken_ % kJobs];
  ++taken_;  // the run computes it
  return nullptr;
}

void PointWorker::release() { ++taken_; }

bool PointWorker::started_on(int number) const {
  for (std::size_t sequence = taken_; sequence < submitted_; ++sequence) {
    if (jobs_[sequence % kJobs].number != number) continue;
    const std::uint64_t s = states_[sequence % kJobs].load(std::memory_order_acquire);
    return s == state(sequence, computing) || s == state(sequence, computed);
  }
  return false;
}

void PointWorker::run() {
  const platform::ThreadTrafo conversions;
  // Without a conversion library of its own the worker leaves every job to the run.
  if (!conversions.ready()) return;
  // The points are computed into a record of this thread; only their packed fields travel.
  core::Kartenparameter record;
  std::size_t next = 0;
  while (!stop_.load()) {
    if (next == started_.load()) {
      std::unique_lock lock(mutex_);
      worker_sleeps_.store(true);
      queued_.wait(lock, [&] { return stop_.load() || started_.load() != next; });
      worker_sleeps_.store(false);
      continue;
    }
    std::atomic<std::uint64_t>& s = states_[next % kJobs];
    std::uint64_t expected = state(next, queued);
    // A job that the run took back is skipped.
    if (s.compare_exchange_strong(expected, state(next, computing), std::memory_order_acquire)) {
      compute(jobs_[next % kJobs], record);
      s.store(state(next, computed), std::memory_order_release);
    }
    ++next;
  }
}

}  // namespace bx::batch
