// The main window's web and offline commands and its folder chooser.

#include <string>

#include "platform/qt/qtext.h"
#include "platform/qt/ui/choice_dialogs.h"
#include "platform/qt/ui/launcher.h"
#include "platform/qt/ui/service.h"
#include "platform/sys/files.h"
#include "platform/text/cp1252.h"
#include "shell/globals.h"
#include "shell/main/winshell.h"
#include "shell/message/dlgmsg.h"
#include "shell/web/maker_site.h"
#include "shell/web/openurl.h"

namespace bx::shell {

using namespace platform::literals;

// The shell:: prefix is needed: a plain OPENURL would find this member again and recurse without
// end. The result can be dropped because the function has already reported a failure.
WINSHELL& WINSHELL::OPENURL(std::string_view cUrl) {
  shell::OPENURL(cUrl);
  return *this;
}

WINSHELL& WINSHELL::WWWONLINEINFO() { return OPENURL(maker_url(kInfoPage)); }
WINSHELL& WINSHELL::WWWFAQ() { return OPENURL(maker_url(kFaqPage)); }
WINSHELL& WINSHELL::WWWHISTORIE() { return OPENURL(maker_url(kHistoryPage)); }
WINSHELL& WINSHELL::WWWBESTELLONLINE() { return OPENURL(maker_url(kOrderPage)); }

WINSHELL& WINSHELL::OFFBESTELLOFFLINE() {
  // The opener reports a missing viewer only later, so a missing form is caught here.
  const std::string form = PFADE.cBenutzer + "bestellen.pdf";
  // The file check comes first, so the opener is not started for a missing form; either failure
  // falls through to the same message.
  if (platform::FFILE(form) && platform::desktop_open(form)) return *this;
  melde_fehler("Fehler beim Öffnen des Bestellformulars"_cp);
  return *this;
}

std::string WINSHELL::GETFOLDER(std::string_view cTitle) {
  const QString start = platform::to_qstring(PFADE.cBenutzer + "UserData/");
  const auto chosen = platform::ui<platform::FolderDialog>().choose(this, platform::to_qstring(cTitle), start);
  // No choice and an empty one both return an empty string, which callers must test for. This also
  // keeps back() below off an empty string.
  if (!chosen || chosen->isEmpty()) return {};
  std::string folder = platform::from_qstring(*chosen);
  // Callers can append a file name directly: "/a/b" becomes "/a/b/", while the root "/" stays as
  // it is.
  if (folder.back() != '/') folder += '/';
  return folder;
}

}  // namespace bx::shell
