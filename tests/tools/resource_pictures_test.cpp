// The program's resources: every picture that the program names is built in under its name, and
// each is the drawing of the program's own code that tools/resourcepng saves.

#include <gtest/gtest.h>

#include <QImage>

#include "graphics/pictures/picture_source.h"
#include "library/controls/gcurhand.h"
#include "mask/koordmaske/dtakoordmaske_ui.h"
#include "shell/menu/toolbar_strip.h"
#include "shell/message/pictures.h"
#include "shell/title/icon.h"
#include "support/qt_app.h"

namespace bx {
namespace {

// QImage's comparison takes the pixel format into account, and a loaded picture may have another
// format than a drawn one. Bringing both to ARGB32 leaves only size and pixels to differ.
QImage rgba(const QImage& image) { return image.convertToFormat(QImage::Format_ARGB32); }

TEST(ProgramResources, EachNamedPictureIsTheProgramsDrawing) {
  // Must come before the table of cases: several drawings go through QPixmap, which needs a
  // running Qt application object.
  test::qt_app();
  struct Case {
    const char* kind;
    const char* name;
    QImage drawn;
  };
  // The drawings are made afresh here, as the program makes them. The icon is asked for at 32 by
  // 32, so the saved one must have that size too.
  const Case cases[] = {
      {"bitmaps", "bmpFehler", shell::BMPFEHLER().toImage()},
      {"bitmaps", "bmpErfolg", shell::BMPERFOLG().toImage()},
      {"bitmaps", "bmpHinweis", shell::BMPHINWEIS().toImage()},
      {"bitmaps", "bmpOrvelin", mask::BMPORVELIN().image()},
      {"bitmaps", "ID_TOOLBAR", shell::draw_toolbar_strip()},
      {"icons", "ICOAPP_UI", shell::ICOAPP_UI().pixmap(32, 32).toImage()},
      {"cursors", "CURHAND", library::GCURHAND().cursor().pixmap().toImage()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QString path = graphics::resource_path(c.kind, c.name);
    ASSERT_FALSE(path.isEmpty()) << "the program has no resource of this name";
    const QImage shipped(path);
    // A path alone does not prove a usable picture; QImage is null when the file cannot be loaded
    // or decoded.
    ASSERT_FALSE(shipped.isNull());
    EXPECT_EQ(rgba(shipped), rgba(c.drawn)) << "the saved picture differs from the drawing; write the pictures "
                                                "again with tools/resourcepng (the strip with tools/toolbarpng)";
  }
}

}  // namespace
}  // namespace bx
