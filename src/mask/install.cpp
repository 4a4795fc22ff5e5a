#include "mask/install.h"

#include "mask/koordmaske/shell_host.h"

namespace bx::mask {

// The data windows' openers and menu commands first, so that the windows of the last run can be
// reopened; then the coordinate mask itself.
void install(shell::WINSHELL& shell) {
  install_mask_windows(shell);
  make_koordmaske(shell);
}

}  // namespace bx::mask
