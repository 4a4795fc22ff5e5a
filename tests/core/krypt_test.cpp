#include <gtest/gtest.h>

#include <random>
#include <set>

#include "core/register/krypt.h"
#include "platform/text/blanks.h"

using bx::core::KRYPT;
using bx::core::krypt_trimmed;
using bx::core::KRYPTS;

namespace {

std::string random_text(std::mt19937& rng, std::size_t length, int lo = 0, int hi = 255) {
  std::uniform_int_distribution<int> byte(lo, hi);
  std::string s(length, '\0');
  for (char& c : s) c = static_cast<char>(byte(rng));
  return s;
}

int sign(int v) { return (v > 0) - (v < 0); }
unsigned code(const std::string& s, std::size_t i) { return static_cast<unsigned char>(s[i]); }

}  // namespace

TEST(Krypt, IsItsOwnInverseAndCutsAt256OverManyRandomTexts) {
  std::mt19937 rng(2026);
  std::uniform_int_distribution<std::size_t> length(0, 300);
  for (int i = 0; i < 2000; ++i) {
    const std::string text = random_text(rng, length(rng));
    const std::string once = KRYPT(text);
    ASSERT_EQ(once.size(), std::min<std::size_t>(text.size(), 256));
    ASSERT_EQ(KRYPT(once), text.substr(0, 256));
    ASSERT_EQ(KRYPTS(text).size(), once.size());
  }
  EXPECT_EQ(KRYPT(""), "");
  EXPECT_EQ(KRYPTS(""), "");
}

TEST(Krypt, SubstitutionKeepsTheRulesOfItsTables) {
  // For every code at every position of the 16-position selector pattern: blank and NUL stay,
  // a code either stays (unmapped at every position) or is always replaced by a code that is
  // itself replaced; the same character at positions 1 and 17 gets the same substitute.
  std::set<unsigned> mapped, unmapped;
  for (unsigned c = 0; c < 256; ++c) {
    const std::string run(32, static_cast<char>(c));
    const std::string s = KRYPT(run);
    bool changed_somewhere = false;
    for (std::size_t i = 0; i < 16; ++i) {
      EXPECT_EQ(s[i], s[i + 16]) << c << " at " << i;
      if (code(s, i) != c) changed_somewhere = true;
    }
    (changed_somewhere ? mapped : unmapped).insert(c);
  }
  EXPECT_TRUE(unmapped.count(0) && unmapped.count(32));
  EXPECT_GT(mapped.size(), 150u);  // letters, digits and umlauts are scrambled
  for (unsigned c : mapped) {
    const std::string s = KRYPT(std::string(16, static_cast<char>(c)));
    for (std::size_t i = 0; i < 16; ++i) EXPECT_TRUE(mapped.count(code(s, i))) << c << " -> " << code(s, i);
  }
  std::string only_unmapped;
  for (unsigned c : unmapped) only_unmapped += static_cast<char>(c);
  EXPECT_EQ(KRYPT(only_unmapped), only_unmapped);
  // Field texts keep their trailing blanks and their length.
  EXPECT_EQ(KRYPT("Erfurt    ").substr(6), "    ");
  EXPECT_NE(KRYPT("Erfurt"), "Erfurt");
}

TEST(Krypts, ShiftsCodesUpTo223ByAPositionOffsetAndLeavesTheRest) {
  for (unsigned c = 0; c < 256; ++c) {
    const std::string s = KRYPTS(std::string(64, static_cast<char>(c)));
    for (std::size_t i = 0; i < 32; ++i) {
      EXPECT_EQ(s[i], s[i + 32]);
      const int offset = static_cast<int>(code(s, i)) - static_cast<int>(c);
      if (c == 0 || c > 223) {
        EXPECT_EQ(offset, 0) << c;
      } else {
        EXPECT_GE(offset, 0) << c;
        EXPECT_LE(offset, 32) << c;
        // The offset depends on the position only.
        EXPECT_EQ(offset, static_cast<int>(code(KRYPTS(std::string(64, 'A')), i)) - 'A');
      }
    }
  }
}

TEST(Krypts, KeepsTheOrderAndPrefixesOfClearKeys) {
  std::mt19937 rng(7);
  std::uniform_int_distribution<std::size_t> length(0, 40);
  for (int i = 0; i < 5000; ++i) {
    const std::size_t n = length(rng);
    const std::string a = random_text(rng, n, 1, 223), b = random_text(rng, n, 1, 223);
    ASSERT_EQ(sign(KRYPTS(a).compare(KRYPTS(b))), sign(a.compare(b)));
    ASSERT_EQ(KRYPTS(a.substr(0, n / 2)), KRYPTS(a).substr(0, n / 2));
  }
  EXPECT_EQ(KRYPTS("50"), KRYPTS("5025").substr(0, 2));
  EXPECT_LT(KRYPTS("4934"), KRYPTS("5025"));
}

TEST(Krypt, TrimmedReadingEqualsTheWholeFieldTrimmed) {
  std::mt19937 rng(9);
  for (int i = 0; i < 20000; ++i) {
    // Stored fields: blanks before and after scrambled text, some all blank, some longer than 256.
    const std::size_t length = (i % 50 == 0) ? 300 : static_cast<std::size_t>(i % 60);
    std::string clear = random_text(rng, length, 32, 255);
    const std::size_t lead = i % 7 == 0 ? static_cast<std::size_t>(i % 5) : 0;
    clear = std::string(lead, ' ') + clear + std::string(static_cast<std::size_t>(i % 11), ' ');
    if (i % 13 == 0) clear.assign(clear.size(), ' ');
    const std::string stored = KRYPT(clear);
    ASSERT_EQ(krypt_trimmed(stored), bx::platform::all_trim(KRYPT(stored))) << i;
  }
  EXPECT_EQ(krypt_trimmed(""), "");
  EXPECT_EQ(krypt_trimmed("    "), "");
}
