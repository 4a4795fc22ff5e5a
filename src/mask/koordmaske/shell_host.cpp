/*
 * Joins the coordinate mask to the main window. The host's methods pass the mask's requests on to
 * WINSHELL, to the shell's globals or to the message object, and settings copies the profile into
 * the form the mask reads. make_koordmaske fits the window, then creates the mask with its host
 * and the position computation. install_mask_windows registers openers for three data windows and
 * four menu commands; the commands look up shell::oKoordMaske when they run, the pointer that
 * set_mask stores.
 */
#include "mask/koordmaske/shell_host.h"

#include "core/position/berechnen.h"
#include "core/services.h"
#include "library/windows/form_builder.h"
#include "mask/datafenster/anschrift.h"
#include "mask/datafenster/eckkoord.h"
#include "mask/koordmaske/dtakoordmaske.h"
#include "mask/weiteretk25/dtaweiteretk25.h"
#include "shell/frame/working_window.h"
#include "shell/help/help_display.h"
#include "shell/globals.h"
#include "shell/main/winshell.h"
#include "shell/message/dlgmsg.h"

namespace bx::mask {

void ShellMaskHost::set_mask(DTAKOORDMASKE* mask) {
  // The pointer is kept twice: here for ALLEAKTUALISIEREN, which passes it on as the window to
  // leave out, and in the global for the menu commands.
  mask_ = mask;
  shell::oKoordMaske = mask;
}

const MaskSettings& ShellMaskHost::settings() const {
  const shell::Profil& p = shell::PROFIL;
  // The one member is refilled on every call, so a reference from an earlier call shows the new
  // values too. Colour numbers count from 1 but the array from 0: program colour 4 is aFarben[3].
  settings_.aFarbPinsel = {p.aFarbPinsel[0], p.aFarbPinsel[1], p.aFarbPinsel[2]};
  settings_.background = p.aFarben[3];
  settings_.gradient = p.aFarben[4];
  settings_.nGradient = p.nGradient;
  settings_.nGradDir = p.nGradDir;
  settings_.lTooltip = p.lTooltip;
  return settings_;
}

int ShellMaskHost::nOrtsFilter() const { return shell::nOrtsFilter; }

void ShellMaskHost::ORTSFILTER(int nFilter) { shell_.ORTSFILTER(nFilter); }

void ShellMaskHost::ALLEAKTUALISIEREN() { shell_.ALLEAKTUALISIEREN(mask_); }

void ShellMaskHost::hide_messages() {
  if (shell::oMeldung == nullptr) return;
  if (shell::oMeldung->STATUSFEHLER()) shell::oMeldung->HIDEFEHLER();
  shell::oMeldung->HIDEHINWEIS();
}

void ShellMaskHost::show_help(std::string_view topic) { shell::HELPDISPLAY(topic); }

QRect ShellMaskHost::mask_area() const { return shell_.client_area().rect(); }

std::string ShellMaskHost::user_ini() const { return shell::user_ini(); }

void ShellMaskHost::error(std::string_view text) {
  shell::melde_fehler(text);
}

void ShellMaskHost::OEFWEITERETK25() { shell_.OEFWEITERETK25(); }

void ShellMaskHost::PROBEENDEN() { shell_.run_command("PROBEENDEN"); }

void fit_to_koordmaske(shell::WINSHELL& shell) { shell.fit_client_area(library::form_size(koordmaske_form())); }

DTAKOORDMASKE& make_koordmaske(shell::WINSHELL& shell) {
  // On the first start the main window grows to show the whole mask.
  fit_to_koordmaske(shell);
  auto* mask = new DTAKOORDMASKE(&shell.client_area(), std::make_unique<ShellMaskHost>(shell),
                                 [](std::string_view a, std::string_view b, std::string_view c) { return core::BERECHNEN(a, b, c); });
  mask->show();
  return *mask;
}

void install_mask_windows(shell::WINSHELL& shell) {
  // Each opener holds a share of this one frame host, so it lives as long as any of them is kept.
  auto host = std::make_shared<shell::ShellFrameHost>(shell);
  const auto window = [&shell, host](std::string_view kind, auto make) {
    shell.install_window(kind, [host, make] { return std::unique_ptr<shell::ChildWindow>(make(*host)); });
  };
  window("WEITERETK25", [](shell::FrameHost& h) { return new DTAWEITERETK25(h); });
  window("ECKKOORD", [](shell::FrameHost& h) { return new DTAECKKOORD(h); });
  window("ANSCHRIFT", [](shell::FrameHost& h) { return new DTAANSCHRIFT(h); });

  // The map-service commands of the menu act on the program's mask.
  const auto on_mask = [&shell](const std::string& command, void (*action)(DTAKOORDMASKE&)) {
    shell.set_command(command, [action] {
      // The cast gives null when there is no mask or the global points to another type; the
      // command then does nothing.
      if (auto* mask = dynamic_cast<DTAKOORDMASKE*>(shell::oKoordMaske)) action(*mask);
    });
  };
  on_mask("PROMAPSERVICEOTM", [](DTAKOORDMASKE& m) { m.PROMAPSERVICEOTM(); });
  on_mask("PROMAPSERVICEGM", [](DTAKOORDMASKE& m) { m.PROMAPSERVICEGM(); });
  on_mask("PROMAPSERVICEGE", [](DTAKOORDMASKE& m) { m.PROMAPSERVICEGE(); });
  on_mask("PROMAPSERVICEINFO", [](DTAKOORDMASKE& m) { m.BUTMAPSERVICEINFO(); });
}

}  // namespace bx::mask
