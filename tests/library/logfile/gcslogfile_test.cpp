#include "library/logfile/gcslogfile.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <cerrno>
#include <csignal>
#include <filesystem>

#include "platform/sys/atomic_file.h"
#include "platform/sys/flush.h"
#include "support/deadline.h"
#include "support/paths.h"
#include "support/planted_files.h"

namespace bx::library {
namespace {

std::string contents(const std::filesystem::path& file) {
  std::string bytes;
  platform::read_file(file, bytes);
  return bytes;
}

// 1 March 2024, 14:05:09.
std::tm fixed_moment() {
  std::tm tm{};
  tm.tm_year = 124;
  tm.tm_mon = 2;
  tm.tm_mday = 1;
  tm.tm_hour = 14;
  tm.tm_min = 5;
  tm.tm_sec = 9;
  return tm;
}

// Lets files of this process grow only to `bytes` while it lives: writes past that fail.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &old_);
    old_handler_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit lim = old_;
    lim.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &lim);
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &old_);
    std::signal(SIGXFSZ, old_handler_);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  rlimit old_{};
  void (*old_handler_)(int) = nullptr;
};

class LogFileTest : public ::testing::Test {
 protected:
  std::string file(const char* name = "run.log") const { return (dir_.path() / name).string(); }
  test::TempDir dir_;
};

TEST_F(LogFileTest, EntriesAreAppendedInTheEntryFormat) {
  struct Case {
    bool crlf, date, time;
    std::string expected;
  };
  const Case cases[] = {
      {true, false, false, "abc\r\n"},
      {false, false, false, "abc"},
      {true, true, false, "20240301 abc\r\n"},
      {true, false, true, "14:05:09 abc\r\n"},
      {true, true, true, "20240301 14:05:09 abc\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    const std::string name = file();
    std::filesystem::remove(name);
    GCSLOGFILE log(name, c.crlf, c.date, c.time);
    log.set_stamp_source(fixed_moment);
    ASSERT_TRUE(log.ISOPEN());
    EXPECT_TRUE(log.WRITE("abc"));
    EXPECT_TRUE(log.CLOSE());
    EXPECT_EQ(contents(name), c.expected);
  }
}

TEST_F(LogFileTest, AppendKeepsTheFileAndNoAppendEmptiesIt) {
  ASSERT_TRUE(platform::write_file_atomically(file(), "old\r\n"));
  {
    GCSLOGFILE log(file());
    log.WRITE("new");
    log.CLOSE();
  }
  EXPECT_EQ(contents(file()), "old\r\nnew\r\n");
  GCSLOGFILE fresh(file(), true, false, false, /*lAppend=*/false);
  EXPECT_EQ(fresh.SIZE(), 0);
  fresh.WRITE("x");
  fresh.CLOSE();
  EXPECT_EQ(contents(file()), "x\r\n");
}

TEST_F(LogFileTest, WithoutLineEndsEntriesRunTogetherAndAnEmptyEntryWritesNothing) {
  GCSLOGFILE log(file(), false);
  EXPECT_TRUE(log.WRITE("a"));
  EXPECT_TRUE(log.WRITE(""));
  EXPECT_TRUE(log.WRITE("b"));
  EXPECT_EQ(log.SIZE(), 2);
  log.CLOSE();
  EXPECT_EQ(contents(file()), "ab");
}

TEST_F(LogFileTest, WriteLineTakesNoStamps) {
  GCSLOGFILE log(file(), false, true, true);
  log.set_stamp_source(fixed_moment);
  EXPECT_TRUE(log.WRITELINE("plain"));
  log.CLOSE();
  EXPECT_EQ(contents(file()), "plain\r\n");
}

TEST_F(LogFileTest, ReadsBackLineByLine) {
  GCSLOGFILE log(file(), true, false, false, true, /*nLineLength=*/4);
  log.WRITE("one");
  log.WRITELINE("second");
  log.WRITE("four");
  log.WRITE("");
  EXPECT_EQ(log.LINECOUNT(), 0);  // right after a write the position is at the end
  log.GOTOP();
  EXPECT_EQ(log.LINECOUNT(), 4);
  EXPECT_TRUE(log.EOF_());
  log.GOTOP();
  EXPECT_FALSE(log.EOF_());
  EXPECT_EQ(log.READLINE(), "one");
  EXPECT_EQ(log.READLINE(), "seco");  // cut at the line length, the rest follows
  EXPECT_EQ(log.READLINE(), "nd");
  EXPECT_EQ(log.READLINE(), "four");  // exactly the line length: no empty rest follows
  EXPECT_EQ(log.READLINE(), "");
  EXPECT_TRUE(log.EOF_());
}

TEST_F(LogFileTest, PositioningAndSize) {
  const std::string name = file();
  errno = EACCES;  // an error of an earlier operation stays visible after a successful open
  GCSLOGFILE log(name);
  ASSERT_TRUE(log.ISOPEN());
  EXPECT_EQ(log.LASTERROR(), static_cast<std::uint32_t>(EACCES));
  EXPECT_EQ(log.SIZE(), 0);
  log.WRITE("abc");
  EXPECT_EQ(log.SIZE(), 5);
  EXPECT_TRUE(log.SEEK(0, 0));
  EXPECT_TRUE(log.SEEK(2));       // from the current position
  EXPECT_EQ(log.READLINE(), "c");
  EXPECT_FALSE(log.SEEK(0, 2));   // at the end
  log.GOTOP();
  log.GOBOTTOM();
  EXPECT_TRUE(log.EOF_());
}

TEST_F(LogFileTest, AFileThatCannotBeOpenedIsReported) {
  GCSLOGFILE log((dir_.path() / "missing" / "x.log").string());
  EXPECT_FALSE(log.ISOPEN());
  EXPECT_EQ(log.LASTERROR(), static_cast<std::uint32_t>(ENOENT));
  EXPECT_FALSE(log.WRITE("kept"));
  EXPECT_EQ(log.BUFFER(), "kept\r\n");
  EXPECT_TRUE(log.CLOSE());  // nothing open, nothing to do
}

TEST_F(LogFileTest, AFailedWriteLeavesNoPartOfItsEntryAndGoesOutWithTheNext) {
  GCSLOGFILE log(file());
  ASSERT_TRUE(log.WRITE("first"));
  {
    FileSizeLimit limit(10);  // "first\r\n" is 7 bytes: the next entry fits only in part
    EXPECT_FALSE(log.WRITE("second"));
    EXPECT_EQ(log.LASTERROR(), static_cast<std::uint32_t>(EFBIG));
  }
  EXPECT_EQ(log.BUFFER(), "second\r\n");
  EXPECT_EQ(contents(file()), "first\r\n");
  EXPECT_TRUE(log.WRITE("third"));
  EXPECT_EQ(log.BUFFER(), "");
  EXPECT_TRUE(log.CLOSE());
  EXPECT_EQ(contents(file()), "first\r\nsecond\r\nthird\r\n");
}

TEST_F(LogFileTest, CloseWritesPendingTextOnce) {
  GCSLOGFILE log(file(), true, false, true);
  log.set_stamp_source(fixed_moment);
  {
    FileSizeLimit limit(0);
    EXPECT_FALSE(log.WRITE("late"));
  }
  EXPECT_TRUE(log.CLOSE());
  EXPECT_FALSE(log.ISOPEN());
  EXPECT_EQ(contents(file()), "14:05:09 late\r\n");
}

TEST_F(LogFileTest, CloseThatCannotWritePendingTextKeepsItAndTheFile) {
  GCSLOGFILE log(file());
  FileSizeLimit limit(0);
  EXPECT_FALSE(log.WRITE("late"));
  EXPECT_FALSE(log.CLOSE());
  EXPECT_TRUE(log.ISOPEN());
  EXPECT_EQ(log.BUFFER(), "late\r\n");
}

// A log whose flush to disk fails when it is closed is closed, and CLOSE says that its last lines
// may be lost (LASTERROR the flush's error); on a file system that cannot flush at all it closes
// as on any other. CLOSE once reported success whatever the flush answered.
TEST_F(LogFileTest, CloseReportsAFailedFlush) {
  const struct {
    int error;
    bool closes_well;
  } cases[] = {{EINVAL, true}, {EOPNOTSUPP, true}, {EIO, false}, {ENOSPC, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.error);
    GCSLOGFILE log(file(), true, false, false, false);
    EXPECT_TRUE(log.WRITE("Eintrag"));
    const platform::FlushStandIn disk([&c](int) {
      errno = c.error;
      return -1;
    });
    EXPECT_EQ(log.CLOSE(), c.closes_well);
    EXPECT_FALSE(log.ISOPEN());
    if (!c.closes_well) {
      EXPECT_EQ(log.LASTERROR(), static_cast<std::uint32_t>(c.error));
    }
    EXPECT_EQ(contents(file()), "Eintrag\r\n");
  }
}

}  // namespace
}  // namespace bx::library

namespace bx::library {
namespace {

// A pipe in the log file's place is refused at once, whether the log appends or starts anew.
TEST_F(LogFileTest, APipeInItsPlaceIsRefusedAtOnce) {
  const std::filesystem::path pipe = file("pipe.log");
  test::plant_pipe(pipe);
  for (const bool append : {true, false}) {
    SCOPED_TRACE(append ? "append" : "anew");
    const test::Deadline deadline("a log file that is a pipe");
    GCSLOGFILE log(pipe.string(), true, false, false, append);
    EXPECT_FALSE(log.ISOPEN());
    EXPECT_EQ(log.LASTERROR(), static_cast<std::uint32_t>(EINVAL));
    EXPECT_FALSE(log.WRITE("nie"));
  }
  EXPECT_TRUE(std::filesystem::is_fifo(pipe));
}

// A stranger's link in a shared folder is not followed: the file it points to is neither
// emptied nor written, and where it dangles no file is made.
TEST_F(LogFileTest, AStrangersLinkInASharedFolderIsNotFollowed) {
  if (!test::can_plant_for_stranger()) GTEST_SKIP() << test::kStrangerNeedsRoot;
  for (const mode_t mode : test::kSharedModes)
    for (const test::StrangerLink kind : test::kStrangerLinks)
      for (const bool append : {true, false}) {
        SCOPED_TRACE(test::planted_case(mode, kind) + (append ? ", append" : ", anew"));
        const test::SharedFolder folder(mode);
        const test::Victim victim;
        const std::filesystem::path at = folder / "run.log";
        ASSERT_TRUE(test::plant_stranger_link(at, kind, victim));
        GCSLOGFILE log(at.string(), true, false, false, append);
        EXPECT_FALSE(log.ISOPEN());
        EXPECT_FALSE(log.WRITE("fremd"));
        EXPECT_TRUE(log.CLOSE());
        EXPECT_TRUE(test::untouched(victim));
      }
}

}  // namespace
}  // namespace bx::library
