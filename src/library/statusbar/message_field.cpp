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

// A path in the text (a run without blanks that holds at least two "/") and how many of its
// leading parts, counted between the "/", are left out.
struct PathRun {
  qsizetype start = 0;
  QString whole;
  QStringList parts;
  qsizetype dropped = 0;
  qsizetype most = 0;  // the most that may be left out: the last part that is not empty stays

  QString shown() const {
    return dropped == 0 ? whole : QStringLiteral("\u2026/") + parts.mid(dropped).join(u'/');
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

std::vector<PathRun> paths_in(const QString& text) {
  static const QRegularExpression run(QStringLiteral("\\S+"));
  std::vector<PathRun> paths;
  for (auto it = run.globalMatch(text); it.hasNext();) {
    const QRegularExpressionMatch m = it.next();
    if (m.captured().count(u'/') < 2) continue;
    PathRun p;
    p.start = m.capturedStart();
    p.whole = m.captured();
    p.parts = p.whole.split(u'/');
    for (qsizetype i = 0; i < p.parts.size(); ++i)
      if (!p.parts[i].isEmpty()) p.most = i;
    paths.push_back(std::move(p));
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
  if (metrics.horizontalAdvance(text) <= width) return text;
  std::vector<PathRun> paths = paths_in(text);
  QString fitted = text;
  for (;;) {
    // The longest path that can lose a folder loses its first.
    PathRun* longest = nullptr;
    for (PathRun& p : paths)
      if (p.dropped < p.most && (longest == nullptr || p.shown().size() > longest->shown().size())) longest = &p;
    if (longest == nullptr || !longest->shorten()) break;
    fitted = with_paths(text, paths);
    if (metrics.horizontalAdvance(fitted) <= width) return fitted;
  }
  return metrics.elidedText(fitted, Qt::ElideMiddle, width);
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
