#include "mask/install.h"

#include "mask/koordmaske/shell_host.h"

namespace bx::mask {

void install(shell::WINSHELL& shell) { make_koordmaske(shell); }

}  // namespace bx::mask
