#pragma once
// The main window: menu, tool bar and status bar, the registry of the child windows, the
// message object and the settings; its client area holds the coordinate mask. Closing it saves
// the settings, closes every window and releases the shared state in a fixed order.

#include <QPointer>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/register/open_close.h"
#include "library/functions/window_func.h"
#include "library/menu/menu_item.h"
#include "library/windows/app_windows.h"
#include "shell/main/profile.h"
#include "shell/print/print_job.h"
#include "shell/registry/child_host.h"
#include "shell/registry/key_forwarding.h"
#include "shell/registry/registry.h"

namespace bx::platform {
class Printer;
class PrintingDevice;
}  // namespace bx::platform

namespace bx::library {
class MENUEXTRA;
class STATUSBAR2;
}  // namespace bx::library

namespace bx::shell {

class DLGMSG;
class ChildWindow;
class HeldInput;
class HelpWindow;
class MapListFile;

class WINSHELL : public library::GTOPAPPWINDOW, public ChildHost {
 public:
  // Builds the window (INIT): icon, status bar, registry, placement and settings from the user
  // INI file, message object, menu and tool bar, caption. Sets oShell and oMeldung.
  // `toolbar_resource` names the program's bitmap resource that holds the tool-bar pictures;
  // empty: none, and only the entries with stock pictures get buttons.
  explicit WINSHELL(const std::string& toolbar_resource = "ID_TOOLBAR");
  ~WINSHELL() override;
  WINSHELL(const WINSHELL&) = delete;
  WINSHELL& operator=(const WINSHELL&) = delete;

  // Shows the window in a show state (library::SHOWNORMAL ...) and keeps it disabled for the
  // greeting time (4 s with the greeting on, 0.5 s without) while pending events are handled; a
  // close answered meanwhile ends the greeting time.
  WINSHELL& SHOW(int nShowState = library::SHOWNORMAL);
  // The client area must hold `needed` (the coordinate mask's size): the standard size grows to
  // it, and on a start without a stored placement the window grows too, kept on the screen.
  void fit_client_area(QSize needed);
  // The size of the first start and of the arranged main window.
  QSize standard_size() const { return {_NSTANDARDWEITE, _NSTANDARDHOEHE}; }

  // ---- registry and protocol ----
  // An empty registry and no active child window (at the start); the registry released and no
  // active child window (at the clean-up).
  WINSHELL& WININIT();
  WINSHELL& WINEXIT();
  ChildRegistry& registry() { return registry_; }
  // The window of the first entry of exactly that kind name, or null.
  ChildWindow* WINGET(std::string_view kind) const { return registry_.WINGET(kind); }
  // The same with the window handed back through `window` (null when there is none): true when
  // a window of the kind is registered.
  bool WINGET(std::string_view kind, ChildWindow*& window) const {
    window = WINGET(kind);
    return window != nullptr;
  }
  WINSHELL& REGISTERCHILD(ChildWindow& window, const std::string& kind, int reopen) override;
  WINSHELL& REMOVECHILD(ChildWindow& window) override;
  void tick_menu_item(const library::Symbol& item, bool checked) override;
  // Sends AKTUALISIEREN to the mask (unless it is the excepted window) and to every registered
  // window but the excepted one.
  WINSHELL& ALLEAKTUALISIEREN(const ChildWindow* except) override;
  WINSHELL& ALLEAKTUALISIEREN() { return ALLEAKTUALISIEREN(nullptr); }
  // Reopens the windows named in FensOffen of the user INI file, in their order; `reopened` is
  // called after each with its kind name.
  WINSHELL& FENSTEROEFFNEN(const std::function<void(std::string_view kind)>& reopened = {});

  // ---- window openers (one per window kind) ----
  // Creates a new window of a kind; the window registers itself and belongs to Qt once shown
  // (it is deleted when it closes).
  using WindowFactory = std::function<std::unique_ptr<ChildWindow>()>;
  // Makes the opener of a window kind work (the subsystem that builds the window installs it):
  // its menu item and tool-bar button are enabled. Unknown kinds are refused.
  bool install_window(std::string_view kind, WindowFactory make);
  // The one opener: a registered window of the kind is restored when minimised and, with
  // to_front, brought to the front; otherwise a new one is created and shown. A kind without an
  // installed window does nothing.
  WINSHELL& open_window(std::string_view kind, bool to_front = true);
  WINSHELL& OEFTK25LISTELAND() { return open_window("TK25LISTELAND"); }
  WINSHELL& OEFORTSLISTELAND() { return open_window("ORTSLISTELAND"); }
  WINSHELL& OEFORTSLISTEREGBEZ() { return open_window("ORTSLISTEREGBEZ"); }
  WINSHELL& OEFORTSLISTEKREIS() { return open_window("ORTSLISTEKREIS"); }
  WINSHELL& OEFUEBERSICHT() { return open_window("UEBERSICHT"); }
  WINSHELL& OEFTK25LISTEREGBEZ() { return open_window("TK25LISTEREGBEZ"); }
  WINSHELL& OEFTK25LISTEKREIS() { return open_window("TK25LISTEKREIS"); }
  WINSHELL& OEFWEITERETK25() { return open_window("WEITERETK25"); }
  WINSHELL& OEFBLATTSCHNITT() { return open_window("BLATTSCHNITT"); }
  WINSHELL& OEFVIERBLATT() { return open_window("VIERBLATT"); }
  WINSHELL& OEFNEUNBLATT() { return open_window("NEUNBLATT"); }
  WINSHELL& OEFORTSCHAFTEN() { return open_window("ORTSCHAFTEN"); }
  WINSHELL& OEFGRUNDKARTEN() { return open_window("GRUNDKARTEN"); }
  WINSHELL& OEFBLATTWERKE() { return open_window("BLATTWERKE"); }
  WINSHELL& OEFECKKOORD() { return open_window("ECKKOORD"); }
  WINSHELL& OEFFORMAT() { return open_window("DATEIPARAGEO"); }
  WINSHELL& OEFSTEUER(bool lVordergrund = true) { return open_window("STEUER", lVordergrund); }
  WINSHELL& OEFAUSGABE(bool lVordergrund = true) { return open_window("AUSGABE", lVordergrund); }
  WINSHELL& OEFREGELN() { return open_window("REGELN"); }
  WINSHELL& OEFBOX() { return open_window("DATEIPARAECK"); }
  WINSHELL& OEFANSCHRIFT() { return open_window("ANSCHRIFT"); }

  // ---- place filter ----
  // 1 main places, any other value place parts. A change filters the place table anew, marks
  // the menu, repaints the places window and sets the mask's filter buttons.
  WINSHELL& ORTSFILTER(int nFilterTyp);
  WINSHELL& SETFILTERFLAGS();

  // ---- window commands ----
  // Closes the registered windows from the last to the first; a window that refuses stays open
  // and registered, and the others still close.
  WINSHELL& FENALLESCHLIESSEN();
  // The same, answering whether every window closed.
  bool close_all_children();
  WINSHELL& FENAKTIVESSCHLIESSEN();
  WINSHELL& FENFENSTERANORDNEN();
  WINSHELL& FENQUADRATISCH();
  WINSHELL& FENAUTOQUADRAT();

  // ---- menu and tool bar ----
  // Fills aMenuItems and aMenuTexts with the definition of the menu bar, tool bar and keys,
  // starting from empty arrays.
  WINSHELL& SETMENUITEMS();
  // The initial check marks and disabled items from the settings.
  WINSHELL& MENUEGRUNDEINSTELLUNG();
  // The definition the menu was built from (empty once the window is cleaned up).
  const std::vector<library::MenuItemDef>& menu_items() const { return aMenuItems; }
  const std::vector<library::MenuLanguage>& menu_texts() const { return aMenuTexts; }

  // ---- menu commands ----
  library::MENUEXTRA* menu() const { return menu_.get(); }
  // Makes a command of the menu, tool bar and keys work and enables its items.
  void set_command(const std::string& event, std::function<void()> command);
  // Runs a command by its name; false when the main window has no such command.
  bool run_command(std::string_view event);
  // Opens the register (DBOEFFNEN) with the user's input held (see HeldInput) and, once it is
  // open, runs `then` with the input still held (at the start: the subsystems' installers and the
  // reopening of the last run's windows, so that a close given meanwhile finds those open).
  // Commands of the menu, tool bar and keys, close requests, clicks and typing given meanwhile are
  // carried out, in their order, once the event that runs this has been handled (a close with its
  // question "Programm beenden?"). When the register did not open they are dropped: the program
  // ends. `table_opened` goes to DBOEFFNEN.
  bool open_register(const std::function<void()>& then = {}, const core::TableOpened& table_opened = {});
  // The command that builds the register, which the boxes of an opening without a (whole) register
  // advise (core::RegisterPaths::build_command).
  void set_build_command(std::string command) { build_command_ = std::move(command); }
  // Runs a maintenance run with the user's input held; input given meanwhile is dropped, as the
  // program ends after the run.
  bool run_maintenance(const std::function<bool()>& run);
  // Closes the main window; asked by a command (its menu entry, tool-bar button, key or a
  // window's button), once the event that runs the command has been handled.
  WINSHELL& PROBEENDEN();
  // Whether the main window has closed and the program ends (a close answered during the greeting).
  bool closed() const { return cleaned_up_; }
  // Ends the program after a failure that has been shown (a register that cannot be opened),
  // without the question "Programm beenden?" and without changing that setting. With
  // save_settings false nothing is stored at all: a refused start has changed no setting.
  void end_after_failure(bool save_settings);

  // ---- printouts that subsystems offer each other by name ("DATENBLATT") ----
  void set_printout(const std::string& name, PrinterFactory make);
  // The printout of that name; null when no subsystem offers it.
  const PrinterFactory* printout(std::string_view name) const;
  // ---- menu "Programm" ----
  WINSHELL& PRODRUCKEN();
  WINSHELL& PROSPEICHERN();
  // The printer set-up of the shared printing device (see the function of that name).
  bool PRODRUCKEREINSTELLEN(bool lMeldung = false, const std::string& cTitel = {}) {
    return shell::PRODRUCKEREINSTELLEN(lMeldung, cTitel);
  }
  WINSHELL& PROBEGRUESSUNG();
  WINSHELL& PROENDENACHFRAGE();
  WINSHELL& PROTOOLTIPEINSTELLEN();
  WINSHELL& PROFARBENEINSTELLEN();
  WINSHELL& PROFILTERHAUPTORT() { return ORTSFILTER(1); }
  WINSHELL& PROFILTERORTSTEIL() { return ORTSFILTER(2); }
  WINSHELL& PROFONTEINSTELLEN();
  WINSHELL& PROTRUETYPEFONT();
  WINSHELL& PROSTANDARDFONT();
  WINSHELL& PROINDEXNEU();
  // The window-output dialog (print mode 0, picture files 1); the graphic windows install it.
  void set_window_output(std::function<void(int nModus)> dialog);
  // Whether the window output runs (PRODRUCKEN or PROSPEICHERN, the dialog and its boxes
  // included): it lets events through, so a further output is refused meanwhile, and a close of
  // the main window asked for meanwhile waits for its end and follows it.
  bool output_running() const { return output_running_; }

  // ---- neighbour sheets, help and web ----
  WINSHELL& NACHBARNORD();
  WINSHELL& NACHBAROST();
  WINSHELL& NACHBARSUED();
  WINSHELL& NACHBARWEST();
  WINSHELL& HILHANDBUCHINDEX();
  WINSHELL& HILHANDBUCHSCHLAGWORT();
  WINSHELL& HILHANDBUCHSENSITIV();
  WINSHELL& HILURHEBERHINWEIS();
  // The map services of the coordinate mask (installed by the mask); nothing without a mask.
  WINSHELL& PROMAPSERVICEOTM() { return run_mask_command("PROMAPSERVICEOTM"); }
  WINSHELL& PROMAPSERVICEGM() { return run_mask_command("PROMAPSERVICEGM"); }
  WINSHELL& PROMAPSERVICEGE() { return run_mask_command("PROMAPSERVICEGE"); }
  WINSHELL& PROMAPSERVICEINFO() { return run_mask_command("PROMAPSERVICEINFO"); }
  // The program's help window, made on first use.
  HelpWindow& help_window();
  WINSHELL& WWWONLINEINFO();
  WINSHELL& WWWFAQ();
  WINSHELL& WWWHISTORIE();
  WINSHELL& WWWBESTELLONLINE();
  WINSHELL& OFFBESTELLOFFLINE();
  // Opens a web address in the browser (the maker's home page for an empty one).
  WINSHELL& OPENURL(std::string_view cUrl = {});
  // The folder chooser: the chosen folder ending in "/" (its case kept), "" when cancelled.
  std::string GETFOLDER(std::string_view cTitle);

  // ---- map list ----
  WINSHELL& INFOBESTELLTK25();
  WINSHELL& INFOBESTELLTK50();
  WINSHELL& INFOBESTELLTK100();
  WINSHELL& INFOBESTELLTKU200();
  WINSHELL& INFOBESTELLDRUCKEN();
  WINSHELL& INFOBESTELLLOESCHEN();
  // The printer of text files (made on the shared printing device with a title and the file);
  // the batch subsystem installs it, and with it the map list can be printed.
  using FilePrinterFactory = std::function<std::unique_ptr<platform::Printer>(
      std::shared_ptr<platform::PrintingDevice>, const std::string& title, const std::string& file)>;
  void set_file_printer(FilePrinterFactory make);

  library::STATUSBAR2* status_bar() const { return status_; }
  // The greeting shown in the client area.
  QWidget& canvas() const { return *canvas_; }
  bool greeting_painted() const;

  // Writes section Config of the user INI file with the open windows (see windows_to_store); false
  // on a write error.
  bool PROFILSICHERN();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void changeEvent(QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  // Places the window and loads PROFIL from section Config of the user INI file.
  void PROFILLADEN();
  bool QUERYCLOSE();
  // The placement that section Config stores; none while minimised.
  std::optional<library::Placement> ansicht() const;
  // The kind names that FensOffen stores: the open windows, or none (the stored list stays) until
  // this run has reopened the windows of the last one or opened one of its own, so that a close
  // during the greeting or after a maintenance run forgets none of them.
  std::optional<std::string> windows_to_store() const;
  void AUFRAEUMEN();
  // Places the window; its outer size and origin are those of the stored placement.
  void place(const library::Placement& p);
  // The standard size holds the client area that fit_client_area asked for with everything
  // around it; on a start without a stored placement the window grows to it.
  void fit_standard_size();
  void minimise_children();
  void restore_children();
  // Whether a registered window closes only after its work (a close of the program waits for it).
  bool a_child_closes_after_work() const;
  // The shell's own commands of the menu, tool bar and keys.
  void install_commands();
  WINSHELL& neighbour(std::string (*neighbour_of)(), bool sound_on_refusal);
  // Runs work with the input held; carries out the noted input afterwards when work succeeded and
  // carry_out is set, else drops it.
  bool with_input_held(const std::function<bool()>& work, bool carry_out);
  // Runs a command that the coordinate mask installed; nothing while there is none.
  WINSHELL& run_mask_command(std::string_view event) {
    run_command(event);
    return *this;
  }
  // The map list of the user's folder, and one line appended for a series (0 TK25 to 3 TKÜ200).
  MapListFile& map_list();
  WINSHELL& map_list_append(int series);
  // The window output in a mode (0 print, 1 picture files), unless one runs already.
  WINSHELL& window_output(int nModus);
  // Stores the graphic-window font setting, tells the windows and sets the two menu marks.
  void font_changed(std::string setting, bool truetype);

  std::vector<library::MenuItemDef> aMenuItems;
  std::vector<library::MenuLanguage> aMenuTexts;
  ChildRegistry registry_;
  KeyForwarder keys_;
  std::unique_ptr<library::MENUEXTRA> menu_;
  library::STATUSBAR2* status_ = nullptr;  // owned by the window
  QWidget* canvas_ = nullptr;              // owned by the client area
  std::unique_ptr<DLGMSG> meldung_;
  std::unique_ptr<HelpWindow> help_;
  std::unique_ptr<MapListFile> kartenliste_;
  std::string build_command_;
  std::map<std::string, std::function<void()>, std::less<>> commands_;
  std::map<std::string, PrinterFactory, std::less<>> printouts_;
  std::map<std::string, WindowFactory, std::less<>> factories_;
  // The windows the factories made: they may hold what the factories own, so they go first.
  std::vector<QPointer<QWidget>> opened_;
  std::function<void(int)> window_output_;
  FilePrinterFactory file_printer_;
  library::Placement placement_;
  QSize needed_client_;
  bool placement_stored_ = false;
  bool windows_of_this_run_ = false;
  int running_commands_ = 0;
  bool _LMINIMIERT = false;
  // The window's standard size: the size of the first start and of the arranged main window.
  std::uint16_t _NSTANDARDWEITE = kStandardWidth;
  std::uint16_t _NSTANDARDHOEHE = kStandardHeight;
  bool cleaned_up_ = false;
  // A close of the program waits for windows that close after their work; it resumes (without
  // asking again) once the last of them has gone.
  bool close_waits_for_children_ = false;
  bool close_confirmed_ = false;
  bool save_settings_ = true;
  bool output_running_ = false;
  bool close_after_output_ = false;
  // While the register's lock is held (and at the start until the last run's windows have
  // reopened): the input that waits.
  std::unique_ptr<HeldInput> held_;
};

}  // namespace bx::shell
