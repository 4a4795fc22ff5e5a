#include "batch/output/output_file.h"

#include <system_error>

#include "platform/sys/fs_path.h"

namespace bx::batch {

namespace {

// Bytes gathered before they are handed to the writer. Each hand-over wakes the writer's thread,
// which costs the run more than the copying; a failed write is noticed at the next hand-over.
constexpr std::size_t kBlock = 128 * 1024;

}  // namespace

OutputFile::~OutputFile() { discard(); }

bool OutputFile::create(const std::filesystem::path& target) {
  discard();
  failed_ = false;
  error_.clear();
  const auto place = platform::find_place(target, platform::LastLink::Follow, error_);
  if (!place) return false;
  // The temporary file keeps the owner and permissions of a file that is replaced; a new file
  // gets 0666 less the umask.
  staged_ = platform::StagedFile::begin(*place, platform::Replace::Writable, error_);
  if (!staged_) return false;
  buffer_.clear();
  buffer_.reserve(kBlock + 4096);
  try {
    writer_ = std::make_unique<BlockWriter>(staged_->fd());
  } catch (const std::system_error&) {  // no thread to be had: the file cannot be written
    discard();
    error_ = platform::path_text(target) + " kann nicht geschrieben werden";
    return false;
  }
  return true;
}

bool OutputFile::write(std::string_view text) {
  if (failed_ || !staged_) return false;
  buffer_.put(text);
  return buffer_.size() < kBlock || flush();
}

bool OutputFile::write_line(std::string_view text) {
  if (failed_ || !staged_) return false;
  buffer_.put(text);
  buffer_.put("\r\n");
  return buffer_.size() < kBlock || flush();
}

ByteBuffer& OutputFile::start_line() {
  line_start_ = buffer_.size();
  return buffer_;
}

bool OutputFile::end_line() {
  if (failed_ || !staged_) {
    drop_line();
    return false;
  }
  buffer_.put("\r\n");
  return buffer_.size() < kBlock || flush();
}

bool OutputFile::flush() {
  if (buffer_.empty()) return true;
  if (!writer_->hand_over(buffer_)) {
    failed_ = true;
    return false;
  }
  return true;
}

bool OutputFile::commit() {
  if (!staged_) return false;
  bool ok = !failed_ && flush();
  ok = writer_->finish() && ok;
  writer_.reset();
  if (ok) {
    const platform::WriteStatus status = staged_->commit();
    ok = status.ok();
    if (!ok) error_ = status.error();
  }
  failed_ = failed_ || !ok;
  staged_.reset();  // an uncommitted temporary file goes with it
  return ok;
}

void OutputFile::discard() {
  writer_.reset();  // waits for the block being written
  staged_.reset();
  buffer_.clear();
}

}  // namespace bx::batch
