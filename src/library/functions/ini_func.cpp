#include "library/functions/ini_func.h"

#include "core/services.h"
#include "platform/ini/private_profile.h"
#include "platform/sys/fs_path.h"
#include "platform/text/blanks.h"
#include "platform/text/cp1252.h"

namespace bx::library {

std::string GETINISTRING(std::string_view cSection, std::string_view cKey, std::string_view cFile, int nSize) {
  if (nSize <= 1) return {};
  const auto value = platform::ini::read_value(platform::fs_path(cFile), cSection, cKey);
  if (!value) return {};
  const std::string_view cut = std::string_view(*value).substr(0, static_cast<std::size_t>(nSize - 1));
  return std::string(platform::trim_view(cut));
}

platform::WriteStatus write_ini_string(std::string_view cSection, std::string_view cKey, std::string_view cValue,
                                       std::string_view cFile) {
  // The placement follows the Windows profile functions' look at the section list, taken on the
  // file as it stands under the write's lock, so a section another program adds meanwhile counts.
  return platform::ini::write_value(platform::fs_path(cFile), cSection, cKey, cValue,
                                    platform::ini::NewSection::AfterBlankLineUnlessNamed);
}

bool WRITEINISTRING(std::string_view cSection, std::string_view cKey, std::string_view cValue,
                    std::string_view cFile) {
  const auto status = write_ini_string(cSection, cKey, cValue, cFile);
  if (!status) {
    using namespace platform::literals;
    core::services().status(core::StatusKind::Error, std::string("Einstellung nicht gespeichert: "_cp) + status.error());
  }
  return status.ok();
}

}  // namespace bx::library
