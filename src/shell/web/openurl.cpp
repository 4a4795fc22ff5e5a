/*
 * Puts the home page in place of an empty address, hands the address to the desktop's opener and,
 * if that fails, names it in an error message before returning false.
 */
#include "shell/web/openurl.h"

#include <string>

#include "platform/qt/ui/launcher.h"
#include "platform/text/cp1252.h"
#include "shell/globals.h"
#include "shell/message/dlgmsg.h"
#include "shell/web/maker_site.h"

namespace bx::shell {

using namespace platform::literals;

bool OPENURL(std::string_view cUrl) {
  const std::string url = cUrl.empty() ? maker_url(kHomePage) : std::string(cUrl);
  if (platform::desktop_open(url)) return true;
  melde_fehler(std::string("Die Adresse konnte nicht geöffnet werden"_cp) + "\n" + url + "\n" +
               std::string("(Das Programm xdg-open ist nicht verfügbar.)"_cp));
  return false;
}

}  // namespace bx::shell
