/*
 * Reads the file into memory, runs a PRNDATEI job over that copy and reduces the result to a
 * PrintOutcome.
 */
#include "batch/print/print_file.h"

#include <cerrno>
#include <memory>
#include <sstream>

#include "batch/output/file_message.h"
#include "batch/print/prndatei.h"
#include "platform/sys/atomic_file.h"
#include "platform/sys/fs_path.h"
#include "platform/text/cp1252.h"
#include "shell/print/print_job.h"

namespace bx::batch {

using namespace platform::literals;

PrintOutcome print_text_file(QWidget& owner, const std::string& path, std::string_view title,
                             const std::function<void(std::string_view)>& error, const std::function<void()>& printing) {
  // Read whole through the door: a pipe, device or folder in its place is refused by name.
  std::string bytes;
  std::string reason;
  if (!platform::read_file(platform::fs_path(path), bytes, platform::kReadLimit, reason)) {
    // Saved at once, because building the message strings may change errno before
    // file_in_message() gets it.
    const int e = errno;
    error(std::string("Fehler beim Öffnen der Datei\n"_cp) + file_in_message(path, reason, e));
    return PrintOutcome::NotOpened;
  }
  // PRNDATEI keeps only a reference to this stream, so it is declared outside the callback and
  // lives until print_job() has returned.
  std::istringstream file(std::move(bytes));
  bool set_up = false;
  const bool printed = shell::print_job(std::string(title), [&](std::shared_ptr<platform::PrintingDevice> device) {
    set_up = true;
    if (printing) printing();
    return std::make_unique<PRNDATEI>(file, std::string(title), path, std::move(device));
  }, &owner);
  if (printed) return PrintOutcome::Printed;
  // With printed false, set_up true means the job was made but did not print; set_up false means
  // the callback was never reached.
  return set_up ? PrintOutcome::NotPrinted : PrintOutcome::NotSetUp;
}

}  // namespace bx::batch
