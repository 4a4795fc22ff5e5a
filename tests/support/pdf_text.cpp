/*
 * Runs the poppler command line tools on a PDF file and turns their output into text, fields,
 * picture records or page images. Each function starts its own process and waits for it with a
 * time limit; a tool that cannot be started or runs too long gives an empty result.
 */
#include "support/pdf_text.h"

#include <QDir>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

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
  // The colon keeps a field from matching a longer name: "Page" finds neither "Pages:" nor "Page
  // size:".
  const QString prefix = QString::fromStdString(field) + QLatin1Char(':');
  for (const QString& line : QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n')))
    if (line.startsWith(prefix)) return line.mid(prefix.size()).trimmed().toStdString();
  return {};
}

std::vector<PdfImage> pdf_images(const std::string& pdf) {
  QProcess p;
  p.start(QStringLiteral("pdfimages"), {QStringLiteral("-list"), QString::fromStdString(pdf)});
  if (!p.waitForFinished(20000) || p.exitCode() != 0) return {};
  // "page num type width height color comp bpc enc ...", a line of dashes, then one line each.
  std::vector<PdfImage> images;
  const QStringList lines = QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  // Starts at 2 to pass the heading and the dashes.
  for (qsizetype i = 2; i < lines.size(); ++i) {
    // Columns are split at runs of spaces, so a row "1 0 image 640 480 rgb 3 8 jpeg" gives page 1,
    // width 640, height 480 and encoding "jpeg".
    const QStringList f = lines[i].split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (f.size() < 9 || f[2] != QStringLiteral("image")) continue;  // soft masks and stencils aside
    images.push_back({f[0].toInt(), f[3].toInt(), f[4].toInt(), f[8].toStdString()});
  }
  return images;
}

std::vector<QImage> pdf_pages(const std::string& pdf, int dpi) {
  QTemporaryDir dir;
  if (!dir.isValid()) return {};
  QProcess p;
  p.start(QStringLiteral("pdftoppm"),
          {QStringLiteral("-r"), QString::number(dpi), QString::fromStdString(pdf), dir.filePath(QStringLiteral("p"))});
  if (!p.waitForFinished(60000) || p.exitCode() != 0) return {};
  // pdftoppm numbers the pages with as many digits as the last one needs, so names sort in order.
  std::vector<QImage> pages;
  // Each QImage is loaded into memory here, so the pages outlast the temporary folder, which goes
  // when the function returns.
  for (const QString& name : QDir(dir.path()).entryList({QStringLiteral("p-*.ppm")}, QDir::Files, QDir::Name))
    pages.emplace_back(dir.filePath(name));
  return pages;
}

}  // namespace bx::test
