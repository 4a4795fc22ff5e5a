#include "platform/qt/ui/qt_dialog_rules.h"

#include <QCoreApplication>
#include <QDialog>
#include <QEvent>
#include <QMessageBox>

#include "platform/qt/ui/mnemonics.h"
#include "platform/qt/ui/screen.h"
#include "platform/qt/ui/whole_paths.h"

namespace bx::platform {

QtDialogRules::QtDialogRules() { QCoreApplication::instance()->installEventFilter(this); }

QtDialogRules::~QtDialogRules() { QCoreApplication::instance()->removeEventFilter(this); }

bool QtDialogRules::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if (type != QEvent::Show && type != QEvent::Resize) return false;
  auto* dialog = qobject_cast<QDialog*>(watched);
  if (dialog == nullptr || !dialog->isWindow()) return false;
  auto* box = qobject_cast<QMessageBox*>(dialog);
  if (type == QEvent::Resize) {
    // A box that grew for a whole path after Qt placed it stays on the screen (the user cannot
    // resize a message box).
    if (box != nullptr && box->isVisible()) keep_inside_screen(*box);
    return false;
  }
  keep_unique_mnemonics(*dialog);
  if (box != nullptr) keep_paths_whole(*box);
  return false;
}

}  // namespace bx::platform
