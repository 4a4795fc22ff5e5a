#pragma once
// The main window as the coordinate mask's host: the program settings of PROFIL, the place
// filter, the refresh of all windows, the message object's boxes, the client area and the user
// INI file. With make_koordmaske the start-up creates the program's one mask.

#include "mask/koordmaske/mask_host.h"

namespace bx::shell {
class WINSHELL;
}

namespace bx::mask {

class ShellMaskHost final : public MaskHost {
 public:
  explicit ShellMaskHost(shell::WINSHELL& shell) : shell_(shell) {}
  void set_mask(DTAKOORDMASKE* mask) override;
  const MaskSettings& settings() const override;
  int nOrtsFilter() const override;
  // The main window's place filter.
  void ORTSFILTER(int nFilter) override;
  void ALLEAKTUALISIEREN() override;
  void hide_messages() override;
  // Opens the topic's help page.
  void show_help(std::string_view topic) override;
  QRect mask_area() const override;
  std::string user_ini() const override;
  void error(std::string_view text) override;
  void OEFWEITERETK25() override;
  void PROBEENDEN() override;

 private:
  shell::WINSHELL& shell_;  // not owned: the main window and its mask, which outlive this host
  DTAKOORDMASKE* mask_ = nullptr;
  mutable MaskSettings settings_;
};

// Creates the coordinate mask in the main window's client area, on the open register: it
// restores the place filter and computes the stored start sheet.
DTAKOORDMASKE& make_koordmaske(shell::WINSHELL& shell);
// The main window's client area holds the whole mask; the main window's standard size grows to it.
void fit_to_koordmaske(shell::WINSHELL& shell);

// Installs on the main window the openers and menu commands of the mask's data windows (the
// matching-sheets, corner-coordinates and addresses windows) and of the map services.
void install_mask_windows(shell::WINSHELL& shell);

}  // namespace bx::mask
