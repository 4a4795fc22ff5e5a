#pragma once
// Every key released in a text control (edit fields, fixed texts) is passed on to TASTE of the
// nearest enclosing window that answers the shell's protocol, after the control's own handling.

#include <QObject>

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
  bool delivering_ = false;  // the control is handling the key itself
};

}  // namespace bx::shell
