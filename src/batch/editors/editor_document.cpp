#include "batch/editors/editor_document.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "platform/text/cp1252.h"
#include "platform/text/utf8_check.h"

namespace bx::batch {

namespace {

// Beyond this many cells the middle of a changed text is not matched line by line: its lines
// then take the usual line end.
constexpr std::size_t kMatchCells = 4'000'000;

std::string replace_all(std::string_view text, std::string_view from, std::string_view to) {
  std::string out;
  out.reserve(text.size());
  std::size_t start = 0;
  for (auto at = text.find(from); at != std::string_view::npos; at = text.find(from, start)) {
    out.append(text.substr(start, at - start));
    out.append(to);
    start = at + from.size();
  }
  out.append(text.substr(start));
  return out;
}

std::vector<std::string> split_lf(std::string_view text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (auto lf = text.find('\n'); lf != std::string_view::npos; lf = text.find('\n', start)) {
    lines.emplace_back(text.substr(start, lf - start));
    start = lf + 1;
  }
  lines.emplace_back(text.substr(start));
  return lines;
}

// For each line of b, the line of a it stays from (common beginning, common end, and the longest
// common run of lines in between), or nothing for a new or changed line.
std::vector<std::optional<std::size_t>> match_lines(const std::vector<std::string>& a, const std::vector<std::string>& b) {
  std::vector<std::optional<std::size_t>> match(b.size());
  std::size_t head = 0;
  while (head < a.size() && head < b.size() && a[head] == b[head]) {
    match[head] = head;
    ++head;
  }
  std::size_t tail = 0;
  while (tail < a.size() - head && tail < b.size() - head && a[a.size() - 1 - tail] == b[b.size() - 1 - tail]) {
    match[b.size() - 1 - tail] = a.size() - 1 - tail;
    ++tail;
  }
  const std::size_t na = a.size() - head - tail;
  const std::size_t nb = b.size() - head - tail;
  if (na == 0 || nb == 0 || (na + 1) * (nb + 1) > kMatchCells) return match;
  // Longest common subsequence of the middle lines.
  std::vector<std::uint32_t> len((na + 1) * (nb + 1), 0);
  const auto at = [&](std::size_t i, std::size_t j) -> std::uint32_t& { return len[i * (nb + 1) + j]; };
  for (std::size_t i = na; i-- > 0;)
    for (std::size_t j = nb; j-- > 0;)
      at(i, j) = a[head + i] == b[head + j] ? at(i + 1, j + 1) + 1 : std::max(at(i + 1, j), at(i, j + 1));
  for (std::size_t i = 0, j = 0; i < na && j < nb;) {
    if (a[head + i] == b[head + j]) {
      match[head + j] = head + i;
      ++i;
      ++j;
    } else if (at(i + 1, j) >= at(i, j + 1)) {
      ++i;
    } else {
      ++j;
    }
  }
  return match;
}

}  // namespace

EditorDocument::EditorDocument() : lines_{std::string()}, ends_{std::string()}, raw_{std::string()} {}

EditorDocument EditorDocument::from_bytes(std::string_view bytes) {
  return from_bytes(bytes, platform::is_utf8_beyond_ascii(bytes) ? TextEncoding::Utf8 : TextEncoding::Cp1252);
}

EditorDocument EditorDocument::from_bytes(std::string_view bytes, TextEncoding encoding) {
  EditorDocument doc;
  doc.encoding_ = encoding;
  if (encoding == TextEncoding::Utf8 && bytes.starts_with(platform::kUtf8ByteOrderMark)) {
    doc.bom_ = platform::kUtf8ByteOrderMark;
    bytes.remove_prefix(platform::kUtf8ByteOrderMark.size());
  }
  const bool crlf = bytes.find("\r\n") != std::string_view::npos;
  const bool lf = bytes.find('\n') != std::string_view::npos;
  // Without any line end, a UTF-8 file is taken for a Linux file.
  doc.line_end_ = crlf || (!lf && doc.encoding_ == TextEncoding::Cp1252) ? "\r\n" : "\n";

  doc.lines_.clear();
  doc.ends_.clear();
  doc.raw_.clear();
  std::size_t start = 0;
  const auto add = [&](std::string_view raw, std::string_view end) {
    doc.raw_.emplace_back(raw);
    std::string unicode = doc.encoding_ == TextEncoding::Utf8 ? std::string(raw) : platform::cp1252_to_utf8(raw);
    doc.lines_.push_back(replace_all(unicode, "\r", kShownCr));
    doc.ends_.emplace_back(end);
  };
  for (auto lf_at = bytes.find('\n'); lf_at != std::string_view::npos; lf_at = bytes.find('\n', start)) {
    const bool cr = lf_at > start && bytes[lf_at - 1] == '\r';
    add(bytes.substr(start, lf_at - start - (cr ? 1 : 0)), cr ? "\r\n" : "\n");
    start = lf_at + 1;
  }
  add(bytes.substr(start), "");
  for (std::size_t i = 0; i < doc.lines_.size(); ++i) {
    if (i > 0) doc.text_ += '\n';
    doc.text_ += doc.lines_[i];
  }
  return doc;
}

std::string EditorDocument::to_bytes(std::string_view edited) const {
  const std::vector<std::string> lines = split_lf(edited);
  const std::vector<std::optional<std::size_t>> from = match_lines(lines_, lines);
  std::string out = bom_;
  out.reserve(edited.size() + lines.size());
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (from[i]) {
      out += raw_[*from[i]];  // a line left as it was keeps its bytes
    } else {
      const std::string raw = replace_all(lines[i], kShownCr, "\r");
      out += encoding_ == TextEncoding::Utf8 ? raw : platform::utf8_to_cp1252(raw);
    }
    if (i + 1 == lines.size()) break;
    const bool kept = from[i] && !ends_[*from[i]].empty();
    out += kept ? ends_[*from[i]] : line_end_;
  }
  return out;
}

}  // namespace bx::batch
