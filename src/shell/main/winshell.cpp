#include "shell/main/winshell.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDate>
#include <QLayout>
#include <QScopeGuard>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

#include "core/register/open_close.h"
#include "graphics/pictures/picture_source.h"
#include "library/functions/ini_func.h"
#include "library/functions/window_func.h"
#include "library/menu/menuextra.h"
#include "library/msgbox/msg_strings.h"
#include "library/msgbox/textboxmb.h"
#include "library/statusbar/statusbar2.h"
#include "library/windows/form_windows.h"
#include "platform/qt/qtext.h"
#include "platform/qt/ui/clock.h"
#include "platform/qt/ui/service.h"
#include "platform/text/blanks.h"
#include "shell/globals.h"
#include "shell/main/greeting.h"
#include "shell/main/profile.h"
#include "shell/main/profile_values.h"
#include "shell/dialogs/question.h"
#include "shell/help/help_display.h"
#include "shell/main/held_input.h"
#include "shell/maplist/map_list.h"
#include "shell/menu/menu_definition.h"
#include "shell/message/dlgmsg.h"
#include "shell/registry/child_window.h"
#include "shell/title/icon.h"

namespace bx::shell {

namespace {

void pump_events() { platform::ui<platform::Clock>().process_events(); }

}  // namespace

WINSHELL::WINSHELL(const std::string& toolbar_resource) {
  oShell = this;
  setWindowIcon(ICOAPP_UI());

  status_ = new library::STATUSBAR2(this);
  setStatusBar(status_);
  status_->add_date_item(QDate::currentDate());
  status_->show_time(true);
  status_->ERRORMESSAGEBEEP(false);
  status_->TIMEOUT(7);

  setWindowFlag(Qt::WindowMaximizeButtonHint, false);
  oDrucker.emplace();
  WININIT();

  canvas_ = new GreetingCanvas(&client_area());
  auto* layout = new QVBoxLayout(&client_area());
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(canvas_);

  PROFILLADEN();

  meldung_ = std::make_unique<DLGMSG>();
  oMeldung = meldung_.get();

  SETMENUITEMS();
  menu_ = std::make_unique<library::MENUEXTRA>(
      *this, aMenuItems, [this](const library::Symbol& event) { run_command(event.name); }, 1, aMenuTexts,
      graphics::resource_path("bitmaps", toolbar_resource));
  MENUEGRUNDEINSTELLUNG();
  // Commands whose windows and dialogs are not part of the program yet stay disabled.
  for (const library::MenuItemDef& item : menu_->items())
    if (item.symItem && !item.is_menu_bar_entry() && commands_.find(item.symEvent.name) == commands_.end())
      menu_->DISABLEITEM(*item.symItem);
  install_commands();

  setWindowTitle(platform::to_qstring(cProgName + " " + cVersion));
  _LMINIMIERT = false;
}

WINSHELL::~WINSHELL() {
  // Windows still open (the program's close has closed them all; a start that stopped early or a
  // test may leave some) are deleted while the hosts their factories hold still exist.
  for (const QPointer<QWidget>& w : std::exchange(opened_, {})) delete w.data();
  AUFRAEUMEN();
  if (oShell == this) oShell = nullptr;
}

void WINSHELL::PROFILLADEN() {
  place(load_profile(user_ini(), _NSTANDARDWEITE, _NSTANDARDHOEHE));
  placement_stored_ = parse_placement(library::GETINISTRING("Config", "Ansicht", user_ini())).has_value();
}

WINSHELL& WINSHELL::WININIT() {
  registry_.clear();
  oAktivesSubfenster = nullptr;
  return *this;
}

WINSHELL& WINSHELL::WINEXIT() {
  // The released registry is an empty one: nothing is addressed through it any more.
  return WININIT();
}

WINSHELL& WINSHELL::SETMENUITEMS() {
  MenuDefinition definition = main_menu_definition();
  aMenuItems = std::move(definition.aMenuItems);
  aMenuTexts = std::move(definition.aMenuTexts);
  return *this;
}

WINSHELL& WINSHELL::MENUEGRUNDEINSTELLUNG() {
  auto mark = [this](const char* item, bool on) { tick_menu_item({item}, on); };
  if (PFADE.lNetzwerk) menu_->DISABLEITEM({"MENUE1_1_6"});
  mark("MENUE1_1_16", PROFIL.lBegruessung);
  mark("MENUE1_1_8", PROFIL.lEndeNachfrage);
  mark("MENUE1_1_15", PROFIL.lTooltip);
  menu_->show_tool_tips(PROFIL.lTooltip);
  const bool truetype = !PROFIL.cGraphikFont.empty() && PROFIL.cGraphikFont.front() == 'T';
  mark("MENUE1_1_4", truetype);
  mark("MENUE1_1_5", !truetype);
  mark("MENUE1_7_6", PROFIL.lQuadrat);
  if (PROFIL.lQuadrat) menu_->DISABLEITEM({"MENUE1_7_5"});
  return *this;
}

void WINSHELL::set_printout(const std::string& name, PrinterFactory make) { printouts_[name] = std::move(make); }

const PrinterFactory* WINSHELL::printout(std::string_view name) const {
  const auto it = printouts_.find(name);
  return it == printouts_.end() ? nullptr : &it->second;
}

void WINSHELL::set_command(const std::string& event, std::function<void()> command) {
  commands_[event] = std::move(command);
  if (!menu_) return;
  // The network rule and the squaring setting keep their items disabled.
  for (const library::MenuItemDef& item : menu_->items()) {
    if (!item.symItem || item.symEvent.name != event) continue;
    if (item.symItem->name == "MENUE1_1_6" && PFADE.lNetzwerk) continue;
    if (item.symItem->name == "MENUE1_7_5" && PROFIL.lQuadrat) continue;
    menu_->ENABLEITEM(*item.symItem);
  }
}

bool WINSHELL::run_command(std::string_view event) {
  const auto it = commands_.find(event);
  if (it == commands_.end()) return false;
  if (held_) {
    held_->note([this, name = std::string(event)] { run_command(name); });
    return true;
  }
  const auto command = it->second;  // the command may replace its own entry
  ++running_commands_;
  command();
  --running_commands_;
  return true;
}

bool WINSHELL::open_register(const std::function<void()>& then, const core::TableOpened& table_opened) {
  return with_input_held(
      [this, &then, &table_opened] {
        if (!core::DBOEFFNEN(core::RegisterPaths{PFADE.cDaten, PFADE.cIndex, cProgName, build_command_}, table_opened))
          return false;
        if (then) then();
        return true;
      },
      true);
}

bool WINSHELL::run_maintenance(const std::function<bool()>& run) { return with_input_held(run, false); }

bool WINSHELL::with_input_held(const std::function<bool()>& work, bool carry_out) {
  if (held_) return work();
  std::vector<QWidget*> others{&client_area()};
  registry_.for_each([&others](ChildWindow& w) { others.push_back(&w.widget()); });
  bool ok = false;
  std::vector<std::function<void()>> noted;
  {
    held_ = std::make_unique<HeldInput>(*this, others);
    const auto release = qScopeGuard([this] { held_.reset(); });
    ok = work();
    noted = held_->take();
  }
  // The coordinate mask takes the focus that an activation could not give it while it was disabled.
  if (isActiveWindow() && QApplication::focusWidget() == nullptr && oKoordMaske != nullptr)
    oKoordMaske->widget().setFocus();
  if (!ok || !carry_out || noted.empty()) return ok;
  // Later, so that a command runs as from its own event, never inside the one running this.
  QTimer::singleShot(0, this, [this, noted = std::move(noted)] {
    for (const auto& input : noted) {
      if (cleaned_up_) return;  // a close carried out ended the program
      input();
    }
  });
  return ok;
}

WINSHELL& WINSHELL::PROBEENDEN() {
  // The close destroys the menu, tool bar and buttons: one of them delivering the command that
  // asks for it, the close waits until that event has been handled.
  if (running_commands_ > 0)
    QTimer::singleShot(0, this, [this] { close(); });
  else
    close();
  return *this;
}

void WINSHELL::end_after_failure(bool save_settings) {
  close_confirmed_ = true;
  save_settings_ = save_settings;
  PROBEENDEN();
}

WINSHELL& WINSHELL::SHOW(int nShowState) {
  library::show_window(*this, nShowState);
  setEnabled(false);
  const int limit = PROFIL.lBegruessung ? 4000 : 500;
  for (int counter = 1; counter <= limit && !cleaned_up_; counter += 100) {
    platform::process_events_for(platform::ui<platform::Clock>(), 100);
    // The frame is known once the window system has framed the window: the standard size counts it.
    fit_standard_size();
  }
  setEnabled(true);
  return *this;
}

// ---- placement ----

void WINSHELL::place(const library::Placement& p) {
  placement_ = p;
  library::FENAUFFENPOSITIONIEREN(*this, p.x, p.y, p.width, p.height);
}

void WINSHELL::fit_client_area(QSize needed) {
  needed_client_ = needed_client_.expandedTo(needed);
  fit_standard_size();
}

void WINSHELL::fit_standard_size() {
  if (needed_client_.isEmpty()) return;
  layout()->activate();  // the client area's size, also before the window is first shown
  // Frame, menu, tool bar and status bar around the client area.
  const library::Placement now = library::window_placement(*this);
  const QSize around = QSize(now.width, now.height) - client_area().size();
  // The window can not be made smaller than the client area needs, unless the screen has no room
  // for that: the mask then scrolls.
  const QSize room = QSize(library::GETMONITORWIDTH(), library::GETMONITORHEIGHT()) - around;
  client_area().setMinimumSize(library::scrolled_form_size(needed_client_, room.expandedTo({0, 0})));
  if (isVisible()) library::fit_into_area(*this);
  const QSize standard = standard_size().expandedTo(needed_client_ + around);
  _NSTANDARDWEITE = static_cast<std::uint16_t>(std::min(standard.width(), 0xFFFF));
  _NSTANDARDHOEHE = static_cast<std::uint16_t>(std::min(standard.height(), 0xFFFF));
  if (placement_stored_) return;
  const QSize size = QSize(placement_.width, placement_.height).expandedTo(standard_size());
  if (size != QSize(placement_.width, placement_.height)) place({placement_.x, placement_.y, size.width(), size.height()});
}

bool WINSHELL::greeting_painted() const { return GreetingCanvas::painted(); }

// ---- registry and protocol ----

WINSHELL& WINSHELL::REGISTERCHILD(ChildWindow& window, const std::string& kind, int reopen) {
  registry_.REGISTERCHILD(window, kind, reopen);
  windows_of_this_run_ = true;
  return *this;
}

WINSHELL& WINSHELL::REMOVECHILD(ChildWindow& window) {
  registry_.REMOVECHILD(window);
  if (!close_waits_for_children_ || cleaned_up_ || a_child_closes_after_work()) return *this;
  close_waits_for_children_ = false;
  // The closing window is still delivering its own close: the program's close follows after it.
  QTimer::singleShot(0, this, [this] {
    close_confirmed_ = true;
    close();
    close_confirmed_ = false;
  });
  return *this;
}

bool WINSHELL::a_child_closes_after_work() const {
  bool waits = false;
  registry_.for_each([&waits](ChildWindow& w) { waits = waits || w.CLOSEAFTERWORK(); });
  return waits;
}

void WINSHELL::tick_menu_item(const library::Symbol& item, bool checked) {
  if (!menu_) return;
  if (checked)
    menu_->CHECKITEM(item);
  else
    menu_->UNCHECKITEM(item);
}

WINSHELL& WINSHELL::ALLEAKTUALISIEREN(const ChildWindow* except) {
  if (oKoordMaske != nullptr && except != oKoordMaske) oKoordMaske->AKTUALISIEREN();
  registry_.for_each([](ChildWindow& w) { w.AKTUALISIEREN(); }, except);
  return *this;
}

WINSHELL& WINSHELL::FENSTEROEFFNEN(const std::function<void(std::string_view kind)>& reopened) {
  // Blanks around the list take none of its 30 places.
  const std::string list = platform::all_trim(library::GETINISTRING("Config", "FensOffen", user_ini(), 512));
  for (const std::string& token : window_list(list)) {
    pump_events();
    open_window(token);
    if (reopened) reopened(token);
  }
  windows_of_this_run_ = true;
  raise();
  activateWindow();
  return *this;
}

// ---- window events ----

void WINSHELL::resizeEvent(QResizeEvent* event) {
  GTOPAPPWINDOW::resizeEvent(event);
  if (oKoordMaske != nullptr) oKoordMaske->GROESSENEU();
}

void WINSHELL::changeEvent(QEvent* event) {
  GTOPAPPWINDOW::changeEvent(event);
  // On activation the coordinate mask takes the input focus.
  if (event->type() == QEvent::ActivationChange && isActiveWindow() && oKoordMaske != nullptr)
    oKoordMaske->widget().setFocus();
  if (event->type() != QEvent::WindowStateChange) return;
  if (isMinimized() && !_LMINIMIERT)
    minimise_children();
  else if (!isMinimized() && _LMINIMIERT)
    restore_children();
}

void WINSHELL::minimise_children() {
  _LMINIMIERT = true;
  registry_.for_each([](ChildWindow& w) {
    if (w.widget().isMinimized()) return;
    w.widget().showMinimized();
    pump_events();
  });
}

void WINSHELL::restore_children() {
  _LMINIMIERT = false;
  registry_.for_each([](ChildWindow& w) {
    if (!w.widget().isMinimized()) return;
    w.widget().showNormal();
    pump_events();
  });
}

bool WINSHELL::QUERYCLOSE() {
  return !PROFIL.lEndeNachfrage || FRAGE(this, "Programm beenden?");
}

std::optional<library::Placement> WINSHELL::ansicht() const {
  if (isMinimized()) return std::nullopt;  // a minimised window keeps the stored placement
  return library::window_placement(*this);
}

std::optional<std::string> WINSHELL::windows_to_store() const {
  if (!windows_of_this_run_) return std::nullopt;
  return registry_.open_kinds();
}

bool WINSHELL::PROFILSICHERN() { return save_profile(user_ini(), ansicht(), windows_to_store()).ok(); }

void WINSHELL::closeEvent(QCloseEvent* event) {
  if (cleaned_up_) {
    event->accept();
    return;
  }
  if (output_running_) {
    // The output lets events through, this close among them: it follows the output's end.
    close_after_output_ = true;
    event->ignore();
    return;
  }
  close_waits_for_children_ = false;
  if (!close_confirmed_ && !QUERYCLOSE()) {
    event->ignore();
    return;
  }
  // Section Config lists the windows open now; it is written only once every window has agreed
  // to close. A window that refuses (an editor with unsaved text) keeps the program running.
  const std::optional<library::Placement> placement = ansicht();
  const std::optional<std::string> fens_offen = windows_to_store();
  if (!close_all_children()) {
    close_waits_for_children_ = a_child_closes_after_work();
    event->ignore();
    return;
  }
  if (save_settings_) {
    // Settings that cannot be stored are not lost in silence: the box names the file and why.
    if (const platform::WriteStatus saved = save_profile(user_ini(), placement, fens_offen); !saved)
      error_box(this, "Die Einstellungen konnten nicht gespeichert werden!\n\n" + saved.error());
  }
  if (meldung_) {
    meldung_->DESTROY();
    meldung_.reset();
  }
  if (oKoordMaske != nullptr) oKoordMaske->request_close();
  event->accept();
  AUFRAEUMEN();
  QCoreApplication::quit();
}

void WINSHELL::AUFRAEUMEN() {
  if (cleaned_up_) return;
  cleaned_up_ = true;
  core::DBSCHLIESSEN();
  kartenliste_.reset();  // closes the map list
  if (menu_) menu_->DESTROY();
  aMenuItems.clear();
  aMenuTexts.clear();
  WINEXIT();
  help_.reset();
  PROFIL.aFarbPinsel = {};
  oDrucker.reset();
  if (meldung_) meldung_->DESTROY();
  if (oShell == this) oShell = nullptr;
  oKoordMaske = nullptr;
  oAktivesSubfenster = nullptr;
}

}  // namespace bx::shell
