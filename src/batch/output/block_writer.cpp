#include "batch/output/block_writer.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

namespace bx::batch {

namespace {

// Bytes written before their write-back to the disk is started.
constexpr std::uint64_t kSyncStep = 1024 * 1024;

}  // namespace

BlockWriter::BlockWriter(int fd) : fd_(fd), thread_([this] { run(); }) {}

BlockWriter::~BlockWriter() { finish(); }

bool BlockWriter::hand_over(ByteBuffer& block) {
  std::unique_lock lock(mutex_);
  written_.wait(lock, [this] { return !busy_; });
  if (failed_ || stop_) return false;
  std::swap(block, block_);  // block_ was emptied when it was written
  busy_ = true;
  handed_over_.notify_one();
  return true;
}

bool BlockWriter::finish() {
  {
    std::unique_lock lock(mutex_);
    written_.wait(lock, [this] { return !busy_; });
    stop_ = true;
  }
  handed_over_.notify_one();
  if (thread_.joinable()) thread_.join();
  return !failed_;
}

void BlockWriter::run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    handed_over_.wait(lock, [this] { return busy_ || stop_; });
    if (!busy_) return;
    // The block is this thread's until busy_ is cleared; the file is written without the lock.
    lock.unlock();
    const bool ok = write_block();
    lock.lock();
    block_.clear();
    if (!ok) failed_ = true;
    busy_ = false;
    written_.notify_one();
  }
}

bool BlockWriter::write_block() {
  const char* p = block_.view().data();
  std::size_t left = block_.size();
  while (left > 0) {
    const ssize_t n = ::write(fd_, p, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    p += n;
    left -= static_cast<std::size_t>(n);
  }
  size_ += block_.size();
  // A failure here is no failure of the file: the final sync checks every byte.
  if (size_ - synced_ >= kSyncStep) {
    ::sync_file_range(fd_, static_cast<off_t>(synced_), static_cast<off_t>(size_ - synced_),
                      SYNC_FILE_RANGE_WRITE);
    synced_ = size_;
  }
  return true;
}

}  // namespace bx::batch
