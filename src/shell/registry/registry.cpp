/*
 * Keeps the open windows in a vector, oldest first, and makes the newest remaining one active when
 * another leaves. Both walks copy the serials first and look each up again before its call, so a
 * callback may open or close windows.
 */
#include "shell/registry/registry.h"

#include <QWidget>
#include <algorithm>
#include <utility>

#include "shell/globals.h"
#include "shell/registry/child_window.h"

namespace bx::shell {

void ChildRegistry::clear() {
  // entries_ is already empty when the windows are told, and with a null host their later
  // leave_registry does nothing.
  for (const ChildEntry& e : std::exchange(entries_, {})) e.window->host_gone();
}

void ChildRegistry::REGISTERCHILD(ChildWindow& window, std::string kind, int reopen) {
  entries_.push_back(ChildEntry{&window, std::move(kind), reopen, next_serial_++});
}

void ChildRegistry::REMOVECHILD(ChildWindow& window) {
  const auto it = std::find_if(entries_.begin(), entries_.end(), [&](const ChildEntry& e) { return e.window == &window; });
  // The entry must go before back() is asked for its widget: a window leaving from ~ChildWindow no
  // longer has its widget() override.
  if (it != entries_.end()) entries_.erase(it);
  if (entries_.empty()) {
    oAktivesSubfenster = nullptr;
    return;
  }
  ChildWindow& last = *entries_.back().window;
  QWidget& w = last.widget();
  w.raise();
  w.activateWindow();
  oAktivesSubfenster = &last;
}

ChildWindow* ChildRegistry::WINGET(std::string_view kind) const {
  for (const ChildEntry& e : entries_)
    if (e.kind == kind) return e.window;
  return nullptr;
}

bool ChildRegistry::contains(const ChildWindow& window) const {
  return std::any_of(entries_.begin(), entries_.end(), [&](const ChildEntry& e) { return e.window == &window; });
}

const ChildEntry* ChildRegistry::find_serial(std::uint64_t serial) const {
  for (const ChildEntry& e : entries_)
    if (e.serial == serial) return &e;
  return nullptr;
}

void ChildRegistry::for_each(const std::function<void(ChildWindow&)>& f, const ChildWindow* except) const {
  std::vector<std::uint64_t> serials;
  for (const ChildEntry& e : entries_) serials.push_back(e.serial);
  for (const std::uint64_t serial : serials) {
    // No entry pointer is kept across f, which may change the vector. With serials 1, 2, 3, if the
    // call for 1 removes 2, the lookup of 2 gives null and the walk goes on with 3.
    const ChildEntry* e = find_serial(serial);
    if (e == nullptr || e->window == except) continue;
    f(*e->window);
  }
}

bool ChildRegistry::for_each_reverse(const std::function<bool(ChildWindow&)>& f) const {
  std::vector<std::uint64_t> serials;
  for (const ChildEntry& e : entries_) serials.push_back(e.serial);
  for (auto it = serials.rbegin(); it != serials.rend(); ++it) {
    const ChildEntry* e = find_serial(*it);
    // A window that has left meanwhile counts as agreeing.
    if (e != nullptr && !f(*e->window)) return false;
  }
  return true;
}

std::string ChildRegistry::open_kinds() const {
  std::string list;
  for (const ChildEntry& e : entries_)
    if (e.reopen == 1 && !e.window->widget().isMinimized()) list += e.kind + " ";
  if (!list.empty()) list.pop_back();
  return list;
}

}  // namespace bx::shell
