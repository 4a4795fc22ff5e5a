#pragma once
// Every key released in a text control (edit fields, fixed texts) is passed on to TASTE of the
// nearest enclosing window that answers the shell's protocol, after the control's own handling.
//
// A release counts only in the window that received the key's press: the key that chose a menu
// entry, ended a dialog or was pressed in another window never acts in the window that is active
// when it comes up (a list window that a menu command brought to the front, say). Such a release
// reaches no control of that window.

#include <QObject>
#include <QPointer>
#include <vector>

class QKeyEvent;
class QWidget;

namespace bx::shell {

class KeyForwarder : public QObject {
 public:
  // Watches every object of the application while it exists.
  KeyForwarder();
  ~KeyForwarder() override;
  KeyForwarder(const KeyForwarder&) = delete;
  KeyForwarder& operator=(const KeyForwarder&) = delete;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // The window that received the last press of a key (a shortcut that took the press counts as
  // the window with the focus receiving it).
  struct Press {
    int key;
    unsigned scan;  // the keyboard's own code; 0 where the event has none
    QPointer<QWidget> window;
  };
  static bool same_key(const Press& p, const QKeyEvent& e);
  void pressed(const QKeyEvent& e, QWidget& window);
  bool pressed_in(const QKeyEvent& e, const QWidget& window) const;
  // A window that is no longer active forgets its presses: a release that comes after it is
  // active again belongs to a press it did not see.
  void forget(const QWidget& window);

  std::vector<Press> presses_;
  bool delivering_ = false;  // the control is handling the key itself
};

}  // namespace bx::shell
