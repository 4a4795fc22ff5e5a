#pragma once
// Opening a web address or a file with the desktop's opener (xdg-open), started with the address
// as its one argument: nothing in the address can change what is run.

#include <string_view>

namespace bx::shell {

// An empty address opens the maker's home page. When the opener cannot be started, the message
// object says so; false then.
bool OPENURL(std::string_view cUrl);

}  // namespace bx::shell
