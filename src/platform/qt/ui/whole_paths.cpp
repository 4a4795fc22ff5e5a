#include "platform/qt/ui/whole_paths.h"

#include <QFontMetricsF>
#include <QLabel>
#include <QMessageBox>
#include <QScreen>
#include <QStringList>
#include <QTextDocument>
#include <algorithm>
#include <cmath>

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

template <class String>
std::vector<String> joined_paths(const std::vector<String>& words, const String& blank) {
  std::vector<String> out;
  bool in_path = false;
  for (const String& word : words) {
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

}  // namespace

bool begins_path(std::string_view word) { return path_begins(word, byte_unit); }
bool begins_path(QStringView word) { return path_begins(word, qt_unit); }

std::vector<std::string> words_keeping_paths(const std::vector<std::string>& words) {
  return joined_paths(words, std::string(" "));
}

std::vector<QString> words_keeping_paths(const std::vector<QString>& words) {
  return joined_paths(words, QStringLiteral(" "));
}

QString lines_keeping_paths(const QString& text, const QFontMetricsF& metrics, qreal width, qreal widest) {
  QStringList lines;
  for (const QString& paragraph : text.split(u'\n')) {
    const QStringList split = paragraph.split(u' ', Qt::SkipEmptyParts);
    QString line;
    for (QString word : words_keeping_paths(std::vector<QString>(split.begin(), split.end()))) {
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
  const QString lines = lines_keeping_paths(text, metrics, width, widest);
  // A path line wider than the wrap width keeps the label that wide, or Qt would wrap it again.
  qreal wide = 0;
  for (const QString& line : lines.split(u'\n')) wide = std::max(wide, metrics.horizontalAdvance(line));
  label->setMinimumWidth(static_cast<int>(std::ceil(wide + margins)));
  if (lines != text) box.setText(lines);
}

}  // namespace bx::platform
