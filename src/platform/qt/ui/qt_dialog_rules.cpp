#include "platform/qt/ui/qt_dialog_rules.h"

#include <QCoreApplication>
#include <QDialog>
#include <QEvent>
#include <QMessageBox>

#include "platform/qt/ui/mnemonics.h"
#include "platform/qt/ui/whole_paths.h"

namespace bx::platform {

QtDialogRules::QtDialogRules() { QCoreApplication::instance()->installEventFilter(this); }

QtDialogRules::~QtDialogRules() { QCoreApplication::instance()->removeEventFilter(this); }

bool QtDialogRules::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::Show) return false;
  auto* dialog = qobject_cast<QDialog*>(watched);
  if (dialog == nullptr || !dialog->isWindow()) return false;
  unique_mnemonics(*dialog);
  if (auto* box = qobject_cast<QMessageBox*>(dialog)) keep_paths_whole(*box);
  return false;
}

}  // namespace bx::platform
