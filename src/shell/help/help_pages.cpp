/*
 * Takes the topic's own page if its file exists and otherwise the contents page; a missing
 * contents page and a failed opening both end in the warning sound.
 */
#include "shell/help/help_pages.h"

#include <string>

#include "core/services.h"
#include "platform/sys/files.h"
#include "shell/globals.h"
#include "shell/web/openurl.h"

namespace bx::shell {

bool show_help_page(std::string_view topic) {
  const std::string folder = PFADE.cBenutzer + "help/";
  std::string page = folder + std::string(topic) + ".html";
  if (!platform::FFILE(page)) page = folder + "index.html";
  if (platform::FFILE(page) && OPENURL(page)) return true;
  core::services().sound("SystemExclamation");
  return false;
}

}  // namespace bx::shell
