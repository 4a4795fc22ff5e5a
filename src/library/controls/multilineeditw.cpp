#include "library/controls/multilineeditw.h"

#include <QTextBlock>
#include <QTextDocument>
#include <algorithm>
#include <array>
#include <vector>

#include "platform/qt/qtext.h"

namespace bx::library {

namespace {

// The line ends the control keeps, by number; -1 is CR LF, the line end of a Windows edit and of
// a line break the user types. Qt breaks lines at each of these, CR LF counting as one.
constexpr std::array<char16_t, 6> kSingleBreaks = {u'\n', u'\r', u'\u2029', u'\uFDD0', u'\uFDD1', 0};
constexpr int kCrLf = -1;

QString line_end_text(int recorded) {
  if (recorded >= 0 && recorded < static_cast<int>(kSingleBreaks.size()) - 1)
    return QString(QChar(kSingleBreaks[static_cast<std::size_t>(recorded)]));
  return QStringLiteral("\r\n");
}

// The line ends of text in their order, as their numbers.
std::vector<int> line_ends(const QString& text) {
  std::vector<int> ends;
  for (qsizetype i = 0; i < text.size(); ++i) {
    const char16_t c = text.at(i).unicode();
    if (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n') {
      ends.push_back(kCrLf);
      ++i;
      continue;
    }
    for (std::size_t k = 0; k + 1 < kSingleBreaks.size(); ++k)
      if (c == kSingleBreaks[k]) ends.push_back(static_cast<int>(k));
  }
  return ends;
}

// The breaks between lines in a stretch of the document's raw text.
std::size_t breaks(QStringView raw) { return static_cast<std::size_t>(raw.count(QChar(QChar::ParagraphSeparator))); }

}  // namespace

std::string utf16le_bytes(const QString& text) {
  std::string out;
  out.reserve(static_cast<std::size_t>(text.size()) * 2);
  for (const QChar c : text) {
    const char16_t u = c.unicode();
    out.push_back(static_cast<char>(u & 0xFF));
    out.push_back(static_cast<char>(u >> 8));
  }
  return out;
}

QString from_utf16le_bytes(std::string_view bytes) {
  QString text;
  text.reserve(static_cast<qsizetype>((bytes.size() + 1) / 2));
  for (std::size_t i = 0; i < bytes.size(); i += 2) {
    const auto lo = static_cast<unsigned char>(bytes[i]);
    const auto hi = i + 1 < bytes.size() ? static_cast<unsigned char>(bytes[i + 1]) : 0u;
    text.append(QChar(static_cast<char16_t>(lo | (hi << 8))));
  }
  return text;
}

MULTILINEEDITW::MULTILINEEDITW(QWidget* owner, int nId, QPoint position, QSize size,
                               std::optional<std::uint32_t> nStyle, std::string_view cCaption)
    : QPlainTextEdit(owner), id_(nId) {
  setGeometry(QRect(position, size));
  if (nStyle) {
    const auto has = [style = *nStyle](std::uint32_t bit) { return (style & bit) != 0; };
    setReadOnly(has(ES_READONLY));
    setLineWrapMode(has(ES_AUTOHSCROLL) || has(WS_HSCROLL) ? NoWrap : WidgetWidth);
    setHorizontalScrollBarPolicy(has(WS_HSCROLL) ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(has(WS_VSCROLL) ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
  }
  QObject::connect(document(), &QTextDocument::contentsChange, this,
                   [this](int from, int removed, int added) { follow_change(from, removed, added); });
  set_text(platform::to_qstring(cCaption));
}

void MULTILINEEDITW::set_text(const QString& text) {
  setPlainText(text);
  ends_ = line_ends(text);
  shown_ = document()->toRawText();
  fit_line_ends();
}

// An edit keeps the line ends of the lines it leaves: those of the breaks it removed go, and a
// break it adds (a typed Return, a pasted line) is CR LF.
void MULTILINEEDITW::follow_change(int from, int removed, int added) {
  const QString now = document()->toRawText();
  const QString before_part = shown_.mid(from, removed);
  const QString now_part = now.mid(from, added);
  if (before_part != now_part) {
    const auto at = static_cast<std::ptrdiff_t>(std::min(breaks(QStringView(shown_).left(from)), ends_.size()));
    const auto gone = static_cast<std::ptrdiff_t>(breaks(before_part));
    ends_.erase(ends_.begin() + at, ends_.begin() + std::min(at + gone, static_cast<std::ptrdiff_t>(ends_.size())));
    ends_.insert(ends_.begin() + at, breaks(now_part), kCrLf);
  }
  shown_ = now;
  fit_line_ends();
}

// One line end per break between two lines, whatever the change left.
void MULTILINEEDITW::fit_line_ends() {
  ends_.resize(static_cast<std::size_t>(std::max(document()->blockCount() - 1, 0)), kCrLf);
}

const std::string& MULTILINEEDITW::_SETTEXTW(const std::string& value) {
  if (has_window_) set_text(from_utf16le_bytes(value));
  return value;
}

MULTILINEEDITW& MULTILINEEDITW::SHOW() {
  if (has_window_) show();
  return *this;
}

MULTILINEEDITW& MULTILINEEDITW::DESTROY() {
  has_window_ = false;
  hide();
  return *this;
}

std::string MULTILINEEDITW::_GETTEXTW() const {
  // A line's raw text keeps every character as stored (the plain text would turn no-break spaces
  // into blanks).
  QString text;
  std::size_t n = 0;
  for (QTextBlock line = document()->firstBlock(); line.isValid(); line = line.next()) {
    if (line != document()->firstBlock()) text += line_end_text(n < ends_.size() ? ends_[n++] : kCrLf);
    text += line.text();
  }
  return utf16le_bytes(text);
}

}  // namespace bx::library
