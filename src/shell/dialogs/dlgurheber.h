#pragma once
// DLGURHEBER: the modal dialog "Urheber und Informationen" with the program's name and version,
// a block of installation and system information followed by the geodetic library's
// disclaimer, a notice, the maker's address and three link buttons (web page, order page, e-mail).

#include <any>
#include <string>
#include <utility>
#include <vector>

#include "library/windows/form_windows.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace bx::library {
class GTRANSGROUPBOX;
class GTRANSFIXEDICON;
struct FormSpec;
}  // namespace bx::library

namespace bx::shell {

class DLGURHEBER_UI : public library::GDIALOGWINDOW {
 public:
  // The owner and the extra value of a dialog form (library::FormArgs); DLGURHEBER passes none.
  explicit DLGURHEBER_UI(QWidget* owner, std::any xExtra = {});
  explicit DLGURHEBER_UI(const library::FormArgs& args);
  static const library::FormSpec& form_spec();

  // The controls: Qt children of the form, made with it and destroyed with it.
  QLabel* TEXT1;
  QPlainTextEdit* MULTILINEEDIT;
  QLabel* TEXT2;
  QPushButton* URHEBEROK_BUTTON;
  QPushButton* URHEBEREMAIL_BUTTON;
  QPushButton* URHEBERBESTELL_BUTTON;
  QPushButton* URHEBERINTERNET_BUTTON;
  QLabel* TEXT4;
  QLabel* TEXT5;
  library::GTRANSFIXEDICON* FIXEDICON1;
  library::GTRANSGROUPBOX* GROUPBOX1;
};

// What the information block shows.
struct SystemFacts {
  std::string install_folder;  // the folder of the program file
  std::string user_folder;     // ends in "/"
  std::string trafolib_version;
  double graphics_version = 0;
  int ui_version = 0;
  std::string operating_system;
  double memory_total = 0;      // bytes
  double memory_available = 0;  // bytes
  double memory_load = 0;       // percent
  std::string disclaimer;       // lines separated by CR LF
};
SystemFacts current_system_facts();

// The information block: lines ended by CR LF, headings followed by ":", values after a TAB,
// then the disclaimer re-wrapped (no line break at its end).
std::string urheber_info(const SystemFacts& facts, const std::vector<std::string>& texts);

class DLGURHEBER : public DLGURHEBER_UI {
 public:
  explicit DLGURHEBER(QWidget* owner, const SystemFacts& facts = current_system_facts());

  void SETSPRACHE();
  void SPRACHE(int nSprache);
  void URHEBEROK();
  void URHEBERINTERNET();
  void URHEBERBESTELL();
  void URHEBEREMAIL();
  // The closing steps, run however the dialog ends ("Weiter", Esc, the close box): the control
  // list, the control texts and the text table are dropped.
  void CLOSE();
  // Every end of the dialog: CLOSE, then the dialog closes.
  void done(int nResult) override;

  const std::vector<std::string>& texts(int nSprache) const { return _ATEXTE.at(static_cast<std::size_t>(nSprache - 1)); }

 private:
  std::vector<QWidget*> _ACONTROLS;
  std::vector<std::vector<std::pair<std::string, std::string>>> _ACONTROLTEXTE;
  std::vector<std::vector<std::string>> _ATEXTE;
};

}  // namespace bx::shell
