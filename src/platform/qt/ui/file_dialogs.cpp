#include "platform/qt/ui/file_dialogs.h"

#include <QFileDialog>
#include <algorithm>

namespace bx::platform {

namespace {

QString filter_text(const FileDialogFilter& f) {
  QString patterns = f.pattern;
  patterns.replace(';', ' ');
  return f.name + " (" + patterns + ")";
}

// The save dialog asks before replacing a file only when the program would write that file.
class SaveAwareFileDialog final : public QFileDialog {
 public:
  explicit SaveAwareFileDialog(const FileDialogRequest& request)
      : QFileDialog(request.owner, request.title, request.folder), request_(request) {
    // Qt's own dialog, so the check below runs and the program's German texts apply.
    if (request_.refused) setOption(QFileDialog::DontUseNativeDialog, true);
  }

  void accept() override {
    if (!request_.open) {
      const QStringList files = selectedFiles();
      const bool refused = request_.refused && !files.isEmpty() && request_.refused(files.front());
      setOption(QFileDialog::DontConfirmOverwrite, refused || !request_.overwrite_prompt);
    }
    QFileDialog::accept();
  }

 private:
  const FileDialogRequest& request_;
};

class QtFileDialogs final : public FileDialogs {
 public:
  FileDialogResult run(const FileDialogRequest& request) override {
    SaveAwareFileDialog dialog(request);
    dialog.setAcceptMode(request.open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    if (request.open)
      dialog.setFileMode(request.multi_select ? QFileDialog::ExistingFiles
                                              : (request.file_must_exist ? QFileDialog::ExistingFile
                                                                         : QFileDialog::AnyFile));
    else
      dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !request.overwrite_prompt);
    if (!request.default_suffix.isEmpty()) dialog.setDefaultSuffix(request.default_suffix);
    QStringList filters;
    for (const auto& f : request.filters) filters << filter_text(f);
    if (!filters.isEmpty()) {
      dialog.setNameFilters(filters);
      const auto index = std::clamp(request.filter_index, 1, static_cast<int>(filters.size()));
      dialog.selectNameFilter(filters[index - 1]);
    }
    if (!request.file_name.isEmpty()) dialog.selectFile(request.file_name);

    FileDialogResult result;
    result.accepted = dialog.exec() == QDialog::Accepted;
    if (result.accepted) result.files = dialog.selectedFiles();
    const auto chosen = filters.indexOf(dialog.selectedNameFilter());
    result.filter_index = chosen >= 0 ? static_cast<int>(chosen) + 1 : request.filter_index;
    return result;
  }
};

}  // namespace

FileDialogs& FileDialogs::real() {
  static QtFileDialogs instance;
  return instance;
}

}  // namespace bx::platform
