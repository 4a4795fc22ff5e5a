#pragma once
// The two scrambles of the register: KRYPT turns clear field texts into their stored form and
// back (it is its own inverse); KRYPTS turns clear values into index-key form, keeping their
// order. Both work position by position on at most the first 256 characters.

#include <string>
#include <string_view>

namespace bx::core {

inline constexpr std::size_t kKryptMaxLength = 256;

std::string KRYPT(std::string_view cText);
// all_trim(KRYPT(cText)), unscrambling only what lies between the blanks around the text: KRYPT
// leaves blanks where they are and turns no other code into a blank.
std::string krypt_trimmed(std::string_view cText);
std::string KRYPTS(std::string_view cText);

}  // namespace bx::core
