#pragma once
// The output file of a batch run. It is written line by line into a temporary file beside the
// target and takes the target's name only when the run commits it, so a run that fails to write
// leaves an existing file of that name as it was. The bytes are gathered in blocks, which a
// writer thread puts into the file while the run goes on. Every write is checked; the first
// failure is kept and every later write is skipped. The target's name goes through the door
// (platform/sys/door.h): a link is followed only where its rule lets it, and a pipe, device or
// folder in its place is refused by name before anything is made.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "batch/output/block_writer.h"
#include "batch/output/byte_buffer.h"
#include "platform/sys/atomic_file.h"

namespace bx::batch {

class OutputFile {
 public:
  OutputFile() = default;
  // Removes the temporary file unless it was committed.
  ~OutputFile();
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  // Creates the temporary file in the target's folder. False when that fails; error() then
  // names the file and the reason.
  bool create(const std::filesystem::path& target);
  bool is_open() const { return staged_.has_value(); }

  // Appends text; the bytes reach the file in blocks. False once a write has failed.
  bool write(std::string_view text);
  // Appends text and CR LF.
  bool write_line(std::string_view text);

  // A line made in place, for a record of many parts: the caller appends its text to what
  // start_line() returns (the line begins at line_start(); what is before it stays as it is),
  // then end_line() adds CR LF, or drop_line() takes the line back. Nothing is written once a
  // write has failed.
  ByteBuffer& start_line();
  std::size_t line_start() const { return line_start_; }
  bool end_line();
  void drop_line() { buffer_.cut(line_start_); }

  // Writes what is buffered, closes the file and gives it the target's name. False when any
  // write, the close or the rename failed; the temporary file is then removed.
  bool commit();
  // Removes the temporary file; the target stays as it was.
  void discard();

  // True once a write failed.
  bool failed() const { return failed_; }
  // Why create() or commit() failed, naming the file (CP1252); empty where nothing said why.
  const std::string& error() const { return error_; }

 private:
  bool flush();

  std::optional<platform::StagedFile> staged_;  // the temporary file while it is written
  std::string error_;
  ByteBuffer buffer_;
  std::size_t line_start_ = 0;
  std::unique_ptr<BlockWriter> writer_;  // while the file is open
  bool failed_ = false;
};

}  // namespace bx::batch
