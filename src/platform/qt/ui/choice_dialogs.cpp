#include "platform/qt/ui/choice_dialogs.h"

#include <QColorDialog>
#include <QFileDialog>

#include "platform/qt/ui/file_list.h"
#include "platform/qt/ui/qt_dialog_rules.h"

namespace bx::platform {

namespace {

class QtColourDialog final : public ColourDialog {
 public:
  QColor choose(QWidget* owner, const QColor& preset) override {
    const QtDialogRules rules;
    // Qt's own dialog, in the program's language, wherever a desktop offers one of its own.
    const QColor chosen = QColorDialog::getColor(preset, owner, QString(), QColorDialog::DontUseNativeDialog);
    return chosen.isValid() ? chosen : preset;
  }
};

class QtFolderDialog final : public FolderDialog {
 public:
  std::optional<QString> choose(QWidget* owner, const QString& title, const QString& start) override {
    // Qt's own folder dialog, whose list writes dates the German way as the file dialogs do.
    QFileDialog dialog(owner, title, start);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly, true);
    use_german_file_list(dialog);
    const QtDialogRules rules;
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return dialog.selectedFiles().front();
  }
};

}  // namespace

ColourDialog& ColourDialog::real() {
  static QtColourDialog instance;
  return instance;
}

FolderDialog& FolderDialog::real() {
  static QtFolderDialog instance;
  return instance;
}

}  // namespace bx::platform
