#include "library/controls/multilineeditw.h"

#include <QTextBlock>
#include <QTextDocument>
#include <array>
#include <vector>

#include "platform/qt/qtext.h"

namespace bx::library {

namespace {

// The line ends the control keeps, by the number that a line records for the end in front of it.
// A line that the user starts with the Return key records none (-1): it gets CR LF, the line end
// of a Windows edit. Qt breaks lines at each of these, CR LF counting as one.
constexpr std::array<char16_t, 6> kSingleBreaks = {u'\n', u'\r', u'\u2029', u'\uFDD0', u'\uFDD1', 0};
constexpr int kCrLf = -1;

QString line_end_text(int recorded) {
  if (recorded >= 0 && recorded < static_cast<int>(kSingleBreaks.size()) - 1)
    return QString(QChar(kSingleBreaks[static_cast<std::size_t>(recorded)]));
  return QStringLiteral("\r\n");
}

// The line ends of text in their order, as the numbers the lines record.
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

MULTILINEEDITW::MULTILINEEDITW(QWidget* owner, int nId, QPoint position, QSize size, std::string_view cCaption)
    : QPlainTextEdit(owner), id_(nId) {
  setGeometry(QRect(position, size));
  set_text(platform::to_qstring(cCaption));
}

void MULTILINEEDITW::set_text(const QString& text) {
  setPlainText(text);
  // Each line after the first records the line end in front of it, so that the text comes back
  // with the line ends it was given.
  QTextBlock line = document()->firstBlock().next();
  for (const int end : line_ends(text)) {
    if (!line.isValid()) break;
    line.setUserState(end);
    line = line.next();
  }
}

const std::string& MULTILINEEDITW::set_text_w(const std::string& value) {
  set_text(from_utf16le_bytes(value));
  return value;
}

std::string MULTILINEEDITW::get_text_w() const {
  // A line's raw text keeps every character as stored (the plain text would turn no-break spaces
  // into blanks).
  QString text;
  for (QTextBlock line = document()->firstBlock(); line.isValid(); line = line.next()) {
    if (line != document()->firstBlock()) text += line_end_text(line.userState());
    text += line.text();
  }
  return utf16le_bytes(text);
}

}  // namespace bx::library
