#include "library/controls/multilineeditw.h"

#include <QTextDocument>

#include "platform/qt/qtext.h"

namespace bx::library {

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
  setPlainText(platform::to_qstring(cCaption));
}

const std::string& MULTILINEEDITW::set_text_w(const std::string& value) {
  QString text = from_utf16le_bytes(value);
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  setPlainText(text);
  return value;
}

std::string MULTILINEEDITW::get_text_w() const {
  // The raw text keeps every character as stored (toPlainText would turn no-break spaces into
  // blanks); blocks are separated by U+2029.
  QString text = document()->toRawText();
  text.replace(QChar(QChar::ParagraphSeparator), QStringLiteral("\r\n"));
  return utf16le_bytes(text);
}

}  // namespace bx::library
