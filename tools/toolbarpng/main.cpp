// Saves the tool-bar picture strip of the main window as a PNG file (16 colours):
//   toolbarpng <repository>/data/bitmaps/toolbar.png

#include <QGuiApplication>
#include <QImage>
#include <cstdio>

#include "shell/menu/toolbar_strip.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: toolbarpng <file.png>\n");
    return 2;
  }
  QGuiApplication app(argc, argv);
  const QImage strip = bx::shell::draw_toolbar_strip().convertToFormat(QImage::Format_Indexed8);
  if (!strip.save(QString::fromLocal8Bit(argv[1]), "PNG")) {
    std::fprintf(stderr, "toolbarpng: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
