#pragma once
// Input that waits while the register's lock is held (at the start also until the windows of
// the last run have reopened). The register opens (or a maintenance run works) behind a notice,
// and the program handles its events meanwhile, so that its windows are painted and answer the
// window manager; but nothing may ask the user while the lock is held (a question would keep a
// run of the maintenance mode out for as long as it stands) nor read the half-open register. For
// its lifetime a HeldInput keeps the windows it is given from acting on input (they are disabled)
// and notes, in their order, their close requests and the main window's, and the clicks, wheel
// turns and keys given to them (typing in the main window, whose keyboard focus the disabled
// coordinate mask has lost, included); the main window notes its commands here. Whoever takes the
// noted input either carries it out later, in its order, once the windows take input again
// (clicks go to the control clicked, keys to the control that then has the keyboard focus in the
// window they were typed in), or drops it where the program ends instead: after a register that
// did not open, and after a maintenance run. Mouse moves and drags are not noted.

#include <QObject>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <vector>

namespace bx::shell {

class HeldInput final : public QObject {
 public:
  // Notes the close requests of the main window (whose menu, tool bar and keys stay: it notes
  // their commands itself) and of the other windows, and the input given to the others; disables
  // the others that are enabled (a widget inside the main window, such as its client area, too).
  HeldInput(QWidget& main_window, const std::vector<QWidget*>& others);
  // Enables the disabled windows again and gives each window's keyboard focus back where it was.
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
  // Whether the widget is one of the held ones or lies inside one.
  bool held(const QWidget& widget) const;
  // Notes the input event for its widget, as it will be given again.
  void note_input(QWidget& widget, const QEvent& event);

  QPointer<QWidget> main_;
  std::vector<QPointer<QWidget>> held_;
  std::vector<QPointer<QWidget>> disabled_;
  std::vector<QPointer<QWidget>> focus_;
  std::vector<std::function<void()>> noted_;
};

}  // namespace bx::shell
