/*
 * Works out which encoding a file's bytes are in and converts single lines between that encoding,
 * Windows-1252 and UTF-8. EncodingGuess gathers the first bytes, a UTF-8 check and NUL counts from
 * the pieces it is fed; its answers cover the whole file once the last piece is in. The free
 * functions keep no state and take the decided encoding as an argument. UTF-16 input goes through
 * one shared character walk, while the byte encodings are copied or handed to the platform
 * converters.
 */
#include "batch/control_file/text_encoding.h"

#include "platform/text/cp1252.h"

namespace bx::batch {

namespace {

constexpr std::string_view kUtf16LeMark = "\xFF\xFE";
constexpr std::string_view kUtf16BeMark = "\xFE\xFF";

bool is_utf16(ControlFileEncoding encoding) {
  return encoding == ControlFileEncoding::utf16_le || encoding == ControlFileEncoding::utf16_be;
}

// The 16-bit unit at byte offset at; at + 1 lies inside bytes.
char16_t unit_at(std::string_view bytes, std::size_t at, ControlFileEncoding encoding) {
  // Through unsigned char, because a signed char from 0x80 up would spread its sign bits over the
  // other byte. In little-endian order the bytes 3D D8 give 0x3D | 0xD8 << 8 = 0xD83D.
  const auto first = static_cast<unsigned char>(bytes[at]);
  const auto second = static_cast<unsigned char>(bytes[at + 1]);
  return encoding == ControlFileEncoding::utf16_le ? static_cast<char16_t>(first | second << 8)
                                                   : static_cast<char16_t>(first << 8 | second);
}

bool is_high_surrogate(char32_t u) { return u >= 0xD800 && u <= 0xDBFF; }
bool is_low_surrogate(char32_t u) { return u >= 0xDC00 && u <= 0xDFFF; }

constexpr char32_t kReplacement = 0xFFFD;

// Calls each(c) for every character of UTF-16 bytes. A surrogate without its partner and an odd
// last byte are no characters; each gives U+FFFD.
template <class Each>
void for_each_utf16_character(std::string_view bytes, ControlFileEncoding encoding, Each each) {
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
    const char16_t u = unit_at(bytes, i, encoding);
    // The partner must lie wholly inside bytes; a high surrogate in the last unit falls through to
    // the replacement below.
    if (is_high_surrogate(u) && i + 3 < bytes.size()) {
      const char16_t low = unit_at(bytes, i + 2, encoding);
      if (is_low_surrogate(low)) {
        // D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
        each(0x10000 + ((char32_t{u} - 0xD800) << 10) + (char32_t{low} - 0xDC00));
        i += 2;
        continue;
      }
    }
    // An unpaired high surrogate uses up its own unit alone, so the unit after it is still read as
    // a character in the next pass.
    each(is_high_surrogate(u) || is_low_surrogate(u) ? kReplacement : char32_t{u});
  }
  if (bytes.size() % 2 != 0) each(kReplacement);
}

// u must be below 0x10000, as higher bits are lost in the casts; utf8_to_utf16 splits larger
// values first.
void append_unit(std::string& out, char32_t u, ControlFileEncoding encoding) {
  const auto high = static_cast<char>(u >> 8);
  const auto low = static_cast<char>(u & 0xFF);
  out += encoding == ControlFileEncoding::utf16_le ? low : high;
  out += encoding == ControlFileEncoding::utf16_le ? high : low;
}

std::string utf8_to_utf16(std::string_view utf8, ControlFileEncoding encoding) {
  std::string out;
  out.reserve(2 * utf8.size());
  // The loop has no step of its own and relies on decode_utf8 to move i past what it read.
  for (std::size_t i = 0; i < utf8.size();) {
    char32_t c = platform::cp1252_detail::decode_utf8(utf8, i);
    // A decoded surrogate or a value beyond Unicode has no UTF-16 form.
    if (is_high_surrogate(c) || is_low_surrogate(c) || c > 0x10FFFF) c = kReplacement;
    if (c < 0x10000) {
      append_unit(out, c, encoding);
    } else {
      // For 0x1F600 the difference is 0xF600: its upper bits 0x3D give D83D, its lower ten bits
      // 0x200 give DE00.
      append_unit(out, 0xD800 + ((c - 0x10000) >> 10), encoding);
      append_unit(out, 0xDC00 + ((c - 0x10000) & 0x3FF), encoding);
    }
  }
  return out;
}

}  // namespace

void EncodingGuess::feed(std::string_view bytes) {
  // Filled across calls, so a mark split between two pieces is still recognised.
  if (head_.size() < platform::kUtf8ByteOrderMark.size())
    head_.append(bytes.substr(0, platform::kUtf8ByteOrderMark.size() - head_.size()));
  utf8_.feed(bytes);
  // Parity is that of the offset in the file, not in the piece: after a piece of 3 bytes, the next
  // piece starts at an odd offset. size_ may therefore grow only after this loop.
  for (std::size_t i = 0; i < bytes.size(); ++i)
    if (bytes[i] == '\0') ++nul_[(size_ + i) % 2];
  size_ += bytes.size();
}

std::optional<ControlFileEncoding> EncodingGuess::utf16_by_mark() const {
  for (const ControlFileEncoding e : {ControlFileEncoding::utf16_le, ControlFileEncoding::utf16_be})
    if (head_.starts_with(byte_order_mark(e))) return e;
  return std::nullopt;
}

// The order of the tests decides: a UTF-16 mark wins outright, and a UTF-8 mark rules out the NUL
// count.
ControlFileEncoding EncodingGuess::encoding() const {
  if (const auto marked = utf16_by_mark()) return *marked;
  if (!head_.starts_with(platform::kUtf8ByteOrderMark)) {
    // The high byte of a unit stands at an odd offset in little-endian order, at an even one in
    // big-endian order.
    const std::uint64_t units = size_ / 2;
    // With 100 units this takes at least 51 NULs at odd offsets and at most 10 at even ones. An
    // empty file passes neither test, since 0 > 0 is false.
    if (2 * nul_[1] > units && 10 * nul_[0] <= units) return ControlFileEncoding::utf16_le;
    if (2 * nul_[0] > units && 10 * nul_[1] <= units) return ControlFileEncoding::utf16_be;
  }
  return utf8_.valid() && utf8_.has_non_ascii() ? ControlFileEncoding::utf8 : ControlFileEncoding::windows1252;
}

std::size_t EncodingGuess::text_start() const { return leading_mark(head_, encoding()).size(); }

std::string_view byte_order_mark(ControlFileEncoding encoding) {
  switch (encoding) {
    case ControlFileEncoding::windows1252:
      break;
    case ControlFileEncoding::utf8:
      return platform::kUtf8ByteOrderMark;
    case ControlFileEncoding::utf16_le:
      return kUtf16LeMark;
    case ControlFileEncoding::utf16_be:
      return kUtf16BeMark;
  }
  return {};
}

std::string_view leading_mark(std::string_view bytes, ControlFileEncoding encoding) {
  std::string_view mark = byte_order_mark(encoding);
  // Windows-1252 has no mark of its own; without this a UTF-8 mark would stay in the first line as
  // three stray characters.
  if (encoding == ControlFileEncoding::windows1252) mark = platform::kUtf8ByteOrderMark;
  return bytes.starts_with(mark) ? bytes.substr(0, mark.size()) : std::string_view();
}

std::size_t unit_bytes(ControlFileEncoding encoding) { return is_utf16(encoding) ? 2 : 1; }

std::size_t max_character_bytes(ControlFileEncoding encoding) {
  return encoding == ControlFileEncoding::windows1252 ? 1 : 4;
}

std::optional<LineEnd> find_line_end(std::string_view block, ControlFileEncoding encoding) {
  if (!is_utf16(encoding)) {
    const std::size_t lf = block.find('\n');
    if (lf == std::string_view::npos) return std::nullopt;
    // The lf > 0 test covers a block that opens with its LF. "ab\r\n" has its LF at 3 and gives
    // length 2, next 4.
    return LineEnd{lf > 0 && block[lf - 1] == '\r' ? lf - 1 : lf, lf + 1};
  }
  // Steps by whole units from the block's start, so a 0x0A byte that is half of another character,
  // as in U+010A, ends no line.
  for (std::size_t i = 0; i + 1 < block.size(); i += 2) {
    if (unit_at(block, i, encoding) != u'\n') continue;
    return LineEnd{i >= 2 && unit_at(block, i - 2, encoding) == u'\r' ? i - 2 : i, i + 2};
  }
  return std::nullopt;
}

std::string line_to_cp1252(std::string_view bytes, ControlFileEncoding encoding) {
  switch (encoding) {
    case ControlFileEncoding::windows1252:
      return std::string(bytes);
    case ControlFileEncoding::utf8:
      return platform::utf8_to_cp1252(bytes);
    case ControlFileEncoding::utf16_le:
    case ControlFileEncoding::utf16_be:
      break;
  }
  std::string out;
  // At most one output byte for each unit, plus one for an odd last byte: 5 bytes give up to 3.
  out.reserve(bytes.size() / 2 + 1);
  for_each_utf16_character(bytes, encoding,
                           [&](char32_t c) { out += static_cast<char>(platform::cp1252_detail::from_unicode(c)); });
  return out;
}

std::string line_to_utf8(std::string_view bytes, ControlFileEncoding encoding) {
  if (!is_utf16(encoding))
    return encoding == ControlFileEncoding::utf8 ? std::string(bytes) : platform::cp1252_to_utf8(bytes);
  std::string out;
  out.reserve(bytes.size());
  for_each_utf16_character(bytes, encoding, [&](char32_t c) { platform::append_utf8(out, c); });
  return out;
}

std::string line_from_utf8(std::string_view utf8, ControlFileEncoding encoding) {
  if (is_utf16(encoding)) return utf8_to_utf16(utf8, encoding);
  return encoding == ControlFileEncoding::utf8 ? std::string(utf8) : platform::utf8_to_cp1252(utf8);
}

}  // namespace bx::batch
