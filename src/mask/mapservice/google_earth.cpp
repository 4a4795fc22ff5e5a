/*
 * Tries three ways to open a KML file and stops at the first that reports success: the associated
 * program if its desktop entry names Google Earth, a program found by search, then the desktop's
 * opener. This order prefers an installed Google Earth to another program associated with KML
 * files. Only the second way has state, the remembered program path.
 */
#include "mask/mapservice/google_earth.h"

#include <array>
#include <string_view>

#include "platform/qt/ui/launcher.h"
#include "platform/qt/ui/service.h"
#include "platform/sys/files.h"
#include "platform/text/cp1252.h"

namespace bx::mask {

namespace {

constexpr std::string_view kKmlMimeType = "application/vnd.google-earth.kml+xml";
constexpr std::string_view kProgram = "google-earth-pro";
constexpr std::array<std::string_view, 2> kInstallPaths = {"/opt/google/earth/pro/google-earth-pro",
                                                           "/opt/google/earth/pro/googleearth"};

platform::Launcher& launcher() { return platform::ui<platform::Launcher>(); }

bool names_google_earth(std::string_view desktop_entry) {
  // Lower case lets one test cover different spellings: "com.google.GoogleEarthPro.desktop"
  // matches by "googleearth".
  const std::string lower = platform::cp1252_lower(desktop_entry);
  return lower.find("googleearth") != std::string::npos || lower.find("google-earth") != std::string::npos;
}

}  // namespace

bool GoogleEarthStarter::start(const std::string& kml_file) {
  // The ways fail without a word; only when all three have failed is the user told.
  return start_associated(kml_file) || start_program(kml_file) || platform::desktop_open(kml_file);
}

bool GoogleEarthStarter::start_associated(const std::string& kml_file) {
  const auto entry = launcher().output("xdg-mime", {"query", "default", std::string(kKmlMimeType)});
  if (!entry || !names_google_earth(*entry)) return false;
  return platform::desktop_open(kml_file);
}

bool GoogleEarthStarter::start_program(const std::string& kml_file) {
  // A failed search leaves program_ empty, so the next start searches again. The PATH result wins
  // over the install paths, and the first of these over the second.
  if (program_.empty()) {
    program_ = launcher().find_program(std::string(kProgram));
    for (std::string_view path : kInstallPaths)
      if (program_.empty() && platform::FFILE(path)) program_ = std::string(path);
  }
  return !program_.empty() && launcher().start(program_, {kml_file});
}

}  // namespace bx::mask
