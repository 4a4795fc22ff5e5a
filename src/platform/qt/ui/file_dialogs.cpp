#include "platform/qt/ui/file_dialogs.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <algorithm>

#include "platform/qt/ui/file_list.h"
#include "platform/qt/ui/qt_dialog_rules.h"

namespace bx::platform {

namespace {

QString filter_text(const FileDialogFilter& f) {
  QString patterns = f.pattern;
  patterns.replace(';', ' ');
  return f.name + " (" + patterns + ")";
}

// Qt's own dialog in German (texts and locale), which checks the chosen name before it closes:
// the folder of a new name must exist when asked for, and the save dialog asks before replacing
// a file only when the program would write that file.
class ProgramFileDialog final : public QFileDialog {
 public:
  explicit ProgramFileDialog(const FileDialogRequest& request)
      : QFileDialog(request.owner, request.title, request.folder), request_(request) {
    use_german_file_list(*this);
  }

  void accept() override {
    const QStringList files = selectedFiles();
    // Where it asks for an existing file Qt checks the name itself.
    const bool new_name = fileMode() == QFileDialog::AnyFile && !files.isEmpty();
    if (request_.path_must_exist && new_name && !folder_exists(files.front())) return;
    if (!request_.open) {
      const bool refused = request_.refused && !files.isEmpty() && request_.refused(files.front());
      setOption(QFileDialog::DontConfirmOverwrite, refused || !request_.overwrite_prompt);
    }
    QFileDialog::accept();
  }

 private:
  // Whether the folder of a chosen name exists; when not, the user is told and the dialog stays.
  bool folder_exists(const QString& file) {
    const QFileInfo info(file);
    if (info.isDir() || info.dir().exists()) return true;
    const QString message =
        tr("%1\nDirectory not found.\nPlease verify the correct directory name was given.");
    QMessageBox::warning(this, windowTitle(), message.arg(QDir::toNativeSeparators(info.path())));
    return false;
  }

  // Its own copy of the request, by which accept() checks the chosen name: the dialog keeps
  // nothing of its caller's.
  const FileDialogRequest request_;
};

class QtFileDialogs final : public FileDialogs {
 public:
  FileDialogResult run(const FileDialogRequest& request) override {
    ProgramFileDialog dialog(request);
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
    const QtDialogRules rules;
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
