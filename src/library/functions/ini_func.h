#pragma once
// Reading and writing the program's settings in INI files: every access goes through these two.

#include <string>
#include <string_view>

#include "platform/sys/atomic_file.h"

namespace bx::library {

// The value of cKey in cSection of cFile, trimmed, at most nSize - 1 characters; "" when the file,
// section or key is missing.
std::string GETINISTRING(std::string_view cSection, std::string_view cKey, std::string_view cFile,
                         int nSize = 256);

// Writes cKey=cValue into cSection of cFile. A section new to a file that already has sections is
// set off by an empty line; a name contained in the existing section names counts as present.
// FALSE when the file cannot be written; the reason then goes to the status bar as an error text.
bool WRITEINISTRING(std::string_view cSection, std::string_view cKey, std::string_view cValue,
                    std::string_view cFile);
// The same write with its outcome in place of the status bar: on failure the reason, which names
// the file.
platform::WriteStatus write_ini_string(std::string_view cSection, std::string_view cKey, std::string_view cValue,
                                       std::string_view cFile);

}  // namespace bx::library
