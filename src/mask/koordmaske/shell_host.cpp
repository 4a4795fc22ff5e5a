#include "mask/koordmaske/shell_host.h"

#include "core/position/berechnen.h"
#include "core/register/globals.h"
#include "core/services.h"
#include "mask/datafenster/anschrift.h"
#include "mask/datafenster/eckkoord.h"
#include "mask/koordmaske/dtakoordmaske.h"
#include "mask/weiteretk25/dtaweiteretk25.h"
#include "shell/frame/working_window.h"
#include "shell/help/help_pages.h"
#include "shell/globals.h"
#include "shell/main/winshell.h"
#include "shell/message/dlgmsg.h"

namespace bx::mask {

void ShellMaskHost::set_mask(DTAKOORDMASKE* mask) {
  mask_ = mask;
  shell::oKoordMaske = mask;
}

const MaskSettings& ShellMaskHost::settings() const {
  const shell::Profil& p = shell::PROFIL;
  settings_.aFarbPinsel = {p.aFarbPinsel[0], p.aFarbPinsel[1], p.aFarbPinsel[2]};
  settings_.background = p.aFarben[3];
  settings_.gradient = p.aFarben[4];
  settings_.nGradient = p.nGradient;
  settings_.nGradDir = p.nGradDir;
  settings_.lTooltip = p.lTooltip;
  return settings_;
}

void ShellMaskHost::ORTSFILTER(int nFilter) {
  if (nFilter == filter_) return;
  filter_ = nFilter;
  if (core::oDbLokal) core::oDbLokal->FILTERTYP(nFilter);
  if (mask_ != nullptr) mask_->SETFILTERBUTTONS();
  // The places window shows the places of the filter: it repaints with the other set.
  if (shell::ChildWindow* places = shell_.WINGET("ORTSCHAFTEN")) places->AKTUALISIEREN();
}

void ShellMaskHost::ALLEAKTUALISIEREN() { shell_.ALLEAKTUALISIEREN(); }

void ShellMaskHost::hide_messages() {
  if (shell::oMeldung == nullptr) return;
  if (shell::oMeldung->STATUSFEHLER()) shell::oMeldung->HIDEFEHLER();
  shell::oMeldung->HIDEHINWEIS();
}

void ShellMaskHost::show_help(std::string_view topic) { shell::show_help_page(topic); }

QRect ShellMaskHost::mask_area() const { return shell_.client_area().rect(); }

std::string ShellMaskHost::user_ini() const { return shell::user_ini(); }

void ShellMaskHost::error(std::string_view text) {
  if (shell::oMeldung != nullptr) shell::oMeldung->MELDUNGFEHLER(text);
}

void ShellMaskHost::OEFWEITERETK25() { shell_.run_command("OEFWEITERETK25"); }

DTAKOORDMASKE& make_koordmaske(shell::WINSHELL& shell) {
  auto* mask = new DTAKOORDMASKE(&shell.client_area(), std::make_unique<ShellMaskHost>(shell),
                                 [](std::string_view a, std::string_view b, std::string_view c) { return core::BERECHNEN(a, b, c); });
  mask->show();
  return *mask;
}

void install_mask_windows(shell::WINSHELL& shell) {
  auto host = std::make_shared<shell::ShellFrameHost>(shell);
  const auto opener = [&shell, host](const std::string& kind, const std::string& command, auto make) {
    const std::function<void()> open = [kind, host, make] { shell::open_working_window(kind, [&] { return make(*host); }); };
    shell.set_opener(kind, open);
    shell.set_command(command, open);
  };
  opener("WEITERETK25", "OEFWEITERETK25", [](shell::FrameHost& h) -> shell::WorkingWindow* { return new DTAWEITERETK25(h); });
  opener("ECKKOORD", "OEFECKKOORD", [](shell::FrameHost& h) -> shell::WorkingWindow* { return new DTAECKKOORD(h); });
  opener("ANSCHRIFT", "OEFANSCHRIFT", [](shell::FrameHost& h) -> shell::WorkingWindow* { return new DTAANSCHRIFT(h); });

  // The map-service commands of the menu act on the program's mask.
  const auto on_mask = [&shell](const std::string& command, void (*action)(DTAKOORDMASKE&)) {
    shell.set_command(command, [action] {
      if (auto* mask = dynamic_cast<DTAKOORDMASKE*>(shell::oKoordMaske)) action(*mask);
    });
  };
  on_mask("PROMAPSERVICEOTM", [](DTAKOORDMASKE& m) { m.PROMAPSERVICEOTM(); });
  on_mask("PROMAPSERVICEGM", [](DTAKOORDMASKE& m) { m.PROMAPSERVICEGM(); });
  on_mask("PROMAPSERVICEGE", [](DTAKOORDMASKE& m) { m.PROMAPSERVICEGE(); });
  on_mask("PROMAPSERVICEINFO", [](DTAKOORDMASKE& m) { m.BUTMAPSERVICEINFO(); });
}

}  // namespace bx::mask
