#pragma once
// The file open and save dialogs. Tests install a fake that answers with chosen files or a cancel.

#include <QString>
#include <functional>
#include <QStringList>

class QWidget;

namespace bx::platform {

struct FileDialogFilter {
  QString name;     // "Steuerdateien"
  QString pattern;  // "*.dat;*.txt"
};

struct FileDialogRequest {
  // The window the dialog stands over (not owned): the caller's, alive while the call that
  // shows the dialog runs, which is as long as the dialog lives.
  QWidget* owner = nullptr;
  bool open = true;  // open dialog, else save dialog
  QString title;
  QString folder;     // folder shown first
  QString file_name;  // initial content of the name field
  QString default_suffix;
  QList<FileDialogFilter> filters;
  int filter_index = 1;  // 1-based
  bool file_must_exist = false;
  // The folder of a typed name must exist: the dialog says so and stays open otherwise.
  bool path_must_exist = false;
  bool overwrite_prompt = false;
  bool multi_select = false;
  // Save dialogs: a file the program will refuse to write. The dialog never offers to replace
  // such a file; it hands it over and the program says why it refuses it.
  std::function<bool(const QString& path)> refused;
};

struct FileDialogResult {
  bool accepted = false;
  QStringList files;     // full paths, in the order given
  int filter_index = 1;  // 1-based: the filter the user left selected
};

// The program's file dialogs are Qt's own, with Qt's German texts (when installed) and a file list
// in German (dates, sizes, file types) whatever the system's locale (see file_list.h).
class FileDialogs {
 public:
  virtual ~FileDialogs() = default;
  virtual FileDialogResult run(const FileDialogRequest& request) = 0;

  static FileDialogs& real();
};

}  // namespace bx::platform
