#include "library/statusbar/message_field.h"

#include <QEvent>
#include <QFontMetrics>
#include <QRegularExpression>
#include <QSizePolicy>
#include <QStringList>
#include <QTextDocument>
#include <algorithm>
#include <vector>

namespace bx::library {

namespace {

// A path in the text and how many of its leading parts, counted between the "/", are left out.
struct PathRun {
  qsizetype start = 0;
  QString whole;
  QStringList parts;
  qsizetype dropped = 0;
  qsizetype most = 0;  // the part of the file's name: the last part that is not empty

  // "…/" stands for the folders left out; with all of them out only the file's name is left.
  QString shown() const {
    if (dropped == 0) return whole;
    const QString rest = parts.mid(dropped).join(u'/');
    return dropped == most ? rest : QStringLiteral("\u2026/") + rest;
  }
  // Leaves out leading parts until the path is shorter; false when it cannot be.
  bool shorten() {
    if (dropped >= most) return false;
    const qsizetype before = shown().size();
    do ++dropped;
    while (dropped < most && shown().size() >= before);
    return true;
  }
};

// The words of a text: runs without blanks.
const QRegularExpression& words() {
  static const QRegularExpression word(QStringLiteral("\\S+"));
  return word;
}

// Whether a word (without the punctuation after it) is a path: it holds a "/" and is absolute
// ("/", "~/", "./", "../"), has two "/" or more, or ends in a file's name with an extension
// ("UserData/blattix.ini"). "km/h", "und/oder" and "Ein-/Ausgabefehler" are none.
bool is_path(const QString& word) {
  static const QRegularExpression file_name(QStringLiteral("/[^/]*[^/.]\\.[^/.]+$"));
  if (!word.contains(u'/')) return false;
  return word.startsWith(u'/') || word.startsWith(QStringLiteral("~/")) || word.startsWith(QStringLiteral("./")) ||
         word.startsWith(QStringLiteral("../")) || word.count(u'/') >= 2 || file_name.match(word).hasMatch();
}

// The paths in the text. A path ends before the ":", "," or ";" that follows it; a word with a
// "/" right after a path, one blank between, continues it ("/home/anna/Meine Karten/a.ini").
std::vector<PathRun> paths_in(const QString& text) {
  static const QRegularExpression trailing(QStringLiteral("[:,;]+$"));
  std::vector<PathRun> paths;
  bool open = false;  // the last word was a path that ends with it, without punctuation after it
  for (auto it = words().globalMatch(text); it.hasNext();) {
    const QRegularExpressionMatch m = it.next();
    QString w = m.captured();
    const qsizetype punctuation = trailing.match(w).capturedLength();
    w.chop(punctuation);
    const bool continues = open && w.contains(u'/') && !w.startsWith(u'/') &&
                           paths.back().start + paths.back().whole.size() + 1 == m.capturedStart();
    if (continues) {
      paths.back().whole += u' ' + w;
    } else if (is_path(w)) {
      PathRun p;
      p.start = m.capturedStart();
      p.whole = w;
      paths.push_back(std::move(p));
    } else {
      open = false;
      continue;
    }
    open = punctuation == 0;
  }
  for (PathRun& p : paths) {
    p.parts = p.whole.split(u'/');
    for (qsizetype i = 0; i < p.parts.size(); ++i)
      if (!p.parts[i].isEmpty()) p.most = i;
  }
  return paths;
}

QString with_paths(const QString& text, const std::vector<PathRun>& paths) {
  QString out;
  qsizetype at = 0;
  for (const PathRun& p : paths) {
    out += text.mid(at, p.start - at) + p.shown();
    at = p.start + p.whole.size();
  }
  return out + text.mid(at);
}

}  // namespace

QString fit_message(const QString& text, const QFontMetrics& metrics, int width) {
  const auto fits = [&](const QString& line) { return metrics.horizontalAdvance(line) <= width; };
  if (fits(text)) return text;
  std::vector<PathRun> paths = paths_in(text);
  QString named = text;
  for (;;) {
    // The longest path that can lose a folder loses its first.
    PathRun* longest = nullptr;
    for (PathRun& p : paths)
      if (p.dropped < p.most && (longest == nullptr || p.shown().size() > longest->shown().size())) longest = &p;
    if (longest == nullptr || !longest->shorten()) break;
    named = with_paths(text, paths);
    if (fits(named)) return named;
  }
  // The words before the first path give way from their end ("Einstellung nicht … blattix.ini"),
  // so that the file's name and the reason after it stay whole.
  if (!paths.empty() && paths.front().start > 0) {
    const QString lead = named.left(paths.front().start);
    const QString rest = named.mid(paths.front().start);
    std::vector<qsizetype> starts;
    for (auto it = words().globalMatch(lead); it.hasNext();) starts.push_back(it.next().capturedStart());
    for (auto it = starts.rbegin(); it != starts.rend(); ++it) {
      const QString line = lead.left(*it) + QStringLiteral("\u2026 ") + rest;
      if (fits(line)) return line;
    }
  }
  // Not even the file's name and the reason fit: the end gives way, so that what happened and to
  // which file stay in view, with as much of the reason as fits.
  return metrics.elidedText(named, Qt::ElideRight, width);
}

MessageField::MessageField(QWidget* parent) : QLabel(parent) {
  setObjectName(QStringLiteral("SB_MESSAGE"));
  setTextFormat(Qt::PlainText);
  // The field takes the width the status bar leaves it; its text never widens the window.
  setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
}

void MessageField::set_message(const QString& text) {
  message_ = text;
  fit();
}

void MessageField::resizeEvent(QResizeEvent* event) {
  QLabel::resizeEvent(event);
  fit();
}

void MessageField::changeEvent(QEvent* event) {
  QLabel::changeEvent(event);
  if (event->type() == QEvent::FontChange) fit();
}

void MessageField::fit() {
  const QString shown = fit_message(message_, fontMetrics(), std::max(0, contentsRect().width() - 2 * margin()));
  setText(shown);
  // A tip of plain text, also where the text looks like markup (a file name with "<" in it).
  const QString tip = Qt::mightBeRichText(message_) ? Qt::convertFromPlainText(message_, Qt::WhiteSpaceNoWrap) : message_;
  setToolTip(shown == message_ ? QString() : tip);
}

}  // namespace bx::library
