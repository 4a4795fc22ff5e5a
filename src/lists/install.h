#pragma once
// The lists subsystem's part of the program start: the openers and menu commands of the six list
// windows.

namespace bx::shell {
class WINSHELL;
}

namespace bx::lists {

void install(shell::WINSHELL& shell);

}  // namespace bx::lists
