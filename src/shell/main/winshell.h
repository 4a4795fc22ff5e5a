#pragma once
// The main window: menu, tool bar and status bar, the registry of the child windows, the
// message object and the settings; its client area holds the coordinate mask. Closing it saves
// the settings, closes every window and releases the shared state in a fixed order.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "library/windows/app_windows.h"
#include "shell/print/print_job.h"
#include "shell/registry/child_host.h"
#include "shell/registry/key_forwarding.h"
#include "shell/registry/registry.h"

namespace bx::library {
class MENUEXTRA;
class STATUSBAR2;
}  // namespace bx::library

namespace bx::shell {

class DLGMSG;
class ChildWindow;

class WINSHELL : public library::GTOPAPPWINDOW, public ChildHost {
 public:
  // Builds the window (INIT): icon, status bar, registry, placement and settings from the user
  // INI file, message object, menu and tool bar, caption. Sets oShell and oMeldung.
  // `toolbar_bitmap` is the file of the tool-bar picture strip.
  explicit WINSHELL(const QString& toolbar_bitmap = {});
  ~WINSHELL() override;
  WINSHELL(const WINSHELL&) = delete;
  WINSHELL& operator=(const WINSHELL&) = delete;

  // Shows the window and keeps it disabled for the greeting time (4 s with the greeting on,
  // 0.5 s without) while pending events are handled.
  void SHOW();

  // ---- registry and protocol ----
  ChildRegistry& registry() { return registry_; }
  ChildWindow* WINGET(std::string_view kind) const { return registry_.WINGET(kind); }
  void REGISTERCHILD(ChildWindow& window, const std::string& kind, int reopen) override;
  void REMOVECHILD(ChildWindow& window) override;
  void tick_menu_item(const library::Symbol& item, bool checked) override;
  // Sends AKTUALISIEREN to the mask (unless it is the excepted window) and to every registered
  // window but the excepted one.
  void ALLEAKTUALISIEREN(const ChildWindow* except) override;
  void ALLEAKTUALISIEREN() { ALLEAKTUALISIEREN(nullptr); }
  // Reopens the windows named in FensOffen of the user INI file, in their order.
  void FENSTEROEFFNEN();
  // The opener of a window kind; kinds without one are skipped when FensOffen names them.
  void set_opener(const std::string& kind, std::function<void()> opener);
  // Closes the registered windows from the last to the first; stops at a window that refuses
  // and answers false.
  bool FENALLESCHLIESSEN();

  // ---- menu commands ----
  library::MENUEXTRA* menu() const { return menu_.get(); }
  // Makes a command of the menu, tool bar and keys work and enables its items.
  void set_command(const std::string& event, std::function<void()> command);
  // Runs a command by its name; false when the main window has no such command.
  bool run_command(std::string_view event);
  // Closes the main window (menu "Programm beenden").
  void PROBEENDEN();

  // ---- printouts that subsystems offer each other by name ("DATENBLATT") ----
  void set_printout(const std::string& name, PrinterFactory make);
  // The printout of that name; null when no subsystem offers it.
  const PrinterFactory* printout(std::string_view name) const;

  library::STATUSBAR2* status_bar() const { return status_; }
  // The greeting shown in the client area.
  QWidget& canvas() const { return *canvas_; }
  bool greeting_painted() const;

  // Writes section Config of the user INI file with the open windows; false on a write error.
  bool PROFILSICHERN();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void changeEvent(QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void MENUEGRUNDEINSTELLUNG();
  bool QUERYCLOSE();
  void AUFRAEUMEN();
  void minimise_children();
  void restore_children();

  ChildRegistry registry_;
  KeyForwarder keys_;
  std::unique_ptr<library::MENUEXTRA> menu_;
  library::STATUSBAR2* status_ = nullptr;  // owned by the window
  QWidget* canvas_ = nullptr;              // owned by the client area
  std::unique_ptr<DLGMSG> meldung_;
  std::map<std::string, std::function<void()>, std::less<>> commands_;
  std::map<std::string, std::function<void()>, std::less<>> openers_;
  std::map<std::string, PrinterFactory, std::less<>> printouts_;
  bool _LMINIMIERT = false;
  bool cleaned_up_ = false;
};

}  // namespace bx::shell
