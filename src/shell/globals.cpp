/*
 * Defines the shell's shared state and derives both INI paths from PFADE, so the folders must be
 * set first.
 */
#include "shell/globals.h"

namespace bx::shell {

Pfade PFADE;
Profil PROFIL;
int nOrtsFilter = 0;
WINSHELL* oShell = nullptr;
DLGMSG* oMeldung = nullptr;
ChildWindow* oKoordMaske = nullptr;
ChildWindow* oAktivesSubfenster = nullptr;
std::optional<platform::PrintingDevice> oDrucker;

std::string user_ini() { return PFADE.cBenutzer + "blattix.ini"; }
std::string shared_ini() { return PFADE.cIndex + "blattix.ini"; }

void reset_shell_globals() {
  PFADE = Pfade{};
  PROFIL = Profil{};
  nOrtsFilter = 0;
  // The pointers are only cleared, their objects not deleted; oDrucker does destroy its device.
  oShell = nullptr;
  oMeldung = nullptr;
  oKoordMaske = nullptr;
  oAktivesSubfenster = nullptr;
  oDrucker.reset();
}

}  // namespace bx::shell
