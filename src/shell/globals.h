#pragma once
// The application shell's shared state: program name and version, the folders of the
// installation and the user, the settings record and the shell's shared objects.

#include <QBrush>
#include <QColor>
#include <array>
#include <optional>
#include <string>

#include "platform/qt/print/printing_device.h"

namespace bx::shell {

class WINSHELL;
class DLGMSG;
class ChildWindow;

inline const std::string cProgName = "BLATTIX";
inline const std::string cVersion = "23.02";

// The folders, fixed once at start. Every folder text ends in "/".
struct Pfade {
  std::string cDaten;     // program data: register tables and the shapefile
  std::string cIndex;     // shared INI file and index files
  std::string cBenutzer;  // the user's folder: user INI file, help pages, UserData/
  bool lNetzwerk = false;  // the program runs from a network file system
};
extern Pfade PFADE;

// The settings record, loaded from section Config of the user INI file at start.
struct Profil {
  std::array<QColor, 5> aFarben;
  std::array<QBrush, 5> aFarbPinsel;
  std::array<QColor, 5> aFarbenStandard;
  std::string cFarben;
  int nGradient = 15;
  int nGradDir = 7;
  bool lTooltip = true;
  bool lQuadrat = false;
  bool lBegruessung = true;
  bool lEndeNachfrage = true;
  std::string cGraphikFont;
  std::optional<std::string> cFontName;  // nothing: the standard font
  int nFontStil = 0;
  std::string cDateiPfadB;
};
extern Profil PROFIL;

// The place filter: 1 main places, 2 place parts, 0 before the first choice at start. Only the
// main window's ORTSFILTER writes it.
extern int nOrtsFilter;

// The main window, the message object, the coordinate mask and the child window activated last;
// none of them is owned here.
extern WINSHELL* oShell;
extern DLGMSG* oMeldung;
extern ChildWindow* oKoordMaske;
extern ChildWindow* oAktivesSubfenster;

// The shared printing device (the default printer), from the main window's construction to its
// clean-up.
extern std::optional<platform::PrintingDevice> oDrucker;

// The user INI file and the shared INI file.
std::string user_ini();
std::string shared_ini();

// Puts the state back to its values at program start.
void reset_shell_globals();

}  // namespace bx::shell
