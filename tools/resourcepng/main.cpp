// Saves the pictures that the program names as resources, each drawn by the program's own code,
// as PNG files below the data folder, where the build takes them into the program's resources:
//   resourcepng <repository>/data

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <cstdio>

#include "library/controls/gcurhand.h"
#include "mask/koordmaske/dtakoordmaske_ui.h"
#include "shell/message/pictures.h"
#include "shell/title/icon.h"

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
  QApplication app(argc, argv);
  const QString data = QString::fromLocal8Bit(argv[1]);
  const bool ok = save(data, QStringLiteral("bitmaps/bmpfehler.png"), bx::shell::BMPFEHLER().toImage()) &&
                  save(data, QStringLiteral("bitmaps/bmperfolg.png"), bx::shell::BMPERFOLG().toImage()) &&
                  save(data, QStringLiteral("bitmaps/bmphinweis.png"), bx::shell::BMPHINWEIS().toImage()) &&
                  save(data, QStringLiteral("bitmaps/bmporvelin.png"), bx::mask::BMPORVELIN().image()) &&
                  save(data, QStringLiteral("icons/icoapp_ui.png"), bx::shell::ICOAPP_UI().pixmap(32, 32).toImage()) &&
                  save(data, QStringLiteral("cursors/curhand.png"), bx::library::GCURHAND().cursor().pixmap().toImage());
  return ok ? 0 : 1;
}
