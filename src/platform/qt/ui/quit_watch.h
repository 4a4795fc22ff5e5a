#pragma once
// Notices, for as long as it lives, a request to quit the application (the quit event reaching
// the application object, sent by QCoreApplication::quit or by the last window closing). It lets
// the request take its course: the application's event loop ends once control has returned to
// it. Code that handles pending events itself inside a long handler uses it to end that work in
// time, instead of ending the program from inside the handler.

#include <memory>

namespace bx::platform {

class QuitWatch {
 public:
  QuitWatch();
  ~QuitWatch();
  QuitWatch(const QuitWatch&) = delete;
  QuitWatch& operator=(const QuitWatch&) = delete;

  bool quit_requested() const;

 private:
  class Filter;
  std::unique_ptr<Filter> filter_;
};

}  // namespace bx::platform
