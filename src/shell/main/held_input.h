#pragma once
// Input that waits while the register's lock is held. The register opens (or a maintenance run
// works) behind a notice that lets pending input run, so that the notice is painted and no input
// is lost; but nothing may ask the user while the lock is held (a question would keep a run of the
// maintenance mode out for as long as it stands) nor read the half-open register. For its
// lifetime a HeldInput keeps the windows it is given from taking input (they are disabled) and
// notes their close requests and the main window's; the main window notes its commands here.
// What was noted is carried out later, in its order, by whoever takes it.

#include <QObject>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <vector>

namespace bx::shell {

class HeldInput final : public QObject {
 public:
  // Notes the close requests of the main window (whose menu, tool bar and keys stay: it notes
  // their commands itself) and of the other windows; disables the others that are enabled (a
  // widget inside the main window, such as its client area, too).
  HeldInput(QWidget& main_window, const std::vector<QWidget*>& others);
  // Enables the disabled windows again and gives the keyboard focus back where it was.
  ~HeldInput() override;
  HeldInput(const HeldInput&) = delete;
  HeldInput& operator=(const HeldInput&) = delete;

  // Notes a piece of input, to be carried out after the others.
  void note(std::function<void()> input);
  // The noted input, in its order; none is left noted.
  std::vector<std::function<void()>> take();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  std::vector<QPointer<QWidget>> disabled_;
  QPointer<QWidget> focus_;
  std::vector<std::function<void()>> noted_;
};

}  // namespace bx::shell
