#pragma once
// The batch subsystem's part of the program start: the openers and menu commands of the two
// batch windows.

namespace bx::shell {
class WINSHELL;
}

namespace bx::batch {

void install(shell::WINSHELL& shell);

}  // namespace bx::batch
