#pragma once
// Child processes that start a piece of work at the same moment, for tests of programs that share
// files.

#include <functional>
#include <vector>

namespace bx::test {

// Runs each piece of work in a child process of its own; the children wait until all of them are
// there and then start together. True when every child ended normally with 0 (its work's result).
bool run_together(const std::vector<std::function<int()>>& work);

}  // namespace bx::test
