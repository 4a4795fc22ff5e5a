// Saves the pictures that the program names as resources, each drawn here, as PNG files below
// the data folder, where the build takes them into the program's resources:
//   resourcepng <repository>/data

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <cstdio>

#include "drawings.h"
#include "toolbar_strip.h"

namespace {

bool save(const QString& folder, const QString& file, const QImage& picture) {
  const QString path = folder + QLatin1Char('/') + file;
  if (!QDir().mkpath(QFileInfo(path).path()) || !picture.save(path, "PNG")) {
    std::fprintf(stderr, "resourcepng: cannot write %s\n", qPrintable(path));
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: resourcepng <data folder>\n");
    return 2;
  }
  QGuiApplication app(argc, argv);
  using namespace bx::resourcepng;
  const QString data = QString::fromLocal8Bit(argv[1]);
  // The strip keeps its 16 colours.
  const bool ok =
      save(data, QStringLiteral("bitmaps/toolbar.png"), draw_toolbar_strip().convertToFormat(QImage::Format_Indexed8)) &&
      save(data, QStringLiteral("bitmaps/bmpfehler.png"), draw_bmpfehler()) &&
      save(data, QStringLiteral("bitmaps/bmperfolg.png"), draw_bmperfolg()) &&
      save(data, QStringLiteral("bitmaps/bmphinweis.png"), draw_bmphinweis()) &&
      save(data, QStringLiteral("bitmaps/bmporvelin.png"), draw_bmporvelin()) &&
      save(data, QStringLiteral("icons/icoapp_ui.png"), draw_icoapp_ui()) &&
      save(data, QStringLiteral("cursors/curhand.png"), draw_curhand());
  return ok ? 0 : 1;
}
