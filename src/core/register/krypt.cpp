#include "core/register/krypt.h"

#include <array>
#include <cstdint>

#include "platform/text/blanks.h"

namespace bx::core {

namespace {

// Selector (1 to 5) of each text position, repeating every 16 positions.
constexpr std::array<std::uint8_t, 16> kSelectors = {3, 1, 4, 1, 5, 2, 2, 4, 5, 3, 1, 2, 4, 5, 3, 5};

// Offset (0 to 32) that KRYPTS adds at each text position, repeating every 32 positions.
constexpr std::array<std::uint8_t, 32> kOffsets = {17, 4,  29, 11, 0,  23, 8,  32, 14, 2,  26,
                                                   19, 6,  31, 10, 21, 1,  27, 13, 5,  24, 16,
                                                   9,  30, 3,  20, 12, 28, 7,  22, 15, 18};

// The codes that KRYPT substitutes: the visible ASCII characters and the upper half of
// Windows-1252 from the inverted exclamation mark on. Blank, NUL, the controls and the codes
// 127 to 160 are unmapped and pass through unchanged.
constexpr bool mapped(unsigned c) { return (c >= 33 && c <= 126) || (c >= 161 && c <= 255); }

// Substitution table: for every code five substitutes, one per selector; 0 marks an unmapped
// code. Each selector's substitution pairs the mapped codes with each other (one code, as their
// number is odd, stands for itself), so substituting twice gives the code back.
struct Substitution {
  std::array<std::array<std::uint8_t, 5>, 256> code{};
};

constexpr Substitution make_substitution() {
  Substitution s;
  std::array<std::uint8_t, 256> codes{};
  std::size_t n = 0;
  for (unsigned c = 1; c < 256; ++c)
    if (mapped(c)) codes[n++] = static_cast<std::uint8_t>(c);
  for (std::size_t sel = 0; sel < 5; ++sel) {
    // A fixed shuffle per selector (linear congruential steps from a fixed seed).
    std::array<std::uint8_t, 256> perm = codes;
    std::uint32_t state = 0x2545F491u * static_cast<std::uint32_t>(sel + 1) + 0x9E37u;
    for (std::size_t i = n - 1; i > 0; --i) {
      state = state * 1664525u + 1013904223u;
      const std::size_t j = (state >> 8) % (i + 1);
      const std::uint8_t t = perm[i];
      perm[i] = perm[j];
      perm[j] = t;
    }
    for (std::size_t i = 0; i + 1 < n; i += 2) {
      s.code[perm[i]][sel] = perm[i + 1];
      s.code[perm[i + 1]][sel] = perm[i];
    }
    if (n % 2 == 1) s.code[perm[n - 1]][sel] = perm[n - 1];
  }
  return s;
}

// The substitution as KRYPT applies it: for each of the 16 text positions of the selector cycle
// a full code table, unmapped codes standing for themselves.
constexpr std::array<std::array<std::uint8_t, 256>, 16> make_position_tables() {
  const Substitution s = make_substitution();
  std::array<std::array<std::uint8_t, 256>, 16> tables{};
  for (std::size_t pos = 0; pos < 16; ++pos)
    for (unsigned c = 0; c < 256; ++c) {
      const std::uint8_t sub = s.code[c][kSelectors[pos] - 1];
      tables[pos][c] = sub != 0 ? sub : static_cast<std::uint8_t>(c);
    }
  return tables;
}

constexpr auto kPositionTables = make_position_tables();

std::size_t cut(std::string_view text) { return text.size() < kKryptMaxLength ? text.size() : kKryptMaxLength; }

// KRYPT of the `count` characters of a text that begin at text position `first`.
std::string krypt_part(const char* from, std::size_t first, std::size_t count) {
  std::string out(count, '\0');
  char* const to = out.data();
  for (std::size_t i = 0; i < count; ++i)
    to[i] = static_cast<char>(kPositionTables[(first + i) % 16][static_cast<unsigned char>(from[i])]);
  return out;
}

}  // namespace

std::string KRYPT(std::string_view cText) { return krypt_part(cText.data(), 0, cut(cText)); }

std::string krypt_trimmed(std::string_view cText) {
  cText = cText.substr(0, cut(cText));
  const std::string_view inner = platform::trim_view(cText);
  if (inner.empty()) return {};
  return krypt_part(inner.data(), static_cast<std::size_t>(inner.data() - cText.data()), inner.size());
}

// Keys are built and compared as unsigned bytes everywhere, so no collation has to be switched
// before the first key is made.
std::string KRYPTS(std::string_view cText) {
  const std::size_t n = cut(cText);
  std::string out(cText.substr(0, n));
  for (std::size_t i = 0; i < n; ++i) {
    const auto c = static_cast<unsigned char>(out[i]);
    if (c != 0 && c <= 223) out[i] = static_cast<char>(c + kOffsets[i % 32]);
  }
  return out;
}

}  // namespace bx::core
