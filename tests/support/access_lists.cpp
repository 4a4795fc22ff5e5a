#include "support/access_lists.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <iostream>
#include <vector>

namespace bx::test {

namespace fs = std::filesystem;

namespace {

// Runs a program found on PATH with `args`, its standard output read whole; its exit status, -1
// where it did not end normally, 127 where it could not be started.
int run_program(const std::vector<std::string>& args, std::string& output) {
  int out[2];
  if (::pipe(out) != 0) return -1;
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(out[1], 1);
    ::close(out[0]);
    ::close(out[1]);
    std::vector<char*> argv;
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    ::execvp(argv[0], argv.data());
    ::_exit(127);
  }
  ::close(out[1]);
  char buffer[512];
  for (ssize_t n; (n = ::read(out[0], buffer, sizeof buffer)) > 0;) output.append(buffer, static_cast<std::size_t>(n));
  ::close(out[0]);
  int status = 0;
  if (pid < 0 || ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

}  // namespace

const char* access_lists_missing(const fs::path& folder) {
  std::string output;
  if (run_program({"setfacl", "--version"}, output) != 0) return kNoSetfacl;
  if (::getxattr(folder.c_str(), "system.posix_acl_access", nullptr, 0) < 0 && errno != ENODATA) {
    std::cerr << folder.string() << ": " << std::strerror(errno) << '\n';
    return kKeepsNoAccessLists;
  }
  return nullptr;
}

void setfacl(const fs::path& path, std::initializer_list<const char*> args) {
  std::vector<std::string> argv{"setfacl"};
  argv.insert(argv.end(), args.begin(), args.end());
  argv.push_back(path.string());
  std::string output;
  ASSERT_EQ(run_program(argv, output), 0) << "setfacl failed on " << path;
}

std::string access_list_of(const fs::path& path, bool default_list) {
  // Nothing to ask getfacl where there is no list: it would write the mode's entries.
  if (::lgetxattr(path.c_str(), default_list ? "system.posix_acl_default" : "system.posix_acl_access", nullptr, 0) <
      0)
    return {};
  std::string output;
  if (run_program({"getfacl", "--omit-header", "--absolute-names", "--physical", "--numeric", default_list ? "--default" : "--access",
                   path.string()},
                  output) != 0)
    return "(getfacl failed)";
  std::string lines;
  for (std::size_t at = 0, end; at < output.size(); at = end + 1) {
    end = std::min(output.find('\n', at), output.size());
    const std::string line = output.substr(at, end - at);
    if (!line.empty() && line[0] != '#') lines += line + "\n";
  }
  return lines;
}

}  // namespace bx::test
