/*
 * Each fake notes the call and returns at once with whatever the test put in `answer`, which
 * therefore has to be set before the call.
 */
#include "support/fake_ui.h"

#include <QDialog>

namespace bx::test {

int FakeModalDialogs::run(QDialog& dialog) {
  ++runs;
  if (answer) return answer(dialog);
  dialog.reject();
  return dialog.result();
}

std::optional<QFont> FakeFontDialog::choose(const platform::FontDialogRequest& request) {
  requests.push_back(request);
  return answer;
}

platform::FileDialogResult FakeFileDialogs::run(const platform::FileDialogRequest& request) {
  requests.push_back(request);
  return answer;
}

}  // namespace bx::test
