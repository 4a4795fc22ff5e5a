#pragma once
// The main window's status bar with ranked messages: every text arrives with a kind, the bar keeps
// the last text of each kind and shows a text only when its kind is at least the kind shown, so a
// lower-ranking text never hides a higher-ranking one. It also shows the date and the time.
// Transient texts give way to the permanent text when the time-out runs out; an error text then
// stays in view and only gives up its rank, so that the next text of any kind replaces it.
// A text too long for the message area is shortened there (MessageField) and whole in its tip.

#include <QStatusBar>
#include <array>
#include <optional>
#include <string>
#include <string_view>

class QDate;
class QDateTime;
class QLabel;
class QMainWindow;
class QTimer;

namespace bx::library {

class MessageField;

// Message kinds in rising rank; 0 stands for nothing shown.
enum MessageKind : int {
  kMessageNone = 0,
  kMessagePermanent = 1,
  kMessageMenu = 2,     // description of the highlighted menu entry
  kMessageControl = 3,  // description of the control under the mouse, progress texts
  kMessageError = 4,
};

class STATUSBAR2 : public QStatusBar {
  Q_OBJECT

 public:
  // Made for its owner window, which installs it with setStatusBar (replacing and deleting its
  // old status bar). Status tips of the owner's menus and controls arrive through SETMESSAGE.
  explicit STATUSBAR2(QMainWindow* owner = nullptr);
  ~STATUSBAR2() override;

  // Takes a text of kind 1 to 4; any other kind is ignored.
  void SETMESSAGE(std::string_view text, int kind = kMessagePermanent);

  // The platform's text properties, delivered with their kinds.
  void CONTROLTEXT(std::string_view text) { SETMESSAGE(text, kMessageControl); }
  void PERMANENTTEXT(std::string_view text) { SETMESSAGE(text, kMessagePermanent); }

  // Time-out of transient texts in seconds (0: none).
  void TIMEOUT(int seconds) { timeout_ = seconds; }
  int TIMEOUT() const { return timeout_; }
  void ERRORMESSAGEBEEP(bool on) { error_beep_ = on; }
  bool ERRORMESSAGEBEEP() const { return error_beep_; }

  // The date item shows the given day (the day the program started) and keeps it; the time
  // display follows the clock every second.
  void add_date_item(const QDate& today);
  void show_time(bool on);
  void update_clock(const QDateTime& now);
  std::string date_text() const;
  std::string time_text() const;

  // One second of the time-out: when it runs out, the transient text gives way to the permanent
  // one, and an error text stays with the rank of the permanent text.
  void timeout_tick();
  // Ends a shown transient text of that kind at once, as its time-out does; a text of another
  // kind stays.
  void end_text(int kind);

  // The whole text of the message area (the field may show it shortened).
  std::string message_area() const;
  MessageField& message_field() const { return *message_; }
  // The rank of the text in the message area.
  int shown_kind() const { return shown_kind_; }
  // The text stored for a kind (nothing while none arrived), and the last text received for it.
  const std::optional<std::string>& slot(int kind) const { return slots_.at(index(kind)); }
  const std::string& last_text(int kind) const { return last_.at(index(kind)); }
  bool timeout_running() const { return timeout_running_; }
  int timeout_count() const { return timeout_count_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  static std::size_t index(int kind) { return static_cast<std::size_t>(kind - 1); }
  void show_text(const std::string& text, int kind);
  // The transient text gives way to the permanent one.
  void show_permanent();
  bool menu_tracking() const;

  QMainWindow* owner_;  // not owned: the main window that holds the status bar and outlives it
  std::array<std::optional<std::string>, 4> slots_{};
  std::array<std::string, 4> last_{};
  int shown_kind_ = kMessageNone;
  int timeout_ = 0;
  int timeout_count_ = 0;
  bool timeout_running_ = false;
  bool error_beep_ = false;
  MessageField* message_;   // owned by the status bar as its one normal widget
  QLabel* date_ = nullptr;  // owned by the status bar as permanent widgets
  QLabel* time_ = nullptr;  // owned by the status bar as a permanent widget
  QTimer* clock_;  // a Qt child of the status bar, which deletes it
};

}  // namespace bx::library
