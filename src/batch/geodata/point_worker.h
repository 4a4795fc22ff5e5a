#pragma once
// The points of a geodata run's coordinate objects, computed ahead of the run on a thread of
// their own with a conversion library of that thread: the conversions, half of the run's work,
// then overlap with the register look-ups and the records of the lines before. The run takes
// each point in its turn and adds what the register knows of it on its own thread. A point the
// worker has not started on when its turn comes is computed by the run itself, and while the
// worker is busy with the point the run waits for, the run computes points of later lines: the
// run never idles behind a worker that lags.

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "batch/control_file/line_classifier.h"
#include "core/current_position/kartenparameter.h"
#include "core/position/position_computation.h"

namespace bx::batch {

class PointWorker {
 public:
  // One object: its line, the options of the position computation it is computed with, and the
  // point computed.
  struct Job {
    int number = 0;
    core::PositionOptions wanted;
    ObjectType type = ObjectType::GKRECHTS;
    std::string first, second;
    core::PositionOutcome outcome;
    bool packed = false;  // the point is in `point` (else the run computes the line itself)
    core::PackedPoint point;
  };

  PointWorker();
  // Ends the thread; the jobs not taken are dropped.
  ~PointWorker();
  PointWorker(const PointWorker&) = delete;
  PointWorker& operator=(const PointWorker&) = delete;

  // Whether an object is one whose point the worker computes (a coordinate input).
  static bool takes(const ClassifiedLine& line);

  // Queues the object of line `number` with the options of its computation as they stand; false,
  // queuing nothing, when the queue is full. The worker starts on the queued jobs at start().
  bool submit(int number, const ClassifiedLine& line, const core::PositionOptions& wanted);
  void start();

  // The job of line `number` with its point computed (refused, or packed), when the oldest job is
  // that line's and it was computed; none when the run is to compute the line itself (no job of
  // that line, or the worker had not started on it). Jobs of earlier lines that were never taken
  // are dropped. A job returned stays the caller's until release().
  Job* take(int number);
  void release();

  // Whether the point of the queued job of line `number` is being or has been computed ahead:
  // take() then returns that job computed instead of leaving the line to the caller.
  bool started_on(int number) const;

 private:
  static constexpr std::size_t kJobs = 256;  // as many as the run reads ahead
  // A job's state: its sequence number times four and one of these.
  enum Status : std::uint64_t { queued = 0, computing = 1, computed = 2, own = 3 };  // own: the run's turn
  static std::uint64_t state(std::size_t sequence, Status s) { return std::uint64_t{sequence} << 2 | s; }

  void run();
  // Leaves the oldest job to its end: takes it back when the worker has not started on it, else
  // waits until it is computed. True when it was computed.
  bool settle(std::size_t sequence);
  // Computes the point of the next job after `after` that nobody has started on; false when there
  // is none.
  bool compute_ahead(std::size_t after);
  static void compute(Job& job, core::Kartenparameter& record);

  std::vector<Job> jobs_ = std::vector<Job>(kJobs);
  std::vector<std::atomic<std::uint64_t>> states_ = std::vector<std::atomic<std::uint64_t>>(kJobs);
  std::size_t submitted_ = 0;  // jobs queued so far (the run's thread)
  std::size_t taken_ = 0;      // jobs settled and released so far (the run's thread)
  std::size_t ahead_ = 0;      // the run's search for jobs to compute itself starts here
  core::Kartenparameter scratch_;  // the run's record for the points it computes
  // The worker sleeps only when it has no job left: the run wakes it when it hands over more.
  // The sleeper says so before it looks at the counter a last time, and the run looks at that
  // flag after moving the counter, so one of the two always sees the other.
  std::atomic<std::size_t> started_{0};  // jobs handed to the worker so far
  std::atomic<bool> worker_sleeps_{false};
  std::atomic<bool> stop_{false};
  std::mutex mutex_;
  std::condition_variable queued_;
  std::thread thread_;  // last: started when everything it uses is made
};

}  // namespace bx::batch
