#pragma once
// Captions of the standard message-box buttons in the program's language (German), without
// their "&" marks. They come from Qt's own German translations of its standard buttons.

#include <string>

namespace bx::library {

// Standard button ids.
enum MessageBoxButton : int {
  IDOK = 1,
  IDCANCEL = 2,
  IDABORT = 3,
  IDRETRY = 4,
  IDIGNORE = 5,
  IDYES = 6,
  IDNO = 7,
  IDHELP = 9,
};

// The caption of a standard button id (CP1252), or "" for any other id.
std::string GETMSGSTRING(int id);

}  // namespace bx::library
