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

}  // namespace bx::test
