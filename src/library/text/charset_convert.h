#pragma once
// Conversion of texts between code pages through UTF-16, and the code pages of languages.

#include <string>
#include <string_view>
#include <variant>

namespace bx::library {

// A code page by number or by language code. Numbers: 0 the ANSI code page (1252 here), 1 the
// OEM code page (850, as German Windows uses), 2 UTF-8 (65001); any other number that names a
// known code page is that code page, any unknown number the ANSI code page. A language code stands
// for the ANSI code page of that language (LANG2CODEPAGE).
using CodePage = std::variant<int, std::string>;

inline constexpr int kAnsiCodePage = 1252;
inline constexpr int kOemCodePage = 850;
inline constexpr int kUtf8CodePage = 65001;

// The code page number that a designator stands for.
int resolve_code_page(const CodePage& designator);
// True when texts can be converted from and to the code page.
bool is_valid_code_page(int code_page);

// Converts cText from the code page into UTF-16 (two bytes per unit, low byte first). Bytes that
// are not valid in the code page become U+FFFD.
bool CONVMULTIBYTE2UNICODE(std::string_view cText, const CodePage& xCodePage, std::string& cWide, int& nBytes);
// Converts nBytes bytes of UTF-16 into the code page (nBytes 0: up to the first zero unit);
// characters the code page cannot hold become "?".
bool CONVUNICODE2MULTIBYTE(std::string_view cWide, int nBytes, const CodePage& xCodePage, std::string& cOut,
                           int& nLen);
// Converts a text from one code page into another; on failure cOut is the unchanged text.
bool CONVMULTIBYTE2MULTIBYTE(std::string_view cText, const CodePage& xFrom, std::string& cOut, int& nLen,
                             const CodePage& xTo);

// Windows language identifier of a two-letter language code (primary language + 1024); 1024 for
// a code outside the table.
int LANG2LANGID(std::string_view cLanguage);
// The ANSI code page of a language; the ANSI code page of the system for a language without one.
int LANG2CODEPAGE(std::string_view cLanguage);

}  // namespace bx::library
