#include "platform/qt/ui/whole_paths.h"

#include <QFontMetricsF>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QScreen>
#include <QStringList>
#include <QTextDocument>
#include <algorithm>
#include <cctype>
#include <cmath>
#include <optional>

namespace bx::platform {

namespace {

// Quotes and brackets that may open a path ("(/tmp)", „/home/anna“): ASCII, and „ “ « » as
// Windows-1252 bytes or as Unicode characters.
bool opens(char32_t c) {
  switch (c) {
    case U'"': case U'\'': case U'(': case U'[':
    case 0x84: case 0x93: case 0xAB: case 0xBB:
    case U'\u201E': case U'\u201C': return true;
    default: return false;
  }
}

template <class Units>
bool path_begins(const Units& word, char32_t (*unit)(typename Units::value_type)) {
  decltype(word.size()) at = 0;
  while (at < word.size() && opens(unit(word[at]))) ++at;
  if (at < word.size() && unit(word[at]) == U'/') return true;
  return at + 1 < word.size() && unit(word[at]) == U'~' && unit(word[at + 1]) == U'/';
}

char32_t byte_unit(char c) { return static_cast<unsigned char>(c); }
char32_t qt_unit(QChar c) { return c.unicode(); }

bool holds_slash(const std::string& word) { return word.find('/') != std::string::npos; }
bool holds_slash(const QString& word) { return word.contains(u'/'); }

std::size_t blanks_in(const std::string& text) { return static_cast<std::size_t>(std::count(text.begin(), text.end(), ' ')); }
std::size_t blanks_in(const QString& text) { return static_cast<std::size_t>(text.count(u' ')); }

std::string first_part(const std::string& text, std::size_t size) { return text.substr(0, size); }
QString first_part(const QString& text, qsizetype size) { return text.left(size); }

// Where `text` spells `path` beginning within its first `first_word` characters and not going on
// with a letter or digit (a path spelt at the start of a longer name is not that path, but a
// folder's path ending in "/" goes on with its files): its position, else none.
// Windows-1252 letters: ASCII ones and those from 0xC0 on.
std::optional<std::size_t> spelt_at(const std::string& text, std::size_t first_word, const std::string& path) {
  const std::size_t at = text.find(path);
  if (at == std::string::npos || at >= first_word) return std::nullopt;
  const std::size_t end = at + path.size();
  if (end == text.size() || path.back() == '/') return at;
  const auto next = static_cast<unsigned char>(text[end]);
  return std::isalnum(next) != 0 || next >= 0xC0 ? std::nullopt : std::optional(at);
}
std::optional<std::size_t> spelt_at(const QString& text, std::size_t first_word, const QString& path) {
  const qsizetype at = text.indexOf(path);
  if (at < 0 || static_cast<std::size_t>(at) >= first_word) return std::nullopt;
  const qsizetype end = at + path.size();
  if (end == text.size() || path.endsWith(u'/') || !text[end].isLetterOrNumber())
    return static_cast<std::size_t>(at);
  return std::nullopt;
}

// The given paths and the folders above them that hold a blank: the runs of words that are one
// path whatever they hold (a path without a blank is one word anyway).
template <class String>
std::vector<String> spelt_paths(const std::vector<String>& paths) {
  std::vector<String> spelt;
  for (const String& path : paths)
    for (auto end = decltype(path.size()){1}; end <= path.size(); ++end)
      if (end == path.size() || path[end] == u'/')
        if (String part = first_part(path, end); blanks_in(part) > 0) spelt.push_back(std::move(part));
  return spelt;
}

// How many words after words[first] belong to the longest of the `spelt` paths that begins in
// words[first] and ends in a word after it; 0 where none does.
template <class String>
std::size_t words_of_given_path(const std::vector<String>& words, std::size_t first, const std::vector<String>& spelt,
                                const String& blank) {
  std::size_t longest = 0;
  for (const String& path : spelt) {
    const std::size_t more = blanks_in(path);
    if (more <= longest || first + more >= words.size()) continue;
    String run = words[first];
    for (std::size_t k = 1; k <= more; ++k) {
      run += blank;
      run += words[first + k];
    }
    // Its blanks are the run's: a path that begins in the first word ends in the last.
    if (spelt_at(run, static_cast<std::size_t>(words[first].size()), path)) longest = more;
  }
  return longest;
}

template <class String>
std::vector<String> joined_paths(const std::vector<String>& words, const String& blank,
                                 const std::vector<String>& paths) {
  const std::vector<String> spelt = spelt_paths(paths);
  std::vector<String> out;
  bool in_path = false;
  for (std::size_t w = 0; w < words.size(); ++w) {
    const String& word = words[w];
    if (const std::size_t more = words_of_given_path(words, w, spelt, blank); more > 0) {
      out.push_back(word);
      for (std::size_t k = 1; k <= more; ++k) {
        out.back() += blank;
        out.back() += words[w + k];
      }
      w += more;
      in_path = true;
      continue;
    }
    const bool begins = begins_path(word);
    if (in_path && !begins && holds_slash(word)) {
      out.back() += blank;
      out.back() += word;
      continue;
    }
    out.push_back(word);
    in_path = begins;
  }
  return out;
}

// What is typed into the window that shows the box and begins a path: the paths its text may name.
std::vector<QString> typed_paths(const QMessageBox& box) {
  std::vector<QString> typed;
  const QWidget* owner = box.parentWidget() != nullptr ? box.parentWidget()->window() : nullptr;
  if (owner == nullptr) return typed;
  for (const QLineEdit* field : owner->findChildren<QLineEdit*>()) {
    const QString text = field->text().trimmed();
    if (begins_path(QStringView(text))) typed.push_back(text);
  }
  return typed;
}

}  // namespace

bool begins_path(std::string_view word) { return path_begins(word, byte_unit); }
bool begins_path(QStringView word) { return path_begins(word, qt_unit); }

std::vector<std::string> words_keeping_paths(const std::vector<std::string>& words,
                                             const std::vector<std::string>& paths) {
  return joined_paths(words, std::string(" "), paths);
}

std::vector<QString> words_keeping_paths(const std::vector<QString>& words, const std::vector<QString>& paths) {
  return joined_paths(words, QStringLiteral(" "), paths);
}

QString lines_keeping_paths(const QString& text, const QFontMetricsF& metrics, qreal width, qreal widest,
                            const std::vector<QString>& paths) {
  QStringList lines;
  for (const QString& paragraph : text.split(u'\n')) {
    const QStringList split = paragraph.split(u' ', Qt::SkipEmptyParts);
    QString line;
    for (QString word : words_keeping_paths(std::vector<QString>(split.begin(), split.end()), paths)) {
      if (metrics.horizontalAdvance(word) > widest) word = metrics.elidedText(word, Qt::ElideMiddle, widest);
      const QString longer = line.isEmpty() ? word : line + u' ' + word;
      if (!line.isEmpty() && metrics.horizontalAdvance(longer) > width) {
        lines << line;
        line = word;
      } else {
        line = longer;
      }
    }
    lines << line;
  }
  return lines.join(u'\n');
}

void keep_paths_whole(QMessageBox& box) {
  const QString text = box.text();
  if (box.textFormat() == Qt::RichText || (box.textFormat() == Qt::AutoText && Qt::mightBeRichText(text))) return;
  const QStringList words = text.simplified().split(u' ', Qt::SkipEmptyParts);
  if (std::none_of(words.begin(), words.end(), [](const QString& w) { return begins_path(QStringView(w)); })) return;
  auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
  if (label == nullptr || box.screen() == nullptr) return;
  // Qt's box wraps its text at the narrower of half the screen and 500 pixels, and widens for a
  // word that does not fit up to the screen less 480 pixels, at most 1000 (on a screen of at most
  // 1024 pixels, up to its whole width), less what stands beside the text. The label lays its
  // text out inside the margin of its document.
  const int screen = box.screen()->availableGeometry().width();
  const auto* document = label->findChild<QTextDocument*>();
  const qreal margins = 2 * (document != nullptr ? document->documentMargin() : 0);
  const qreal beside = box.width() - label->width() + margins;
  const qreal width = std::min(screen / 2, 500) - beside;
  const qreal widest = (screen <= 1024 ? screen : std::min(screen - 480, 1000)) - beside;
  if (width <= 0) return;
  const QFontMetricsF metrics(label->font());
  const QString lines = lines_keeping_paths(text, metrics, width, widest, typed_paths(box));
  // A path line wider than the wrap width keeps the label that wide, or Qt would wrap it again.
  qreal wide = 0;
  for (const QString& line : lines.split(u'\n')) wide = std::max(wide, metrics.horizontalAdvance(line));
  label->setMinimumWidth(static_cast<int>(std::ceil(wide + margins)));
  if (lines != text) box.setText(lines);
}

}  // namespace bx::platform
