#pragma once
// The mask subsystem's part of the program start: the coordinate mask in the main window.

namespace bx::shell {
class WINSHELL;
}

namespace bx::mask {

// Creates the program's one coordinate mask in the main window (on the open register).
void install(shell::WINSHELL& shell);
// Before the main window is first shown: it takes the size that shows the whole mask.
void fit_main_window(shell::WINSHELL& shell);

}  // namespace bx::mask
