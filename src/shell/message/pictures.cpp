#include "shell/message/pictures.h"

#include <string>

#include "graphics/pictures/picture_source.h"

namespace bx::shell {

namespace {

// A bitmap resource of the program; an empty picture when the program has none of that name.
QPixmap resource_bitmap(const char* name) {
  const auto bitmap = graphics::load_bitmap_resource({std::string(name), {}});
  return bitmap ? QPixmap::fromImage(*bitmap) : QPixmap();
}

}  // namespace

QPixmap BMPFEHLER() { return resource_bitmap("bmpFehler"); }
QPixmap BMPERFOLG() { return resource_bitmap("bmpErfolg"); }
QPixmap BMPHINWEIS() { return resource_bitmap("bmpHinweis"); }

}  // namespace bx::shell
