// The commands of the main window's menu "Programm": the switches, the graphic-window font, the
// colours, the window output and the renewal of the index files.

#include <QCoreApplication>
#include <QTimer>
#include <string>

#include "core/register/globals.h"
#include "core/register/open_close.h"
#include "library/dialogs/dlgfontsel.h"
#include "library/menu/menuextra.h"
#include "platform/sys/door.h"
#include "platform/sys/fs_path.h"
#include "platform/text/cp1252.h"
#include "shell/dialogs/dlgfarben.h"
#include "shell/dialogs/question.h"
#include "shell/globals.h"
#include "shell/main/winshell.h"
#include "shell/print/output_run.h"
#include "shell/registry/child_window.h"
#include "shell/settings/font_setting.h"

namespace bx::shell {

using namespace platform::literals;

namespace {

// Switches a setting and its menu tick.
WINSHELL& toggle(WINSHELL& shell, bool& setting, const char* item) {
  setting = !setting;
  shell.tick_menu_item({item}, setting);
  return shell;
}

}  // namespace

WINSHELL& WINSHELL::PRODRUCKEN() { return window_output(0); }

WINSHELL& WINSHELL::PROSPEICHERN() { return window_output(1); }

WINSHELL& WINSHELL::window_output(int nModus) {
  if (!window_output_ || output_refused()) return *this;
  output_running_ = true;
  window_output_(nModus);
  output_running_ = false;
  if (close_after_output_) {
    close_after_output_ = false;
    // This is still the handler of the command: the close follows after it.
    QTimer::singleShot(0, this, [this] { close(); });
  }
  return *this;
}

void WINSHELL::set_window_output(std::function<void(int)> dialog) {
  window_output_ = std::move(dialog);
  set_command("PRODRUCKEN", [this] { PRODRUCKEN(); });
  set_command("PROSPEICHERN", [this] { PROSPEICHERN(); });
}

WINSHELL& WINSHELL::PROBEGRUESSUNG() { return toggle(*this, PROFIL.lBegruessung, "MENUE1_1_16"); }

WINSHELL& WINSHELL::PROENDENACHFRAGE() { return toggle(*this, PROFIL.lEndeNachfrage, "MENUE1_1_8"); }

WINSHELL& WINSHELL::PROTOOLTIPEINSTELLEN() {
  toggle(*this, PROFIL.lTooltip, "MENUE1_1_15");
  if (menu_) menu_->show_tool_tips(PROFIL.lTooltip);
  if (oKoordMaske != nullptr) oKoordMaske->TOOLTIPNEU();
  registry_.for_each([](ChildWindow& w) { w.TOOLTIPNEU(); });
  return *this;
}

WINSHELL& WINSHELL::PROFARBENEINSTELLEN() {
  DLGFARBEN dialog(this);
  dialog.SHOW();
  return *this;
}

void WINSHELL::font_changed(std::string setting, bool truetype) {
  PROFIL.cGraphikFont = std::move(setting);
  registry_.for_each([](ChildWindow& w) { w.FONTNEU(); });
  tick_menu_item({"MENUE1_1_4"}, truetype);
  tick_menu_item({"MENUE1_1_5"}, !truetype);
}

WINSHELL& WINSHELL::PROFONTEINSTELLEN() {
  library::DLGFONTSEL dialog(this, PROFIL.cFontName.value_or(""), PROFIL.nFontStil);
  dialog.TRUETYPEFONTS();
  if (!dialog.SHOW() || dialog.FONTNAME().empty()) return *this;
  PROFIL.cFontName = dialog.FONTNAME();
  PROFIL.nFontStil = font_style_code(dialog.WEIGHT(), dialog.ITALIC());
  std::string setting = truetype_setting(PROFIL.nFontStil, *PROFIL.cFontName);
  if (setting != PROFIL.cGraphikFont) font_changed(std::move(setting), true);
  return *this;
}

WINSHELL& WINSHELL::PROSTANDARDFONT() {
  std::string setting = setting_with_letter('F', PROFIL.cGraphikFont);
  if (setting == PROFIL.cGraphikFont) return *this;
  PROFIL.cFontName.reset();
  PROFIL.nFontStil = 0;
  font_changed(std::move(setting), false);
  return *this;
}

WINSHELL& WINSHELL::PROTRUETYPEFONT() {
  if (!font_chosen(PROFIL.cGraphikFont)) return PROFONTEINSTELLEN();
  std::string setting = setting_with_letter('T', PROFIL.cGraphikFont);
  if (setting == PROFIL.cGraphikFont) return *this;
  PROFIL.cFontName = setting_face(setting);
  PROFIL.nFontStil = setting_style(setting);
  font_changed(std::move(setting), true);
  return *this;
}

WINSHELL& WINSHELL::PROINDEXNEU() {
  if (!FRAGE(this, std::string("Führen Sie diese Operation nur aus,"_cp) + "\n" +
                       "wenn sie einen Fehler in einer Indexdatei vermuten!" + "\n\n" + "Indexdateien erneuern?"))
    return *this;
  core::DBSCHLIESSEN();
  // Removing one index file makes the opening renew all of them.
  // Its name goes, never a file that a link there leads to.
  std::string error;
  if (const auto folder = platform::open_folder(platform::fs_path(PFADE.cIndex), error)) {
    if (const auto name = platform::find_name_nocase(*folder, "tkmenr.ntx");
        name && platform::remove_file(platform::Place{*folder, *name}))
      platform::sync_folder(*folder);
  }
  if (open_register()) {
    // The reopened place table filters as before.
    if (nOrtsFilter != 0 && core::oDbLokal) core::oDbLokal->FILTERTYP(nOrtsFilter);
    return *this;
  }
  // The program ends without asking; the question stays switched as the user had it.
  end_after_failure(true);
  // The loop ends after the close, which waits until this command's event has been handled.
  QTimer::singleShot(0, this, [] { QCoreApplication::quit(); });
  return *this;
}

}  // namespace bx::shell
