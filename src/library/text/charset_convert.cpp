/*
 * Converts text between code pages by way of code points and UTF-16. A designator is first
 * resolved to a number; decode and encode then handle 1252 and UTF-8 with the platform's helpers
 * and pass other pages to iconv under a name built from that number. Input that iconv cannot
 * convert is replaced and the work goes on, so false means a page without a name, one iconv cannot
 * open, or another iconv error. The language table supplies pages and identifiers for language
 * codes. Nothing is kept between calls: a descriptor lives for one conversion.
 */
#include "library/text/charset_convert.h"

#include <array>
#include <cerrno>
#include <iconv.h>
#include <string>

#include "platform/text/cp1252.h"

namespace bx::library {

namespace {

// Language code, Windows primary language number and the language's ANSI code page (0: the
// language has none, the system's is used), in the order the codes are tested.
struct Language {
  // The texts are string literals: the table is static.
  std::string_view code;
  int primary;
  int ansi;
};
constexpr std::array<Language, 49> kLanguages = {{
    {"af", 54, 1252}, {"ar", 1, 1256},  {"az", 44, 1254}, {"be", 35, 1251}, {"bs", 26, 1250}, {"bg", 2, 1251},
    {"ca", 3, 1252},  {"cs", 5, 1250},  {"da", 6, 1252},  {"de", 7, 1252},  {"el", 8, 1253},  {"en", 9, 1252},
    {"es", 10, 1252}, {"et", 37, 1257}, {"fr", 12, 1252}, {"fi", 11, 1252}, {"he", 13, 1255}, {"hr", 26, 1250},
    {"hu", 14, 1250}, {"hy", 43, 0},    {"id", 33, 1252}, {"is", 15, 1252}, {"it", 16, 1252}, {"ja", 17, 932},
    {"ka", 55, 0},    {"ko", 18, 949},  {"kt", 17, 932},  {"lv", 38, 1257}, {"lt", 39, 1257}, {"mk", 47, 1251},
    {"mn", 80, 1251}, {"ms", 62, 1252}, {"mt", 58, 0},    {"nl", 19, 1252}, {"no", 20, 1252}, {"pl", 21, 1250},
    {"pt", 22, 1252}, {"ro", 24, 1250}, {"ru", 25, 1251}, {"sk", 27, 1250}, {"sl", 36, 1250}, {"sq", 28, 1250},
    {"sr", 26, 1250}, {"sv", 29, 1252}, {"th", 30, 874},  {"tr", 31, 1254}, {"uk", 34, 1251}, {"vi", 42, 1258},
    {"zh", 4, 950},
}};

// Compares the whole code after lowering its case, so "DE" finds "de" but "de-DE" finds nothing.
// The result points into the static table and stays valid; callers must test for null.
const Language* find_language(std::string_view code) {
  const std::string lower = platform::cp1252_lower(code);
  for (const auto& l : kLanguages)
    if (l.code == lower) return &l;
  return nullptr;
}

// The iconv name of a code page, or "" when there is none.
std::string iconv_name(int cp) {
  if (cp == kUtf8CodePage) return "UTF-8";
  if (cp == 20127) return "ASCII";
  // The number's distance from 28590 is the ISO part: 28605 gives "ISO-8859-15".
  if (cp >= 28591 && cp <= 28606) return "ISO-8859-" + std::to_string(cp - 28590);
  if (cp == 20866) return "KOI8-R";
  if (cp == 21866) return "KOI8-U";
  // The range is only a rough filter: a name built here may still be unknown to iconv, so callers
  // must also check that the descriptor opens.
  if (cp >= 37 && cp <= 1258) return "CP" + std::to_string(cp);
  return {};
}

// Owns one iconv descriptor from opening to closing. Call convert only after ok() has returned
// true.
class Iconv {
 public:
  Iconv(const std::string& to, const std::string& from) : cd_(::iconv_open(to.c_str(), from.c_str())) {}
  ~Iconv() {
    if (ok()) ::iconv_close(cd_);
  }
  // A copy would close the same descriptor a second time.
  Iconv(const Iconv&) = delete;
  Iconv& operator=(const Iconv&) = delete;
  bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }  // NOLINT: iconv's own failure value

  // Converts all of in; on a sequence it cannot convert, on_bad(out) is called and `skip` input
  // bytes are passed over.
  template <class OnBad>
  bool convert(std::string_view in, std::string& out, std::size_t skip, OnBad on_bad) {
    char* src = const_cast<char*>(in.data());  // iconv does not write through its input pointer
    std::size_t left = in.size();
    std::array<char, 4096> buffer{};
    // Each pass converts what fits into the buffer; iconv itself moves src and left forward, so
    // the next pass resumes where this one stopped.
    while (left > 0) {
      char* dst = buffer.data();
      std::size_t room = buffer.size();
      const std::size_t r = ::iconv(cd_, &src, &left, &dst, &room);
      // The bytes written before an error are valid output and must be taken over before errno is
      // looked at.
      out.append(buffer.data(), static_cast<std::size_t>(dst - buffer.data()));
      if (r != static_cast<std::size_t>(-1)) continue;
      // A full buffer is no failure: it has just been emptied into out, and the rest follows in
      // the next pass.
      if (errno == E2BIG) continue;
      // Only an invalid sequence or one cut off at the end is replaced; on other errors out may
      // already hold part of the text.
      if (errno != EILSEQ && errno != EINVAL) return false;
      on_bad(out);
      // At the end fewer than skip bytes may remain; without the limit left would wrap round to a
      // huge value.
      const std::size_t n = std::min(skip, left);
      src += n;
      left -= n;
      ::iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    }
    return true;
  }

 private:
  iconv_t cd_;
};

// Appends one code point as one or two units, low byte first. U+1F600 leaves 0xF600 after the
// subtraction, which gives the units D83D and DE00 and so the bytes 3D D8 00 DE.
void append_utf16(std::string& out, char32_t c) {
  const auto unit = [&out](char32_t u) {
    out += static_cast<char>(u & 0xFF);
    out += static_cast<char>((u >> 8) & 0xFF);
  };
  if (c > 0xFFFF) {
    c -= 0x10000;
    unit(0xD800 + (c >> 10));
    unit(0xDC00 + (c & 0x3FF));
  } else {
    unit(c);
  }
}

// Code points of a text in a code page; false when the code page cannot be read.
bool decode(std::string_view text, int cp, std::u32string& out) {
  if (cp == kAnsiCodePage) {
    for (char ch : text) out += platform::cp1252_detail::to_unicode(static_cast<unsigned char>(ch));
    return true;
  }
  if (cp == kUtf8CodePage) {
    // The loop has no step of its own: decode_utf8 moves i past the bytes it has read.
    for (std::size_t i = 0; i < text.size();) out += platform::cp1252_detail::decode_utf8(text, i);
    return true;
  }
  const std::string name = iconv_name(cp);
  if (name.empty()) return false;
  Iconv cd("UTF-32LE", name);
  if (!cd.ok()) return false;
  std::string bytes;
  // The replacement is U+FFFD as four UTF-32LE bytes; the explicit length is needed because the
  // zero bytes would end a plain C string. Skipping one byte lets reading resume at the very next
  // one.
  if (!cd.convert(text, bytes, 1, [](std::string& o) { o.append("\xFD\xFF\0\0", 4); })) return false;
  for (std::size_t i = 0; i + 3 < bytes.size(); i += 4) {
    // The step through unsigned char keeps bytes from 0x80 up from being sign-extended into the
    // higher bits.
    const auto b = [&bytes, i](std::size_t k) { return static_cast<char32_t>(static_cast<unsigned char>(bytes[i + k])); };
    out += b(0) | (b(1) << 8) | (b(2) << 16) | (b(3) << 24);
  }
  return true;
}

// Appends to out, which may hold part of the text when false is returned; the caller therefore
// passes a string of its own.
bool encode(const std::u32string& text, int cp, std::string& out) {
  if (cp == kAnsiCodePage) {
    for (char32_t c : text) out += static_cast<char>(platform::cp1252_detail::from_unicode(c));
    return true;
  }
  if (cp == kUtf8CodePage) {
    for (char32_t c : text) platform::append_utf8(out, c);
    return true;
  }
  const std::string name = iconv_name(cp);
  if (name.empty()) return false;
  Iconv cd(name, "UTF-32LE");
  if (!cd.ok()) return false;
  std::string bytes;
  for (char32_t c : text)
    for (int k = 0; k < 4; ++k) bytes += static_cast<char>((c >> (8 * k)) & 0xFF);
  // Four input bytes are exactly one code point here, so a character the page lacks costs one "?"
  // and the input stays aligned.
  return cd.convert(bytes, out, 4, [](std::string& o) { o += '?'; });
}

}  // namespace

// Having a name is not enough, so a descriptor is opened as a trial and closed again at once. The
// two pages handled without iconv need no trial.
bool is_valid_code_page(int code_page) {
  if (code_page == kAnsiCodePage || code_page == kUtf8CodePage) return true;
  const std::string name = iconv_name(code_page);
  return !name.empty() && Iconv("UTF-32LE", name).ok();
}

// The small numbers 0 to 2 are designators, not page numbers. Only other numbers are tried out
// here; a page from the language table is returned untested, and a failure to open it shows up in
// the conversion.
int resolve_code_page(const CodePage& designator) {
  if (const auto* language = std::get_if<std::string>(&designator)) return LANG2CODEPAGE(*language);
  const int n = std::get<int>(designator);
  switch (n) {
    case 0:
      return kAnsiCodePage;
    case 1:
      return kOemCodePage;
    case 2:
      return kUtf8CodePage;
    default:
      return is_valid_code_page(n) ? n : kAnsiCodePage;
  }
}

bool CONVMULTIBYTE2UNICODE(std::string_view cText, const CodePage& xCodePage, std::string& cWide, int& nBytes) {
  const int cp = resolve_code_page(xCodePage);
  // The output is cleared before the input is read, so cText must not be a view into cWide. After
  // a failure cWide stays empty and nBytes 0.
  cWide.clear();
  nBytes = 0;
  if (cText.empty()) return true;
  std::u32string points;
  if (!decode(cText, cp, points)) return false;
  for (char32_t c : points) append_utf16(cWide, c);
  nBytes = static_cast<int>(cWide.size());
  return true;
}

bool CONVUNICODE2MULTIBYTE(std::string_view cWide, int nBytes, const CodePage& xCodePage, std::string& cOut,
                           int& nLen) {
  const int cp = resolve_code_page(xCodePage);
  cOut.clear();
  nLen = 0;
  // An odd last byte is dropped (7 bytes are 3 units), and the next line keeps a too large nBytes
  // within the text.
  std::size_t units = nBytes > 0 ? static_cast<std::size_t>(nBytes) / 2 : cWide.size() / 2;
  units = std::min(units, cWide.size() / 2);
  std::u32string points;
  for (std::size_t i = 0; i < units; ++i) {
    const auto unit = [&cWide](std::size_t k) {
      return static_cast<char32_t>(static_cast<unsigned char>(cWide[2 * k]) |
                                   (static_cast<unsigned char>(cWide[2 * k + 1]) << 8));
    };
    char32_t c = unit(i);
    // Only without a given length does a zero unit end the text; with one it is converted like any
    // other character.
    if (nBytes <= 0 && c == 0) break;
    // A high surrogate counts only with a low one right after it: D83D and DE00 give 0x10000 +
    // 0xF400 + 0x200 = U+1F600, and the second unit is then passed over. A surrogate without its
    // partner becomes U+FFFD below.
    if (c >= 0xD800 && c < 0xDC00 && i + 1 < units && unit(i + 1) >= 0xDC00 && unit(i + 1) < 0xE000) {
      c = 0x10000 + ((c - 0xD800) << 10) + (unit(i + 1) - 0xDC00);
      ++i;
    } else if (c >= 0xD800 && c < 0xE000) {
      c = 0xFFFD;
    }
    points += c;
  }
  // No text is a success even for a page that could not be opened, since encode is not reached.
  if (points.empty()) return true;
  std::string out;
  if (!encode(points, cp, out)) return false;
  cOut = std::move(out);
  nLen = static_cast<int>(cOut.size());
  return true;
}

bool CONVMULTIBYTE2MULTIBYTE(std::string_view cText, const CodePage& xFrom, std::string& cOut, int& nLen,
                             const CodePage& xTo) {
  // This compares designators, not resolved pages: equal ones copy the bytes unchecked, while 0
  // and 1252 differ and take the full way.
  if (xFrom == xTo) {
    cOut = cText;
    nLen = static_cast<int>(cText.size());
    return true;
  }
  std::string wide;
  int wide_bytes = 0;
  bool ok = CONVMULTIBYTE2UNICODE(cText, xFrom, wide, wide_bytes);
  // A text that is not empty has wide_bytes above 0, so zero characters inside it do not end the
  // conversion.
  if (ok) ok = CONVUNICODE2MULTIBYTE(wide, wide_bytes, xTo, cOut, nLen);
  if (!ok) {
    // cText is needed again here, after cOut has been cleared, so it must not be a view into cOut.
    cOut = cText;
    nLen = static_cast<int>(cText.size());
  }
  return ok;
}

// "de" gives 7 + 1024 = 1031.
int LANG2LANGID(std::string_view cLanguage) {
  const Language* l = find_language(cLanguage);
  return (l != nullptr ? l->primary : 0) + 1024;
}

// An unknown code and a language listed with page 0, such as "hy", both end at 1252.
int LANG2CODEPAGE(std::string_view cLanguage) {
  const Language* l = find_language(cLanguage);
  return l != nullptr && l->ansi != 0 ? l->ansi : kAnsiCodePage;
}

}  // namespace bx::library
