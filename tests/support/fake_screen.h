#pragma once
// A screen of chosen sizes, installed for its lifetime.

#include "platform/qt/ui/screen.h"
#include "platform/qt/ui/service.h"

namespace bx::test {

class FakeScreen final : public platform::Screen {
 public:
  FakeScreen() : scope_(*this) {}
  int monitor_count() override { return monitors; }
  QSize primary_size() override { return primary; }
  QSize virtual_size() override { return whole; }
  int caption_height() override { return caption; }
  QRect available_area(QPoint) override { return available.isValid() ? available : QRect(QPoint(0, 0), primary); }

  int monitors = 1;
  QSize primary{1920, 1080};
  QSize whole{1920, 1080};
  int caption = 20;
  QRect available;  // invalid: the whole primary screen

 private:
  platform::ScopedService<platform::Screen> scope_;
};

}  // namespace bx::test
