#include "mask/install.h"

#include <memory>

#include "mask/koordmaske/shell_host.h"
#include "mask/prntext/prntext.h"
#include "shell/main/winshell.h"

namespace bx::mask {

// The data windows' openers and menu commands first, so that the windows of the last run can be
// reopened; then the coordinate mask itself.
void install(shell::WINSHELL& shell) {
  install_mask_windows(shell);
  shell.set_printout("DATENBLATT", [](std::shared_ptr<platform::PrintingDevice> device) {
    return std::make_unique<PRNTEXT>(std::move(device));
  });
  make_koordmaske(shell);
}

void fit_main_window(shell::WINSHELL& shell) { fit_to_koordmaske(shell); }

}  // namespace bx::mask
