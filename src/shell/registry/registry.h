#pragma once
// The registry of the open child windows, in opening order: window, kind name and reopen flag.
// Broadcasts address only windows that were registered when they began and still are when their
// turn comes, so a window closed by an earlier receiver is never touched.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace bx::shell {

class ChildWindow;

struct ChildEntry {
  ChildWindow* window = nullptr;  // not owned: the window unregisters itself when it goes
  std::string kind;
  int reopen = 0;
  std::uint64_t serial = 0;  // tells entries apart even when a window reuses an address
};

class ChildRegistry {
 public:
  const std::vector<ChildEntry>& entries() const { return entries_; }
  bool empty() const { return entries_.empty(); }

  // Empties the registry; the windows in it forget their host, so none reaches it later.
  void clear();
  void REGISTERCHILD(ChildWindow& window, std::string kind, int reopen);
  // Removes the window's entry; then the last registered window comes to the front and becomes
  // the active child window, or there is none left.
  void REMOVECHILD(ChildWindow& window);
  // The window of the first entry of exactly that kind name, or null.
  ChildWindow* WINGET(std::string_view kind) const;
  bool contains(const ChildWindow& window) const;

  // Calls f for every window registered now, in registry order, skipping `except` and every
  // window that left the registry while the walk ran; windows registered meanwhile are left out.
  void for_each(const std::function<void(ChildWindow&)>& f, const ChildWindow* except = nullptr) const;
  // The same from the last entry to the first; stops and answers false when f answers false.
  bool for_each_reverse(const std::function<bool(ChildWindow&)>& f) const;

  // The kind names of the entries with reopen flag 1 whose window is not minimised, each
  // followed by one blank, with the trailing blank cut.
  std::string open_kinds() const;

 private:
  const ChildEntry* find_serial(std::uint64_t serial) const;

  std::vector<ChildEntry> entries_;
  std::uint64_t next_serial_ = 1;
};

}  // namespace bx::shell
