// Picture files on hostile ground: a pipe in a picture file's place is refused at once, and a
// link that a stranger put in a shared folder is never followed, for reading as for writing.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include <QImage>

#include "graphics/pictures/bmp_writer.h"
#include "graphics/pictures/gif_writer.h"
#include "graphics/pictures/picture_source.h"
#include "support/deadline.h"
#include "support/planted_files.h"
#include "support/qt_app.h"

namespace bx::graphics {
namespace {

namespace fs = std::filesystem;

QImage small_picture() {
  QImage picture(8, 6, QImage::Format_RGB32);
  picture.fill(Qt::red);
  return picture;
}

// Each use of a picture file: true when it succeeded.
struct PictureUse {
  const char* name;
  std::function<bool(const std::string&)> use;
};

std::vector<PictureUse> picture_uses() {
  return {{"BMP written", [](const std::string& f) { return write_bmp_file(f, small_picture()); }},
          {"GIF written", [](const std::string& f) { return SAVEIMAGEGIF(f, small_picture()); }},
          {"picture read", [](const std::string& f) { return read_picture_file(f).has_value(); }}};
}

TEST(PictureFilesOnHostileGround, APipeInTheirPlaceIsRefusedAtOnce) {
  test::qt_app();
  for (const PictureUse& use : picture_uses()) {
    SCOPED_TRACE(use.name);
    const test::SharedFolder folder(01777);
    const fs::path file = folder / "bild.bmp";
    test::plant_pipe(file);
    const test::Deadline deadline(std::string("a pipe as a picture file: ") + use.name);
    EXPECT_FALSE(use.use(file.string()));
    EXPECT_TRUE(fs::is_fifo(file));
  }
}

// The victim is a picture itself, so that a read through the link would succeed.
TEST(PictureFilesOnHostileGround, AStrangersLinkIsNotFollowed) {
  test::qt_app();
  if (!test::can_plant_for_stranger()) GTEST_SKIP() << test::kStrangerNeedsRoot;
  const std::string picture = encode_bmp(small_picture());
  for (const PictureUse& use : picture_uses())
    for (const mode_t mode : test::kSharedModes)
      for (const test::StrangerLink kind : test::kStrangerLinks) {
        SCOPED_TRACE(std::string(use.name) + ", " + test::planted_case(mode, kind));
        const test::SharedFolder folder(mode);
        const test::Victim victim(picture);
        const fs::path file = folder / "bild.bmp";
        ASSERT_TRUE(test::plant_stranger_link(file, kind, victim));
        EXPECT_FALSE(use.use(file.string()));
        EXPECT_TRUE(test::untouched(victim));
        EXPECT_TRUE(fs::is_symlink(file));
      }
}

// The same link of the caller's own is followed: the rule refuses strangers, not links.
TEST(PictureFilesOnHostileGround, TheCallersOwnLinkIsFollowed) {
  test::qt_app();
  const test::Victim picture(encode_bmp(small_picture()));
  const test::SharedFolder folder(01777);
  const fs::path file = folder / "bild.bmp";
  fs::create_symlink(picture.path(), file);
  const auto read = read_picture_file(file.string());
  ASSERT_TRUE(read.has_value());
  EXPECT_EQ(read->size(), small_picture().size());
}

}  // namespace
}  // namespace bx::graphics
