#include "batch/output/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <system_error>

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
  target_ = target.string();
  temp_ = target_ + ".tmpXXXXXX";
  fd_ = ::mkstemp(temp_.data());
  if (fd_ < 0) {
    temp_.clear();
    return false;
  }
  // The permissions of a file that is replaced; a new file gets 0666 less the umask.
  struct stat st {};
  if (::stat(target_.c_str(), &st) == 0) {
    ::fchmod(fd_, st.st_mode & 07777);
  } else {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd_, 0666 & ~mask);
  }
  buffer_.clear();
  buffer_.reserve(kBlock + 4096);
  try {
    writer_ = std::make_unique<BlockWriter>(fd_);
  } catch (const std::system_error&) {  // no thread to be had: the file cannot be written
    discard();
    return false;
  }
  return true;
}

bool OutputFile::write(std::string_view text) {
  if (failed_ || fd_ < 0) return false;
  buffer_.put(text);
  return buffer_.size() < kBlock || flush();
}

bool OutputFile::write_line(std::string_view text) {
  if (failed_ || fd_ < 0) return false;
  buffer_.put(text);
  buffer_.put("\r\n");
  return buffer_.size() < kBlock || flush();
}

ByteBuffer& OutputFile::start_line() {
  line_start_ = buffer_.size();
  return buffer_;
}

bool OutputFile::end_line() {
  if (failed_ || fd_ < 0) {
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
  if (fd_ < 0) return false;
  bool ok = !failed_ && flush();
  ok = writer_->finish() && ok;
  writer_.reset();
  ok = ok && ::fsync(fd_) == 0;
  ok = ::close(fd_) == 0 && ok;
  fd_ = -1;
  ok = ok && ::rename(temp_.c_str(), target_.c_str()) == 0;
  if (!ok) {
    failed_ = true;
    ::unlink(temp_.c_str());
  }
  temp_.clear();
  return ok;
}

void OutputFile::discard() {
  writer_.reset();  // waits for the block being written
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  if (!temp_.empty()) ::unlink(temp_.c_str());
  temp_.clear();
  buffer_.clear();
}

}  // namespace bx::batch
