#pragma once
// Writes the blocks of an output file on a thread of its own, in the order they are handed over,
// so that a run computes its next lines while the system copies the last block into the file.
// One block is written while the next is filled; handing over waits for the block before. A long
// file is started on its way to the disk as it grows, so that the final sync waits for its last
// part only. The first failed write is kept; every later block is refused.

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

#include "batch/output/byte_buffer.h"

namespace bx::batch {

class BlockWriter {
 public:
  // fd stays open and owned by the caller until finish() has returned.
  explicit BlockWriter(int fd);
  // Finishes.
  ~BlockWriter();
  BlockWriter(const BlockWriter&) = delete;
  BlockWriter& operator=(const BlockWriter&) = delete;

  // Takes the bytes of block, once the block before is written, and leaves block empty. False,
  // taking nothing, once a write has failed.
  bool hand_over(ByteBuffer& block);
  // Waits until every block handed over is written and ends the thread. False when any write
  // failed.
  bool finish();

 private:
  void run();
  bool write_block();

  const int fd_;
  std::mutex mutex_;
  std::condition_variable handed_over_;
  std::condition_variable written_;
  ByteBuffer block_;      // the block being written; the writer's own while busy_
  bool busy_ = false;     // a block waits or is being written
  bool stop_ = false;     // finish() was called
  bool failed_ = false;   // a write failed
  std::uint64_t size_ = 0;    // bytes in the file (writer thread only)
  std::uint64_t synced_ = 0;  // bytes whose write-back was started (writer thread only)
  std::thread thread_;    // last: started when everything it uses is made
};

}  // namespace bx::batch
