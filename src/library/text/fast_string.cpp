/*
 * Filters, splits and wraps strings byte by byte. The filter looks each byte up in a class table
 * built at compile time, drops or replaces what was not selected and applies case change and
 * transliteration to the rest. One split keeps empty tokens, the other takes a run of delimiters
 * as one; the functions that collect a list stop at a token that fills the buffer limit before the
 * text ends. The numeric variant and the line wrapper build on the second split, so a change to it
 * reaches them too.
 */
#include "library/text/fast_string.h"

#include <algorithm>
#include <array>
#include <optional>

#include "library/text/charset_convert.h"
#include "platform/sys/numbers.h"

namespace bx::library {

namespace {

// The classes each byte belongs to.
constexpr std::array<std::uint16_t, 256> kClassOf = [] {
  std::array<std::uint16_t, 256> t{};
  const auto add = [&t](int from, int to, std::uint32_t cls) {
    // Classes are added, not replaced, because a byte can have several: "_" is both punctuation
    // and underscore, and 138 belongs to kAnsiHigh1 and kAnsiSpecial.
    for (int c = from; c <= to; ++c) t[static_cast<std::size_t>(c)] |= static_cast<std::uint16_t>(cls);
  };
  add(0, 0, kAnsiZero);
  add(1, 31, kAnsiControl);
  add(32, 32, kAnsiBlank);
  add(33, 47, kAnsiPunctuation);
  add(58, 64, kAnsiPunctuation);
  add(91, 96, kAnsiPunctuation);
  add(123, 127, kAnsiPunctuation);
  add('0', '9', kAnsiDigit);
  add('A', 'Z', kAnsiCapital);
  add('a', 'z', kAnsiSmall);
  add(128, 159, kAnsiHigh1);
  add(160, 191, kAnsiHigh2);
  add(192, 222, kAnsiAccentCapital);
  add(223, 255, kAnsiAccentSmall);
  for (int c : {138, 140, 142, 154, 156, 158, 159, 162}) add(c, c, kAnsiSpecial);
  add('_', '_', kAnsiUnderscore);
  return t;
}();

// Two letters for each code from 192 to 255; a blank as second letter means none.
constexpr std::string_view kTranslit =
    "A A A A AeA AeC E E E E I I I I DhN O O O O Oe\xD7 OeU U U UeY Thss"
    "a a a a aea aec e e e e i i i i dhn o o o o oe\xF7 oeu u u uey thy ";
// 64 codes with two letters each; a pair lost or added in the literal would shift all those after
// it.
static_assert(kTranslit.size() == 128);

// The letters of class 11 and their plain letters, pairwise.
constexpr std::string_view kSpecial = "\x8A\x8C\x8E\x9A\x9C\x9E\x9F\xA2";
// Must stay in step with kSpecial, as the position found there is the index here: \x9A stands at 3
// and gives "s".
constexpr std::string_view kSpecialPlain = "SCZsozyc";

bool in(unsigned char c, std::uint32_t cls) { return (kClassOf[c] & cls) != 0; }

struct Options {
  std::uint32_t classes;
  bool from_oem, from_utf8, upper, lower, translit, blank, question;
};

// Settles conflicts once, so that the filter loop need not: OEM wins over UTF-8 and the blank over
// the question mark. A case change or transliteration counts only if a class it can act on is
// selected.
Options decode_flags(std::uint32_t flags) {
  Options o{};
  o.classes = flags & 0xFFFF;
  o.from_oem = (flags & kAnsiFromOem) != 0;
  o.from_utf8 = (flags & kAnsiFromUtf8) != 0 && !o.from_oem;
  o.upper = (flags & kAnsiUpper) != 0 && (o.classes & (kAnsiSmall | kAnsiAccentSmall)) != 0;
  o.lower = (flags & kAnsiLower) != 0 && (o.classes & (kAnsiCapital | kAnsiAccentCapital)) != 0;
  o.translit = (flags & kAnsiTransliterate) != 0 &&
               (o.classes & (kAnsiAccentCapital | kAnsiAccentSmall | kAnsiSpecial)) != 0;
  o.blank = (flags & kAnsiBlankForDropped) != 0;
  o.question = (flags & kAnsiQuestionForDropped) != 0 && !o.blank;
  return o;
}

// The next token of the white-space split (runs of delimiters count as one) from position i on,
// which moves past it; nothing when only delimiters are left. Its length is not limited here:
// each tokenizer limits the tokens it collects.
std::optional<std::string_view> next_white_token(std::string_view text, std::string_view delimiters, std::size_t& i) {
  while (i < text.size() && delimiters.find(text[i]) != std::string_view::npos) ++i;
  if (i >= text.size()) return std::nullopt;
  const std::size_t start = i;
  while (i < text.size() && delimiters.find(text[i]) == std::string_view::npos) ++i;
  // A view into text, not a copy; overflows relies on that to find the token's start.
  return text.substr(start, i - start);
}

// Whether the token of `length` characters at `start` of `text` fills the token buffer while the
// text goes on: that ends the split. A full token at the very end of the text still counts.
bool overflows(std::string_view text, std::size_t start, std::size_t length) {
  // With kMaxToken 2048, a token of 2048 characters from position 0 passes in a text of just that
  // length and overflows in one of 2049.
  return length >= kMaxToken && start + kMaxToken < text.size();
}

// token must be a view into text, since its start is worked out from the two pointers.
bool overflows(std::string_view text, std::string_view token) {
  return overflows(text, static_cast<std::size_t>(token.data() - text.data()), token.size());
}

}  // namespace

std::string FASTANSISELECT(std::string_view cText, std::uint32_t nFlags) {
  if (cText.empty()) return {};
  // Without this line a flag word of 0 would select no class and drop the whole text. Options
  // without a class do just that.
  if (nFlags == 0) return std::string(cText);
  const Options o = decode_flags(nFlags);

  // Declared outside the branch because cText views it for the rest of the function.
  std::string converted;
  if (o.from_oem || o.from_utf8) {
    int length = 0;
    // The result need not be checked: on failure converted holds the unchanged text, which is then
    // filtered as it is.
    CONVMULTIBYTE2MULTIBYTE(cText, CodePage{o.from_oem ? 1 : 2}, converted, length, CodePage{0});
    cText = converted;
  }

  std::string out;
  // Transliteration makes at most two characters out of one.
  out.reserve(cText.size() * 2);
  for (const char ch : cText) {
    const auto c = static_cast<unsigned char>(ch);
    // The class is tested on the byte before any change, so the flags describe the input and not
    // the output.
    if (!in(c, o.classes)) {
      if (o.blank) out += ' ';
      else if (o.question) out += '?';
      continue;
    }
    unsigned char a = c;
    // Capitals and small letters lie 32 apart: "A" 65 becomes 97, "Ä" 196 becomes 228. Both case
    // tests look at c and not at a, so with both options set the case of each letter is swapped.
    if (o.lower && in(c, kAnsiCapital | kAnsiAccentCapital)) a = static_cast<unsigned char>(c + 32);
    // 223 (ß) and 255 (ÿ) have no capital 32 places lower and keep their value.
    if (o.upper && in(c, kAnsiSmall | kAnsiAccentSmall) && c != 223 && c != 255)
      a = static_cast<unsigned char>(c - 32);
    if (o.translit && a >= 192) {
      // Uses the byte after its case change: "ä" with kAnsiUpper is 196 by now, so the index is 8
      // and the pair "Ae".
      const std::size_t at = static_cast<std::size_t>(a - 192) * 2;
      char first = kTranslit[at];
      char second = kTranslit[at + 1];
      // The first letter already comes from the capital's pair, so only the second has to be
      // raised: "Ae" becomes "AE". The ß kept its code and needs both raised.
      if (o.upper && second != ' ') {
        second = static_cast<char>(second - 32);
        if (a == 223) first = static_cast<char>(first - 32);  // ß -> SS
      }
      out += first;
      if (second != ' ') out += second;
      continue;
    }
    // The class must be selected itself: a byte such as 138 that passes only through kAnsiHigh1
    // keeps its value.
    if (o.translit && (o.classes & kAnsiSpecial) != 0) {
      if (const auto k = kSpecial.find(static_cast<char>(a)); k != std::string_view::npos) {
        out += kSpecialPlain[k];
        continue;
      }
    }
    out += static_cast<char>(a);
  }
  return out;
}

// Every separator closes a token, even an empty one: ",a,,b" split at commas gives "", "a", "" and
// "b".
std::vector<std::string> FASTTOKENSEPARRAY3(std::string_view cText, std::string_view cSeparators, int nMax) {
  std::vector<std::string> tokens;
  if (nMax <= 0) return tokens;
  const auto max = static_cast<std::size_t>(nMax);
  std::size_t start = 0;
  for (std::size_t i = 0; i < cText.size(); ++i) {
    if (cSeparators.find(cText[i]) != std::string_view::npos) {
      tokens.emplace_back(cText.substr(start, i - start));
      // The text after the last wanted token is dropped, not added to it.
      if (tokens.size() == max) return tokens;
      start = i + 1;
    } else if (overflows(cText, start, i + 1 - start)) {
      // The token that is too long and everything after it are lost; the tokens before it are
      // returned.
      return tokens;
    }
  }
  // A separator at the very end adds no empty token: "a," gives only "a".
  if (start < cText.size()) tokens.emplace_back(cText.substr(start));
  return tokens;
}

std::string FASTTOKENWHITECOUNT3(std::string_view cText, std::string_view cDelimiters, int nNumber) {
  if (nNumber <= 0) return {};
  // Only the wanted token is collected, so only its own length matters.
  std::size_t i = 0;
  // Ends at the wanted token or when the text has no more; tokens before it are passed over
  // whatever their length.
  for (int n = 1;; ++n) {
    const auto token = next_white_token(cText, cDelimiters, i);
    if (!token) return {};
    if (n == nNumber) return overflows(cText, *token) ? std::string() : std::string(*token);
  }
}

std::vector<std::string> FASTTOKENWHITEARRAY(std::string_view cText, std::string_view cDelimiters, int nMax) {
  std::vector<std::string> tokens;
  std::size_t i = 0;
  // A negative nMax is raised to 0 first; cast directly it would become a huge limit.
  while (tokens.size() < static_cast<std::size_t>(std::max(nMax, 0))) {
    const auto token = next_white_token(cText, cDelimiters, i);
    if (!token || overflows(cText, *token)) break;
    tokens.emplace_back(*token);
  }
  return tokens;
}

std::vector<FastToken> FASTTOKENWHITEARRAY(std::string_view cText, std::string_view cDelimiters, int nMax,
                                           bool lNumeric) {
  std::vector<FastToken> values;
  // token is a copy of its own, so it can be changed and moved from below.
  for (std::string token : FASTTOKENWHITEARRAY(cText, cDelimiters, nMax)) {
    if (!lNumeric) {
      values.emplace_back(std::move(token));
      continue;
    }
    // A decimal comma is accepted: the first comma counts as the point.
    if (const auto comma = token.find(','); comma != std::string::npos) token[comma] = '.';
    // "1,5" arrives here as "1.5"; any further comma in the token is still there.
    values.emplace_back(platform::text_value(token));
  }
  return values;
}

// Collects words in line, which carries a blank after its last word until it is written out. Tabs
// do not separate words here, and at most 1000 words are taken.
std::string FASTMAKELINES(std::string_view cText, int nWidth, std::string_view cIndent) {
  std::string result;
  std::string line;
  for (const auto& word : FASTTOKENWHITEARRAY(cText, " \r\n", 1000)) {
    // Counts one more than the joined line will have, because line already ends in a blank: with
    // nWidth 10, "abcd " and "efgh" give 5 + 1 + 4 = 10 and stay together as 9 characters, while
    // "efghi" starts a new line. The signed cast makes a negative nWidth put each word on its own
    // line.
    if (!line.empty() && static_cast<long>(line.size() + 1 + word.size()) > nWidth) {
      line.pop_back();
      result += line;
      result += "\r\n";
      // The indent counts towards the width of the new line, but the word that caused the break is
      // added without another test, so a long one still finds its place.
      line = cIndent;
    }
    line += word;
    line += ' ';
  }
  // Still empty only if the text had no words; pop_back on an empty string would be undefined.
  if (!line.empty()) {
    line.pop_back();
    result += line;
  }
  return result;
}

}  // namespace bx::library
