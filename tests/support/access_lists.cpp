/*
 * Sets access lists and reads them back by running the acl tools, while the extended attributes
 * tell whether a list can exist or does exist. A test asks first whether its folder can carry
 * lists, then sets one and compares the text read back. Neither tool's output is needed for the
 * existence checks.
 */
#include "support/access_lists.h"

#include "support/processes.h"

#include <gtest/gtest.h>

#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <iostream>
#include <vector>

namespace bx::test {

namespace fs = std::filesystem;

// The skip macro compares the result by pointer, so these very constants must be returned, not
// copies of their text.
const char* access_lists_missing(const fs::path& folder) {
  std::string output;
  if (run_program({"setfacl", "--version"}, &output, Heard::Output) != 0) return kNoSetfacl;
  // Size 0 asks only for the attribute's length. ENODATA means that lists are supported but this
  // folder has none, so it counts as success.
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
  // A fatal assertion returns from this function only; the calling test goes on unless it checks
  // for the failure itself.
  ASSERT_EQ(run_program(argv, &output), 0) << "setfacl failed on " << path << ": " << output;
}

std::string access_list_of(const fs::path& path, bool default_list) {
  // Nothing to ask getfacl where there is no list: it would write the mode's entries.
  if (::lgetxattr(path.c_str(), default_list ? "system.posix_acl_default" : "system.posix_acl_access", nullptr, 0) <
      0)
    return {};
  std::string output;
  // --physical keeps getfacl from following links, in step with lgetxattr above.
  if (run_program({"getfacl", "--omit-header", "--absolute-names", "--physical", "--numeric", default_list ? "--default" : "--access",
                   path.string()},
                  &output, Heard::Output) != 0)
    return "(getfacl failed)";
  std::string lines;
  for (std::size_t at = 0, end; at < output.size(); at = end + 1) {
    // The last line may lack a newline: for "a\nb" the second search finds nothing and end becomes
    // 3, the size.
    end = std::min(output.find('\n', at), output.size());
    const std::string line = output.substr(at, end - at);
    if (!line.empty() && line[0] != '#') lines += line + "\n";
  }
  return lines;
}

}  // namespace bx::test
