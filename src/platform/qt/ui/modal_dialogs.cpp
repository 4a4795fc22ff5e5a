/*
 * Runs each dialog through QDialog::exec, which returns only once the dialog has ended, in an
 * event loop of its own.
 */
#include "platform/qt/ui/modal_dialogs.h"

#include <QDialog>

namespace bx::platform {

namespace {
class QtModalDialogs final : public ModalDialogs {
 public:
  int run(QDialog& dialog) override { return dialog.exec(); }
};
}  // namespace

ModalDialogs& ModalDialogs::real() {
  static QtModalDialogs instance;
  return instance;
}

}  // namespace bx::platform
