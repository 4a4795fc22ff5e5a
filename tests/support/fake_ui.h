#pragma once
// Fakes of the UI services: each records what the program asked and answers as the test says,
// so that no test ever waits on a modal dialog. Each installs itself for its lifetime.

#include <QFont>
#include <functional>
#include <optional>
#include <vector>

#include "platform/qt/ui/choice_dialogs.h"
#include "platform/qt/ui/file_dialogs.h"
#include "platform/qt/ui/font_dialog.h"
#include "platform/qt/ui/modal_dialogs.h"
#include "platform/qt/ui/service.h"

namespace bx::test {

// Runs no event loop: `answer` acts on the dialog (press a button, close it) and gives the result;
// without one the dialog is rejected.
class FakeModalDialogs final : public platform::ModalDialogs {
 public:
  int run(QDialog& dialog) override;

  std::function<int(QDialog&)> answer;
  int runs = 0;

 private:
  platform::ScopedService<platform::ModalDialogs> scope_{*this};
};

class FakeFontDialog final : public platform::FontDialog {
 public:
  std::optional<QFont> choose(const platform::FontDialogRequest& request) override;

  std::optional<QFont> answer;  // nothing: the user cancels
  std::vector<platform::FontDialogRequest> requests;

 private:
  platform::ScopedService<platform::FontDialog> scope_{*this};
};

class FakeFileDialogs final : public platform::FileDialogs {
 public:
  platform::FileDialogResult run(const platform::FileDialogRequest& request) override;

  platform::FileDialogResult answer;  // not accepted unless the test says so
  std::vector<platform::FileDialogRequest> requests;

 private:
  platform::ScopedService<platform::FileDialogs> scope_{*this};
};

class FakeColourDialog final : public platform::ColourDialog {
 public:
  QColor choose(QWidget*, const QColor& preset) override {
    presets.push_back(preset);
    return answer ? *answer : preset;
  }
  std::optional<QColor> answer;  // nothing: the user cancels
  std::vector<QColor> presets;

 private:
  platform::ScopedService<platform::ColourDialog> scope_{*this};
};

class FakeFolderDialog final : public platform::FolderDialog {
 public:
  std::optional<QString> choose(QWidget* owner, const QString& title, const QString& start) override {
    requests.push_back({owner, title, start});
    return answer;
  }

  struct Request {
    QWidget* owner;
    QString title;
    QString start;
  };
  std::optional<QString> answer;  // nothing: the user cancels
  std::vector<Request> requests;

 private:
  platform::ScopedService<platform::FolderDialog> scope_{*this};
};

}  // namespace bx::test
