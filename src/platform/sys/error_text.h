#pragma once
// Why a system call failed, in German: the program's messages give their reasons in German, and
// the C library speaks English (its texts follow the locale, which the program does not set).

#include <string>

namespace bx::platform {

// The German text (CP1252) of an errno value, e.g. "kein Speicherplatz mehr auf dem Datenträger"
// for ENOSPC; a value without a text of its own reads "Systemfehler <n>".
std::string error_text(int errnum);

}  // namespace bx::platform
