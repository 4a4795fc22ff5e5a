#pragma once
// Byte-wise text functions on CP1252 strings: a character-class filter with case change and
// transliteration, tokenizers and a word wrapper.

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace bx::library {

// Character classes (low word of the flag word of FASTANSISELECT).
inline constexpr std::uint32_t kAnsiZero = 1;  // the zero character
inline constexpr std::uint32_t kAnsiControl = 2;  // 1 to 31
inline constexpr std::uint32_t kAnsiBlank = 4;  // 32
inline constexpr std::uint32_t kAnsiPunctuation = 8;  // 33-47, 58-64, 91-96, 123-127
inline constexpr std::uint32_t kAnsiDigit = 16;  // 0-9
inline constexpr std::uint32_t kAnsiCapital = 32;  // A-Z
inline constexpr std::uint32_t kAnsiSmall = 64;  // a-z
inline constexpr std::uint32_t kAnsiHigh1 = 128;  // 128-159
inline constexpr std::uint32_t kAnsiHigh2 = 256;  // 160-191
inline constexpr std::uint32_t kAnsiAccentCapital = 512;  // 192-222
inline constexpr std::uint32_t kAnsiAccentSmall = 1024;  // 223-255
inline constexpr std::uint32_t kAnsiSpecial = 2048;  // Š Œ Ž š œ ž Ÿ ¢
inline constexpr std::uint32_t kAnsiUnderscore = 4096;  // _
// Options (high word).
inline constexpr std::uint32_t kAnsiFromOem = 0x10000;  // convert from the OEM code page first
inline constexpr std::uint32_t kAnsiFromUtf8 = 0x20000;  // convert from UTF-8 first (not together with kAnsiFromOem)
inline constexpr std::uint32_t kAnsiUpper = 0x40000;  // small letters of the selected classes 6 and 10 to capitals
inline constexpr std::uint32_t kAnsiLower = 0x80000;  // capitals of classes 5 and 9 to small letters
inline constexpr std::uint32_t kAnsiTransliterate = 0x100000;  // accented letters to plain ones (Ä -> Ae, ß -> ss, Š -> S)
inline constexpr std::uint32_t kAnsiBlankForDropped = 0x200000;
inline constexpr std::uint32_t kAnsiQuestionForDropped = 0x400000;  // not together with kAnsiBlankForDropped

// The characters of cText that belong to one of the selected classes, changed by the options.
std::string FASTANSISELECT(std::string_view cText, std::uint32_t nFlags);

// Tokens between single separator characters, empty ones included, at most nMax.
std::vector<std::string> FASTTOKENSEPARRAY3(std::string_view cText, std::string_view cSeparators, int nMax);
// The nNumber-th token (from 1), runs of delimiters counting as one; "" when there is none.
std::string FASTTOKENWHITECOUNT3(std::string_view cText, std::string_view cDelimiters, int nNumber);
// All tokens, runs of delimiters counting as one, at most nMax.
std::vector<std::string> FASTTOKENWHITEARRAY(std::string_view cText, std::string_view cDelimiters, int nMax);
// One token of the split: its text, or with lNumeric its value as a number.
using FastToken = std::variant<std::string, double>;
// The same tokens; with lNumeric each as its number (a decimal comma is accepted, a text that is
// no number gives 0), otherwise as its text.
std::vector<FastToken> FASTTOKENWHITEARRAY(std::string_view cText, std::string_view cDelimiters, int nMax,
                                           bool lNumeric);

// The words of cText wrapped into lines of at most nWidth - 1 characters, separated by CR LF;
// every line after the first begins with cIndent. A longer word stands alone on its line.
std::string FASTMAKELINES(std::string_view cText, int nWidth, std::string_view cIndent);

// The size of the tokenizers' token buffer: a token that fills it while the text goes on ends
// the split; one that fills it at the very end of the text is still taken.
inline constexpr std::size_t kMaxToken = 2048;

}  // namespace bx::library
