#pragma once
// The sheet views' part of the program start: the openers of the graphic windows, by kind name
// (for the windows reopened at start) and as the main window's menu commands.

#include <string_view>

namespace bx::shell {
class WINSHELL;
}

namespace bx::sheetviews {

void install(shell::WINSHELL& shell);

// Opens the window of a kind, or brings the open one to the front (restored when minimised).
// False for a kind that is not one of the sheet views'.
bool open_sheet_window(shell::WINSHELL& shell, std::string_view kind);

}  // namespace bx::sheetviews
