// The batch run's files on hostile ground: a pipe in the place of the output or the control file
// is refused at once by name, and a link that a stranger put in a shared folder is never
// followed: the file it points to stays as it is, and where it dangles nothing is made.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "batch/control_file/line_reader.h"
#include "batch/editors/editor_files.h"
#include "batch/output/output_file.h"
#include "batch/print/prndatei.h"
#include "platform/sys/door.h"
#include "support/deadline.h"
#include "support/planted_files.h"
#include "support/qt_app.h"

namespace bx::batch {
namespace {

namespace fs = std::filesystem;
using test::Deadline;

// What the batch run does with a file in a given place: each says whether it was refused and, when
// it names the refusal, with which text.
struct FileUse {
  const char* name;
  bool (*refused)(const fs::path& file, std::string& error);
  bool names_refusal;  // whether it says why: an editor's load only tells that it failed
};

bool output_refused(const fs::path& file, std::string& error) {
  OutputFile out;
  if (!out.create(file)) {
    error = out.error();
    return true;
  }
  out.write_line("Ausgabe");
  EXPECT_TRUE(out.commit()) << "created, so it must commit";
  return false;
}

bool control_refused(const fs::path& file, std::string& error) {
  ControlFileReader reader;
  return !reader.open(file, error);
}

bool editor_load_refused(const fs::path& file, std::string& error) {
  error.clear();
  return !load_text_file(file.string()).has_value();
}

constexpr FileUse kUses[] = {
    {"output file", output_refused, true},
    {"control file", control_refused, true},
    {"file loaded into an editor", editor_load_refused, false},
};

TEST(BatchFilesOnHostileGround, APipeInTheirPlaceIsRefusedAtOnceByName) {
  for (const FileUse& use : kUses) {
    SCOPED_TRACE(use.name);
    const test::SharedFolder folder(01777);
    const fs::path file = folder / "datei.txt";
    test::plant_pipe(file);
    std::string error;
    {
      const Deadline deadline(std::string("a pipe as ") + use.name);
      EXPECT_TRUE(use.refused(file, error));
    }
    if (use.names_refusal) {
      EXPECT_EQ(error, platform::no_regular_file(file, S_IFIFO));
    }
    EXPECT_TRUE(fs::is_fifo(file));
  }
}

TEST(BatchFilesOnHostileGround, AStrangersLinkIsNotFollowed) {
  if (!test::can_plant_for_stranger()) GTEST_SKIP() << test::kStrangerNeedsRoot;
  for (const FileUse& use : kUses)
    for (const mode_t mode : test::kSharedModes)
      for (const test::StrangerLink kind : test::kStrangerLinks) {
        SCOPED_TRACE(std::string(use.name) + ", " + test::planted_case(mode, kind));
        const test::SharedFolder folder(mode);
        const test::Victim victim;
        const fs::path file = folder / "datei.txt";
        ASSERT_TRUE(test::plant_stranger_link(file, kind, victim));
        std::string error;
        EXPECT_TRUE(use.refused(file, error));
        EXPECT_TRUE(test::untouched(victim));
        EXPECT_TRUE(fs::is_symlink(file));
      }
}

// The map list's printout reads its file whole when it is made: a pipe reads as an empty file,
// at once.
TEST(BatchFilesOnHostileGround, APrintedFileThatIsAPipeReadsAsNothing) {
  test::qt_app();
  const test::TempDir dir;
  const fs::path file = dir.path() / "blattix.lst";
  test::plant_pipe(file);
  const Deadline deadline("a pipe as the printed file");
  const PRNDATEIFILE printout(file.string(), "Kartenliste", nullptr);
  EXPECT_TRUE(fs::is_fifo(file));
}

}  // namespace
}  // namespace bx::batch
