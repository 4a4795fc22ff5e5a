#pragma once
// The folders of the installation and of the user: fixes PFADE, prepares the user's folder
// (help pages, order form and demo control file copied when missing or older), checks the
// program version recorded in the shared INI file and creates the INI files.
//
// At a change of the major version the settings files are removed (their settings return to the
// defaults), at a change of the minor version they get the new version; either way the index files
// are renewed. A settings file that may not be removed (read-only, or one the user may not change)
// keeps its settings and the user is told; one that cannot take the new version has the change
// recorded in the user's folder, so the index files are renewed and the notice is shown only at
// the first start of the new version.

#include <functional>
#include <string>

namespace bx::shell {

struct Installation {
  std::string program_folder;  // the program's own files: help/, info/, UserData/demo.dat
  std::string program_data;    // the register tables and the shapefile
};

// Shows a message of the start: caption and text (CP1252).
using StartMessage = std::function<void(const std::string& caption, const std::string& text)>;

// TRUE when all folders and both INI files are in place; FALSE after a failure, which has been
// shown through `message`. A notice after which the start goes on (settings of an older version
// that were kept) is shown through `message` as well.
bool GETPFADE(const Installation& installation, const StartMessage& message);

}  // namespace bx::shell
