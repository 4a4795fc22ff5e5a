#pragma once
// A small free-standing notice window: a text wrapped to a width, optionally a picture beside it,
// optionally a count-down of whole seconds in the caption that ends the box at zero. It can keep
// each text for a minimum time and hide itself instead of closing, so that one box serves again
// and again. Positions inside the box are reckoned from its lower-left corner, y upward.

#include <QIcon>
#include <QPixmap>
#include <QWidget>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/qt/ui/clock.h"

class QLabel;

namespace bx::library {

// No picture, an icon (shown at 32 x 32), a bitmap, or the number of an icon resource of the
// program (a number of 0 or less, or one that names no icon, gives no picture).
using WaitPicture = std::variant<std::monostate, QIcon, QPixmap, int>;

class WAITBOX : public QWidget {
 public:
  // A box with an owner is deleted with the owner when it is still alive; on the screen every box
  // is a window of its own, which the window manager neither keeps above the owner nor moves
  // with it. nSeconds > 0 starts the
  // count-down; nWidth is the wrap width (400 when not given, at least 100); nMinSeconds is taken
  // only with lHideOnClose and when smaller than nSeconds.
  WAITBOX(QWidget* oOwner, std::optional<std::string> cTitle, std::optional<std::string> cText, int nSeconds = 0,
          std::optional<int> nWidth = std::nullopt, WaitPicture xIcon = {}, bool lFixedWidth = false,
          bool lIconRight = false, bool lHideOnClose = false, int nMinSeconds = 0);
  ~WAITBOX() override;
  WAITBOX(const WAITBOX&) = delete;
  WAITBOX& operator=(const WAITBOX&) = delete;

  // Shows the box centred on the screen and lets pending events (its painting) be handled. The
  // box is always shown normal: a show state is accepted and not used.
  WAITBOX& SHOW(std::optional<int> kShowState = std::nullopt);
  // Waits out the minimum display time, then replaces the text and lays the box out again.
  WAITBOX& SETTEXT(std::optional<std::string> cText);
  WAITBOX& TEXTVALUE(std::optional<std::string> cText) { return SETTEXT(std::move(cText)); }
  // Restarts the count-down.
  WAITBOX& RESETTIMER();
  // The seconds left, never below 0.
  int TIMER() const;
  // Asked when the box is to close: with hide-on-close it hides and answers FALSE.
  bool QUERYCLOSE();
  // Ends the box as the count-down does: closes it unless QUERYCLOSE refuses.
  void ENDWINDOW();
  // Ends the box for good: the count-down stops and the window goes away; the controls and the
  // picture go with the object. Also run when the object is deleted.
  WAITBOX& DESTROY();

  // What the box shows, for its owner and for tests.
  std::string caption() const;
  const std::vector<std::string>& lines() const { return lines_; }
  const QLabel& text_control() const { return *text_; }
  const QLabel* picture_control() const { return picture_; }
  // The width of a text in the box's font.
  int text_width(const std::string& text) const;

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void tick();
  void wait_minimum_time();
  std::vector<std::string> wrap(const std::string& text) const;
  void lay_out();
  void set_caption(const std::string& text);
  void stop_timer();

  int seconds_ = 0;
  int elapsed_ = 0;
  int min_seconds_ = 0;
  int wrap_width_ = 400;
  int picture_width_ = 0;
  int picture_height_ = 0;
  std::string title_;
  bool fixed_width_ = false;
  bool icon_right_ = false;
  bool hide_on_close_ = false;
  platform::Clock::TimerId timer_ = 0;
  QLabel* text_ = nullptr;     // owned by the window
  QLabel* picture_ = nullptr;  // owned by the window; null without picture
  std::vector<std::string> lines_;
};

}  // namespace bx::library
