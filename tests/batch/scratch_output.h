#pragma once
// An output file in a scratch folder for tests of the batch computations: what was written so far
// is taken by committing the file, reading it back and starting it anew.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "batch/output/output_file.h"
#include "platform/sys/atomic_file.h"
#include "support/paths.h"

namespace bx::test {

class ScratchOutput {
 public:
  explicit ScratchOutput(const std::string& name) : path_(dir_.path() / name) {}

  // Creates the file; false when that fails.
  bool create() { return out_.create(path_); }
  batch::OutputFile& out() { return out_; }
  // The bytes written since the file was created or last taken.
  std::string take() {
    EXPECT_TRUE(out_.commit());
    std::string bytes;
    EXPECT_TRUE(platform::read_file(path_, bytes));
    EXPECT_TRUE(out_.create(path_));
    return bytes;
  }

 private:
  TempDir dir_;
  std::filesystem::path path_;
  batch::OutputFile out_;
};

}  // namespace bx::test
