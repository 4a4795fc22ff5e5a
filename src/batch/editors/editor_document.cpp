#include "batch/editors/editor_document.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>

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
  EncodingGuess guess;
  guess.feed(bytes);
  return from_bytes(bytes, guess.encoding());
}

EditorDocument EditorDocument::from_bytes(std::string_view bytes, ControlFileEncoding encoding) {
  EditorDocument doc;
  doc.encoding_ = encoding;
  doc.bom_ = leading_mark(bytes, encoding);
  bytes.remove_prefix(doc.bom_.size());

  doc.lines_.clear();
  doc.ends_.clear();
  doc.raw_.clear();
  bool crlf = false;
  const auto add = [&](std::string_view raw, std::string_view end) {
    doc.raw_.emplace_back(raw);
    doc.lines_.push_back(replace_all(line_to_utf8(raw, encoding), "\r", kShownCr));
    doc.ends_.emplace_back(end);
  };
  std::size_t start = 0;
  while (const auto end = find_line_end(bytes.substr(start), encoding)) {
    const std::string_view line = bytes.substr(start, end->next);
    add(line.substr(0, end->length), line.substr(end->length));
    // An end of two characters is CR LF.
    crlf = crlf || line.size() - end->length == 2 * unit_bytes(encoding);
    start += end->next;
  }
  add(bytes.substr(start), "");
  // Without any line end, a UTF-8 file is taken for a Linux file.
  const bool lf = doc.lines_.size() > 1;
  doc.line_end_ = crlf || (!lf && encoding != ControlFileEncoding::utf8) ? "\r\n" : "\n";
  for (std::size_t i = 0; i < doc.lines_.size(); ++i) {
    if (i > 0) doc.text_ += '\n';
    doc.text_ += doc.lines_[i];
  }
  return doc;
}

std::string EditorDocument::to_bytes(std::string_view edited) const {
  const std::vector<std::string> lines = split_lf(edited);
  const std::vector<std::optional<std::size_t>> from = match_lines(lines_, lines);
  const std::string usual_end = line_from_utf8(line_end_, encoding_);
  std::string out = bom_;
  out.reserve(unit_bytes(encoding_) * (edited.size() + lines.size()));
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (from[i])
      out += raw_[*from[i]];  // a line left as it was keeps its bytes
    else
      out += line_from_utf8(replace_all(lines[i], kShownCr, "\r"), encoding_);
    if (i + 1 == lines.size()) break;
    const bool kept = from[i] && !ends_[*from[i]].empty();
    out += kept ? ends_[*from[i]] : usual_end;
  }
  return out;
}

}  // namespace bx::batch
