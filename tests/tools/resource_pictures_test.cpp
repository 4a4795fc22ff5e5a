// The program's resources: every picture that the program names is built in under its name, and
// each is the drawing that tools/resourcepng saves. The program itself takes them from the
// resources only.

#include <gtest/gtest.h>

#include <QImage>

#include "drawings.h"
#include "graphics/pictures/picture_source.h"
#include "library/controls/gcurhand.h"
#include "mask/koordmaske/dtakoordmaske_ui.h"
#include "shell/message/pictures.h"
#include "shell/title/icon.h"
#include "support/qt_app.h"
#include "toolbar_strip.h"

namespace bx {
namespace {

QImage rgba(const QImage& image) { return image.convertToFormat(QImage::Format_ARGB32); }

TEST(ProgramResources, EachNamedPictureIsTheSavedDrawing) {
  test::qt_app();
  struct Case {
    const char* kind;
    const char* name;
    QImage drawn;
  };
  const Case cases[] = {
      {"bitmaps", "bmpFehler", resourcepng::draw_bmpfehler()},
      {"bitmaps", "bmpErfolg", resourcepng::draw_bmperfolg()},
      {"bitmaps", "bmpHinweis", resourcepng::draw_bmphinweis()},
      {"bitmaps", "bmpOrvelin", resourcepng::draw_bmporvelin()},
      {"bitmaps", "ID_TOOLBAR", resourcepng::draw_toolbar_strip()},
      {"icons", "ICOAPP_UI", resourcepng::draw_icoapp_ui()},
      {"cursors", "CURHAND", resourcepng::draw_curhand()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QString path = graphics::resource_path(c.kind, c.name);
    ASSERT_FALSE(path.isEmpty()) << "the program has no resource of this name";
    const QImage shipped(path);
    ASSERT_FALSE(shipped.isNull());
    EXPECT_EQ(rgba(shipped), rgba(c.drawn))
        << "the saved picture differs from the drawing; write the pictures again with tools/resourcepng";
  }
}

TEST(ProgramResources, ToolbarStripHasTwentyThreePicturesInSixteenColours) {
  const QImage drawn = resourcepng::draw_toolbar_strip();
  EXPECT_EQ(drawn.size(), QSize(resourcepng::kToolbarPictures * resourcepng::kToolbarPictureSize, 16));
  EXPECT_EQ(drawn.size(), QSize(368, 16));
  EXPECT_LE(drawn.convertToFormat(QImage::Format_Indexed8).colorCount(), 16);
}

// The program's pictures are its resources, taken by name.
TEST(ProgramResources, TheProgramTakesItsPicturesFromItsResources) {
  test::qt_app();
  const auto resource = [](const char* kind, const char* name) { return rgba(QImage(graphics::resource_path(kind, name))); };
  EXPECT_EQ(rgba(shell::BMPFEHLER().toImage()), resource("bitmaps", "bmpFehler"));
  EXPECT_EQ(rgba(shell::BMPERFOLG().toImage()), resource("bitmaps", "bmpErfolg"));
  EXPECT_EQ(rgba(shell::BMPHINWEIS().toImage()), resource("bitmaps", "bmpHinweis"));
  EXPECT_EQ(rgba(mask::BMPORVELIN().image()), resource("bitmaps", "bmpOrvelin"));
  EXPECT_EQ(rgba(shell::ICOAPP_UI().pixmap(32, 32).toImage()), resource("icons", "ICOAPP_UI"));
  const QCursor hand = library::GCURHAND().cursor();
  EXPECT_EQ(rgba(hand.pixmap().toImage()), resource("cursors", "CURHAND"));
  EXPECT_EQ(hand.hotSpot(), QPoint(12, 1));
}

}  // namespace
}  // namespace bx
