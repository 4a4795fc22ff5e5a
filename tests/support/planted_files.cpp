/*
 * Builds the shared folders, pipes and foreign links that file access tests run into, and the
 * victim file that shows whether a link was followed. A test plants a link to the victim or to the
 * missing name beside it, lets the program act, then asks untouched().
 */
#include "support/planted_files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <system_error>

namespace bx::test {

SharedFolder::SharedFolder(mode_t mode) : path_(scratch_.path() / "shared") {
  EXPECT_EQ(::mkdir(path_.c_str(), 0700), 0) << path_;
  // The umask would take the group's or others' write bit from mkdir's mode, so the mode is set
  // afterwards.
  EXPECT_EQ(::chmod(path_.c_str(), mode), 0) << path_;
}

Victim::Victim() : Victim("the victim's own bytes\n") {}

Victim::Victim(const std::string& bytes) : path_(dir_.path() / "victim") {
  EXPECT_EQ(::chmod(dir_.path().c_str(), 0700), 0);
  std::ofstream(path_, std::ios::binary) << bytes;
  EXPECT_EQ(::chmod(path_.c_str(), 0600), 0);
  // Recorded last, after the chmod, because the mode is part of the state compared later.
  state_ = file_state(path_);
}

void plant_pipe(const std::filesystem::path& at) { EXPECT_EQ(::mkfifo(at.c_str(), 0666), 0) << at; }

bool can_plant_for_stranger() { return ::geteuid() == 0; }

bool plant_stranger_link(const std::filesystem::path& at, const std::filesystem::path& target) {
  // Without root this returns false with no test failure, leaving the caller free to skip.
  if (!can_plant_for_stranger()) return false;
  if (::symlink(target.c_str(), at.c_str()) != 0) {
    ADD_FAILURE() << "symlink " << at;
    return false;
  }
  if (::lchown(at.c_str(), kStranger, kStranger) != 0) {
    ADD_FAILURE() << "lchown " << at;
    return false;
  }
  return true;
}

bool plant_stranger_link(const std::filesystem::path& at, StrangerLink kind, const Victim& victim) {
  return plant_stranger_link(at, kind == StrangerLink::Live ? victim.path() : victim.missing());
}

std::string planted_case(mode_t folder_mode, StrangerLink kind) {
  char mode[8];
  // Mode 01777 gives "1777".
  std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(folder_mode));
  return std::string(kind == StrangerLink::Live ? "live" : "dangling") + " link of a stranger's in a " + mode +
         " folder";
}

bool untouched(const Victim& victim) {
  std::error_code ec;
  // symlink_status does not follow links, so even a dangling link left at the missing name counts
  // as something made.
  return victim.unchanged() && !std::filesystem::exists(std::filesystem::symlink_status(victim.missing(), ec));
}

}  // namespace bx::test
