#include "shell/busy_flag.h"

namespace bx::shell {

bool lBerechnungAktiv = false;

}  // namespace bx::shell
