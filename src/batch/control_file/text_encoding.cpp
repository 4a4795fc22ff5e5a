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
  const auto first = static_cast<unsigned char>(bytes[at]);
  const auto second = static_cast<unsigned char>(bytes[at + 1]);
  return encoding == ControlFileEncoding::utf16_le ? static_cast<char16_t>(first | second << 8)
                                                   : static_cast<char16_t>(first << 8 | second);
}

bool is_high_surrogate(char16_t u) { return u >= 0xD800 && u <= 0xDBFF; }
bool is_low_surrogate(char16_t u) { return u >= 0xDC00 && u <= 0xDFFF; }

std::string utf16_to_cp1252(std::string_view bytes, ControlFileEncoding encoding) {
  std::string out;
  out.reserve(bytes.size() / 2 + 1);
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
    const char16_t u = unit_at(bytes, i, encoding);
    // A surrogate pair is one character, and none beyond the first 65,536 is in Windows-1252;
    // a surrogate of its own is none at all. Either becomes "?".
    if (is_high_surrogate(u) && i + 3 < bytes.size() && is_low_surrogate(unit_at(bytes, i + 2, encoding))) i += 2;
    out += static_cast<char>(platform::cp1252_detail::from_unicode(u));
  }
  if (bytes.size() % 2 != 0) out += '?';
  return out;
}

}  // namespace

void EncodingGuess::feed(std::string_view bytes) {
  if (head_.size() < platform::kUtf8ByteOrderMark.size())
    head_.append(bytes.substr(0, platform::kUtf8ByteOrderMark.size() - head_.size()));
  utf8_.feed(bytes);
  for (std::size_t i = 0; i < bytes.size(); ++i)
    if (bytes[i] == '\0') ++nul_[(size_ + i) % 2];
  size_ += bytes.size();
}

std::optional<ControlFileEncoding> EncodingGuess::utf16_by_mark() const {
  if (head_.starts_with(kUtf16LeMark)) return ControlFileEncoding::utf16_le;
  if (head_.starts_with(kUtf16BeMark)) return ControlFileEncoding::utf16_be;
  return std::nullopt;
}

ControlFileEncoding EncodingGuess::encoding() const {
  if (const auto marked = utf16_by_mark()) return *marked;
  if (!head_.starts_with(platform::kUtf8ByteOrderMark)) {
    // The high byte of a unit stands at an odd offset in little-endian order, at an even one in
    // big-endian order.
    const std::uint64_t units = size_ / 2;
    if (2 * nul_[1] > units && 10 * nul_[0] <= units) return ControlFileEncoding::utf16_le;
    if (2 * nul_[0] > units && 10 * nul_[1] <= units) return ControlFileEncoding::utf16_be;
  }
  return utf8_.valid() && utf8_.has_non_ascii() ? ControlFileEncoding::utf8 : ControlFileEncoding::windows1252;
}

std::size_t EncodingGuess::text_start() const {
  if (utf16_by_mark()) return kUtf16LeMark.size();
  // A UTF-8 mark is no part of the first line whatever the rest of the file holds: an editor may
  // have put it in front of a file whose later lines it then saved in Windows-1252.
  if (head_ == platform::kUtf8ByteOrderMark) return platform::kUtf8ByteOrderMark.size();
  return 0;
}

std::size_t unit_bytes(ControlFileEncoding encoding) { return is_utf16(encoding) ? 2 : 1; }

std::size_t max_character_bytes(ControlFileEncoding encoding) {
  return encoding == ControlFileEncoding::windows1252 ? 1 : 4;
}

std::optional<LineEnd> find_line_end(std::string_view block, ControlFileEncoding encoding) {
  if (!is_utf16(encoding)) {
    const std::size_t lf = block.find('\n');
    if (lf == std::string_view::npos) return std::nullopt;
    return LineEnd{lf > 0 && block[lf - 1] == '\r' ? lf - 1 : lf, lf + 1};
  }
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
  return utf16_to_cp1252(bytes, encoding);
}

}  // namespace bx::batch
