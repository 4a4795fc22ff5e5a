#pragma once
// The application icon of the main window, the child windows and the dialogs.

#include <QIcon>

namespace bx::shell {

// The icon resource "ICOAPP_UI": 32 x 32 pixels in 16 colours, a map sheet frame with a red
// position mark. An empty icon when the program has no such resource.
QIcon ICOAPP_UI();

}  // namespace bx::shell
