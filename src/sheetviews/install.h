#pragma once
// The sheet views' part of the program start: the openers of the graphic windows, by kind name
// (for the windows reopened at start) and as the main window's menu commands.

namespace bx::shell {
class WINSHELL;
}

namespace bx::sheetviews {

void install(shell::WINSHELL& shell);

}  // namespace bx::sheetviews
