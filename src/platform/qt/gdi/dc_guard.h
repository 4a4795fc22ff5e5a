#pragma once
// Changes settings of a device context for the length of a scope and puts them back in reverse
// order when the scope ends, as every drawing object must do with each context it draws on.

#include <functional>
#include <vector>

#include "platform/qt/gdi/dc.h"

namespace bx::platform {

class DcGuard {
 public:
  explicit DcGuard(Dc& dc) : dc_(dc) {}
  ~DcGuard() {
    for (auto it = undo_.rbegin(); it != undo_.rend(); ++it) (*it)();
  }
  DcGuard(const DcGuard&) = delete;
  DcGuard& operator=(const DcGuard&) = delete;

  DcGuard& pen(const Pen& p) {
    undo_.push_back([this, old = dc_.select_pen(p)] { dc_.select_pen(old); });
    return *this;
  }
  DcGuard& brush(const Brush& b) {
    undo_.push_back([this, old = dc_.select_brush(b)] { dc_.select_brush(old); });
    return *this;
  }
  DcGuard& rop2(int mode) {
    undo_.push_back([this, old = dc_.set_rop2(mode)] { dc_.set_rop2(old); });
    return *this;
  }
  DcGuard& bk_mode(int mode) {
    undo_.push_back([this, old = dc_.set_bk_mode(mode)] { dc_.set_bk_mode(old); });
    return *this;
  }
  DcGuard& bk_color(ColorRef c) {
    undo_.push_back([this, old = dc_.set_bk_color(c)] { dc_.set_bk_color(old); });
    return *this;
  }
  DcGuard& text_color(ColorRef c) {
    undo_.push_back([this, old = dc_.set_text_color(c)] { dc_.set_text_color(old); });
    return *this;
  }
  DcGuard& font(const Font& f) {
    undo_.push_back([this, old = dc_.select_font(f)] { dc_.select_font(old); });
    return *this;
  }
  DcGuard& text_align(int align) {
    undo_.push_back([this, old = dc_.set_text_align(align)] { dc_.set_text_align(old); });
    return *this;
  }
  Dc& dc() { return dc_; }

 private:
  Dc& dc_;  // a scope guard of one drawing pass: it never outlives the context
  std::vector<std::function<void()>> undo_;
};

}  // namespace bx::platform
