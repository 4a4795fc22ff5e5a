#include "support/pdf_text.h"

#include <QProcess>
#include <QString>
#include <QStringList>

namespace bx::test {

std::string pdf_text(const std::string& pdf) {
  QProcess p;
  p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), QString::fromStdString(pdf), QStringLiteral("-")});
  if (!p.waitForFinished(20000)) return {};
  return p.readAllStandardOutput().toStdString();
}

std::string pdf_info(const std::string& pdf, const std::string& field) {
  QProcess p;
  p.start(QStringLiteral("pdfinfo"), {QString::fromStdString(pdf)});
  if (!p.waitForFinished(20000)) return {};
  const QString prefix = QString::fromStdString(field) + QLatin1Char(':');
  for (const QString& line : QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n')))
    if (line.startsWith(prefix)) return line.mid(prefix.size()).trimmed().toStdString();
  return {};
}

}  // namespace bx::test
