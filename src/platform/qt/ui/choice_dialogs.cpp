#include "platform/qt/ui/choice_dialogs.h"

#include <QColorDialog>
#include <QFileDialog>

namespace bx::platform {

namespace {

class QtColourDialog final : public ColourDialog {
 public:
  QColor choose(QWidget* owner, const QColor& preset) override {
    const QColor chosen = QColorDialog::getColor(preset, owner);
    return chosen.isValid() ? chosen : preset;
  }
};

class QtFolderDialog final : public FolderDialog {
 public:
  std::optional<QString> choose(QWidget* owner, const QString& title, const QString& start) override {
    const QString chosen = QFileDialog::getExistingDirectory(owner, title, start);
    if (chosen.isEmpty()) return std::nullopt;
    return chosen;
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
