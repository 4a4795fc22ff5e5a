// The one rule for every flush of the program: a file system that cannot flush at all is taken as
// it is, any other failed flush fails what relies on it.

#include "platform/sys/flush.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/sys/atomic_file.h"
#include "platform/sys/error_text.h"
#include "platform/text/cp1252.h"
#include "support/paths.h"

namespace bx::platform {
namespace {

namespace fs = std::filesystem;
using namespace literals;

std::string contents(const fs::path& file) {
  std::string bytes;
  read_file(file, bytes);
  return bytes;
}

// A disk whose every flush fails with `error` (none where 0): an atomic write, and the flush of
// a folder, succeed where the file system cannot flush (EINVAL, EOPNOTSUPP, which is ENOTSUP)
// and fail, naming the file and a German reason, on a disk's error, a full disk or anything
// else; a failed write leaves the old file and no temporary file. Such a write once failed on a
// file system that cannot flush, and EOPNOTSUPP had no text ("Systemfehler 95").
TEST(Flush, AFileSystemThatCannotFlushIsTakenAsItIsAndEveryOtherFailureFails) {
  const struct {
    int error;
    bool fails;
  } cases[] = {{0, false}, {EINVAL, false}, {EOPNOTSUPP, false}, {EIO, true}, {ENOSPC, true}, {EROFS, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.error == 0 ? std::string("no error") : error_text(c.error));
    if (c.error != 0) {
      EXPECT_FALSE(error_text(c.error).starts_with("Systemfehler")) << "a failure without a text";
    }
    const test::TempDir dir;
    const fs::path file = dir.path() / "liste.txt";
    std::ofstream(file) << "alt";
    int flushes = 0;
    const FlushStandIn disk([&](int) {
      ++flushes;
      errno = c.error;
      return c.error == 0 ? 0 : -1;
    });
    const WriteStatus written = write_file_atomically(file, "neu");
    EXPECT_EQ(flushes, 1) << "the write was not flushed, or not once";
    std::string error;
    const auto folder = open_folder(dir.path(), error);
    ASSERT_TRUE(folder) << error;
    EXPECT_EQ(flush_to_disk(*folder), c.fails ? c.error : 0);
    if (!c.fails) {
      EXPECT_TRUE(written) << written.error();
      EXPECT_EQ(contents(file), "neu");
      continue;
    }
    ASSERT_FALSE(written);
    EXPECT_EQ(written.error(), file.string() + std::string(" kann nicht auf den Datenträger geschrieben werden: "_cp) +
                                   error_text(c.error));
    EXPECT_EQ(contents(file), "alt");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator{}), 1)
        << "a temporary file was left";
  }
}

// Without a disk of the test's, the system's fsync flushes.
TEST(Flush, TheSystemsFlushGoesThrough) {
  const test::TempDir dir;
  std::string error;
  const auto folder = open_folder(dir.path(), error);
  ASSERT_TRUE(folder) << error;
  EXPECT_EQ(flush_to_disk(*folder), 0);
  EXPECT_EQ(flush_to_disk(-1), EBADF);
}

}  // namespace
}  // namespace bx::platform
