#pragma once
// Runs a prepared modal dialog of the program (a message box built at run time, a form). Tests
// install a fake that presses a button instead of waiting for the user.

class QDialog;

namespace bx::platform {

class ModalDialogs {
 public:
  virtual ~ModalDialogs() = default;
  // Runs the dialog modally and returns its result code once it has ended.
  virtual int run(QDialog& dialog) = 0;

  static ModalDialogs& real();
};

}  // namespace bx::platform
