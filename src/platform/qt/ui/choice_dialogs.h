#pragma once
// The colour choice and the folder choice. Tests install fakes that answer with a choice or a
// cancel.

#include <QColor>
#include <QString>
#include <optional>

class QWidget;

namespace bx::platform {

class ColourDialog {
 public:
  virtual ~ColourDialog() = default;
  // The chosen colour, or the preset colour when the user cancels.
  virtual QColor choose(QWidget* owner, const QColor& preset) = 0;

  static ColourDialog& real();
};

class FolderDialog {
 public:
  virtual ~FolderDialog() = default;
  // The chosen folder, or nothing when the user cancels.
  virtual std::optional<QString> choose(QWidget* owner, const QString& title, const QString& start) = 0;

  static FolderDialog& real();
};

}  // namespace bx::platform
