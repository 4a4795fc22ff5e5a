/*
 * Takes one stat of a file, plus its bytes, as a value that tests can compare.
 */
#include "support/file_state.h"

#include "support/paths.h"

#include <gtest/gtest.h>
#include <sys/stat.h>


namespace bx::test {

FileState file_state(const std::filesystem::path& file) {
  struct stat st {};
  EXPECT_EQ(::stat(file.c_str(), &st), 0) << file;
  // The mask drops the file type: 0100644 becomes 0644.
  return {st.st_ino, st.st_uid, st.st_mode & 07777, file_bytes(file)};
}

}  // namespace bx::test
