#include "batch/print/print_file.h"

#include <filesystem>
#include <fstream>
#include <system_error>
#include <memory>

#include "batch/print/prndatei.h"
#include "platform/sys/fs_path.h"
#include "platform/text/cp1252.h"
#include "shell/print/print_job.h"

namespace bx::batch {

using namespace platform::literals;

PrintOutcome print_text_file(QWidget& owner, const std::string& path, std::string_view title,
                             const std::function<void(std::string_view)>& error, const std::function<void()>& printing) {
  std::error_code ec;
  const std::filesystem::path file_path = platform::fs_path(path);
  std::ifstream file;
  if (std::filesystem::is_regular_file(file_path, ec)) file.open(file_path, std::ios::binary);
  if (!file.is_open()) {
    error(std::string("Fehler beim Öffnen der Datei\n"_cp) + path);
    return PrintOutcome::NotOpened;
  }
  bool set_up = false;
  const bool printed = shell::print_job(std::string(title), [&](std::shared_ptr<platform::PrintingDevice> device) {
    set_up = true;
    if (printing) printing();
    return std::make_unique<PRNDATEI>(file, std::string(title), path, std::move(device));
  }, &owner);
  if (printed) return PrintOutcome::Printed;
  return set_up ? PrintOutcome::NotPrinted : PrintOutcome::NotSetUp;
}

}  // namespace bx::batch
