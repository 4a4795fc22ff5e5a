#include "mask/koordmaske/shell_host.h"

#include "core/position/berechnen.h"
#include "core/register/globals.h"
#include "core/services.h"
#include "mask/koordmaske/dtakoordmaske.h"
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
}

void ShellMaskHost::ALLEAKTUALISIEREN() { shell_.ALLEAKTUALISIEREN(); }

void ShellMaskHost::hide_messages() {
  if (shell::oMeldung == nullptr) return;
  if (shell::oMeldung->STATUSFEHLER()) shell::oMeldung->HIDEFEHLER();
  shell::oMeldung->HIDEHINWEIS();
}

void ShellMaskHost::show_help(std::string_view /*topic*/) { core::services().sound("SystemExclamation"); }

QRect ShellMaskHost::mask_area() const { return shell_.client_area().rect(); }

std::string ShellMaskHost::user_ini() const { return shell::user_ini(); }

DTAKOORDMASKE& make_koordmaske(shell::WINSHELL& shell) {
  auto* mask = new DTAKOORDMASKE(&shell.client_area(), std::make_unique<ShellMaskHost>(shell),
                                 [](std::string_view a, std::string_view b, std::string_view c) { return core::BERECHNEN(a, b, c); });
  mask->show();
  return *mask;
}

}  // namespace bx::mask
