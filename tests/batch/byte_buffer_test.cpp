#include "batch/output/byte_buffer.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace bx::batch {
namespace {

// Pieces of every length up to past the short-copy sizes, each behind every offset that the
// one before it leaves, and through several growths of a small buffer.
TEST(ByteBuffer, PiecesOfEveryLengthArriveWhole) {
  const std::string source = "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJ";
  ByteBuffer buffer(1);
  std::string expected;
  for (std::size_t first = 0; first <= 40; ++first) {
    for (std::size_t second = 0; second <= 20; ++second) {
      buffer.put(std::string_view(source).substr(first % 7, first));
      buffer.put(std::string_view(source).substr(second % 5, second));
      expected.append(source, first % 7, first).append(source, second % 5, second);
    }
  }
  buffer.put('!');
  buffer.put(3, '-');
  buffer.put(0, '?');
  expected += "!---";
  EXPECT_EQ(buffer.view(), expected);
  EXPECT_EQ(buffer.size(), expected.size());
}

TEST(ByteBuffer, CutEraseAndClear) {
  ByteBuffer buffer;
  buffer.put("  Kirche  ");
  buffer.cut(8);
  buffer.erase(0, 2);
  EXPECT_EQ(buffer.view(), "Kirche");
  EXPECT_EQ(buffer.view(3), "che");
  buffer.erase(6, 0);
  buffer.cut(100);  // never lengthens
  EXPECT_EQ(buffer.view(), "Kirche");
  buffer.clear();
  EXPECT_TRUE(buffer.empty());
  buffer.put("neu");
  EXPECT_EQ(buffer.view(), "neu");
}

// Blocks change hands by swapping; a buffer moved from takes new pieces as a new one does.
TEST(ByteBuffer, SwappedAndMovedFromBuffersStayUsable) {
  ByteBuffer full, empty;
  full.put("Block 1");
  std::swap(full, empty);
  EXPECT_TRUE(full.empty());
  EXPECT_EQ(empty.view(), "Block 1");
  full.put("Block 2");
  EXPECT_EQ(full.view(), "Block 2");

  ByteBuffer taken(std::move(empty));
  EXPECT_EQ(taken.view(), "Block 1");
  empty.put(std::string(300, 'x'));  // moved from, used again
  EXPECT_EQ(empty.view(), std::string(300, 'x'));
}

}  // namespace
}  // namespace bx::batch
