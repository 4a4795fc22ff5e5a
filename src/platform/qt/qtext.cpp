/*
 * Converts between CP1252 bytes and QString in both directions, with UTF-8 as the intermediate
 * form.
 */
#include "platform/qt/qtext.h"

#include "platform/text/cp1252.h"

namespace bx::platform {

QString to_qstring(std::string_view cp1252) {
  const std::string utf8 = cp1252_to_utf8(cp1252);
  return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

std::string from_qstring(const QString& text) {
  const QByteArray utf8 = text.toUtf8();
  // The view only borrows the buffer of utf8; the explicit size keeps embedded NULs.
  return utf8_to_cp1252(std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())));
}

}  // namespace bx::platform
