/*
 * Deep-copies a graph of shared arrays by recursion, with one list of already copied arrays passed
 * down so that sharing and cycles survive.
 */
#include "platform/sys/arrays.h"

#include <algorithm>

namespace bx::platform {

namespace {

// The source arrays met so far and their copies, in parallel.
struct Met {
  std::vector<const Array*> sources;
  std::vector<ArrayRef> copies;
};

// Expects `copy.items` to have the source's size already, since elements are assigned by index.
void clone_into(const Array& source, Array& copy, Met& met) {
  for (std::size_t i = source.items.size(); i-- > 0;) {
    const auto* sub = std::get_if<ArrayRef>(&source.items[i]);
    if (sub == nullptr || *sub == nullptr) {
      copy.items[i] = source.items[i];
      continue;
    }
    const auto seen = std::find(met.sources.rbegin(), met.sources.rend(), sub->get());
    if (seen != met.sources.rend()) {
      // Turns the reverse iterator into a forward index: with three entries, a hit on the last
      // gives 3 - 0 - 1... that is, rend() - seen is 3, so index 2.
      copy.items[i] = met.copies[static_cast<std::size_t>(met.sources.rend() - seen - 1)];
      continue;
    }
    auto sub_copy = std::make_shared<Array>();
    sub_copy->items.resize((*sub)->items.size());
    // Recorded before the descent, so a sub-array that contains itself finds its copy instead of
    // recursing forever.
    met.sources.push_back(sub->get());
    met.copies.push_back(sub_copy);
    copy.items[i] = sub_copy;
    if (!(*sub)->items.empty()) clone_into(**sub, *sub_copy, met);
  }
}

}  // namespace

ArrayRef ACLONE2(const ArrayRef& aArray) {
  if (aArray == nullptr) return nullptr;
  auto copy = std::make_shared<Array>();
  copy->items.resize(aArray->items.size());
  if (!aArray->items.empty()) {
    Met met{{aArray.get()}, {copy}};
    clone_into(*aArray, *copy, met);
  }
  return copy;
}

}  // namespace bx::platform
