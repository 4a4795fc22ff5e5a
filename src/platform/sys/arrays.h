#pragma once
// Arrays with reference semantics, as the program's dialogs keep them: an element may be a value
// or another array, and one array may stand in several places (or inside itself).

#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace bx::platform {

struct Array;
using ArrayRef = std::shared_ptr<Array>;  // null = the null array
using Element = std::variant<std::monostate, bool, double, std::string, ArrayRef>;

struct Array {
  std::vector<Element> items;
};

// A deep copy: every array inside is copied as well, and an array that occurs several times in
// the source occurs as one copy in the same places of the result (an array that contains itself
// is copied without endless recursion). The null array gives the null array.
ArrayRef ACLONE2(const ArrayRef& aArray);

}  // namespace bx::platform
