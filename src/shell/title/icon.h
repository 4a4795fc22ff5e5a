#pragma once
// The application icon of the main window, the child windows and the dialogs.

#include <QIcon>

namespace bx::shell {

// 32 x 32 pixels in 16 colours: a map sheet frame with a red position mark.
QIcon ICOAPP_UI();

}  // namespace bx::shell
