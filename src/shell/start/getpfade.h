#pragma once
// The folders of the installation and of the user: fixes PFADE, prepares the user's folder
// (help pages, order form and demo control file copied when missing or older), checks the
// program version recorded in the shared INI file and creates the INI files.

#include <functional>
#include <string>

namespace bx::shell {

struct Installation {
  std::string program_folder;  // the program's own files: help/, info/, UserData/demo.dat
  std::string program_data;    // the register tables and the shapefile
};

// Shows a start-up failure: caption and text (CP1252).
using StartMessage = std::function<void(const std::string& caption, const std::string& text)>;

// TRUE when all folders and both INI files are in place; FALSE after a failure, which has been
// shown through `message`.
bool GETPFADE(const Installation& installation, const StartMessage& message);

}  // namespace bx::shell
