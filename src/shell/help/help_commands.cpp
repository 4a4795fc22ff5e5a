// The commands of the main window's menu "Hilfe".

#include "library/functions/beep.h"
#include "shell/dialogs/dlgurheber.h"
#include "shell/globals.h"
#include "shell/help/help_display.h"
#include "shell/main/winshell.h"
#include "shell/registry/child_window.h"

namespace bx::shell {

// Created on first use and then kept, so later requests reuse the same window and its page
// history.
HelpWindow& WINSHELL::help_window() {
  if (!help_) help_ = std::make_unique<HelpWindow>();
  return *help_;
}

WINSHELL& WINSHELL::HILHANDBUCHINDEX() {
  if (!help_window().show_contents()) library::TON("SystemExclamation");
  return *this;
}

WINSHELL& WINSHELL::HILHANDBUCHSCHLAGWORT() {
  if (!help_window().show_index()) library::TON("SystemExclamation");
  return *this;
}

WINSHELL& WINSHELL::HILHANDBUCHSENSITIV() {
  // With no active child window, or none registered, the coordinate mask answers if there is one;
  // otherwise nothing happens.
  if (oAktivesSubfenster == nullptr || registry_.empty()) {
    if (oKoordMaske != nullptr) oKoordMaske->HILHANDBUCHSENSITIV();
    return *this;
  }
  ChildWindow& active = *oAktivesSubfenster;
  active.HILHANDBUCHSENSITIV();
  // Runs after the help request, so the child window is brought forward again over the help page
  // just shown.
  active.widget().raise();
  active.widget().activateWindow();
  return *this;
}

WINSHELL& WINSHELL::HILURHEBERHINWEIS() {
  DLGURHEBER dialog(this);
  dialog.SHOW();
  return *this;
}

}  // namespace bx::shell
