#pragma once
// DLGFARBEN: the modal dialog "Farben" for the five program colours, the strength and the
// direction of the background gradient. It works on copies of the settings and paints its own
// background with them, so it previews the look of the windows; "Übernehmen" writes the copies
// into the settings (when anything changed) and has the mask and every open window re-apply
// their colours; "Abbrechen" and the close box discard them.

#include <QBrush>
#include <QColor>
#include <QSlider>
#include <any>
#include <array>
#include <vector>

#include "library/windows/form_windows.h"

class QLineEdit;
class QPushButton;
class QLabel;

namespace bx::library {
struct FormSpec;
}

namespace bx::shell {

// A horizontal slider with tick marks at chosen values only (Qt's own ticks come at a fixed
// interval): drawn below the groove under the thumb's centre at that value.
class TickSlider : public QSlider {
 public:
  explicit TickSlider(QWidget* parent);
  void clear_ticks();
  void set_tick(int nValue);
  const std::vector<int>& ticks() const { return ticks_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  std::vector<int> ticks_;
};

class DLGFARBEN_UI : public library::GDIALOGWINDOW {
 public:
  // The owner and the extra value of a dialog form (library::FormArgs); DLGFARBEN passes none.
  explicit DLGFARBEN_UI(QWidget* owner, std::any xExtra = {});
  explicit DLGFARBEN_UI(const library::FormArgs& args);
  static const library::FormSpec& form_spec();

  // The controls: Qt children of the form, made with it and destroyed with it.
  std::array<QLineEdit*, 5> FARBFELD{};
  TickSlider* GRADIENTSLIDER;
  QPushButton* FARBRICHTUNG_BUTTON;
  QPushButton* FARBSTANDARD_BUTTON;
  QPushButton* FARBHILFE_BUTTON;
  QPushButton* FARBABBRECHEN_BUTTON;
  QPushButton* FARBWEITER_BUTTON;
  QLabel* FESTERTEXT1;
  QLabel* FESTERTEXT2;
};

class DLGFARBEN : public DLGFARBEN_UI {
 public:
  explicit DLGFARBEN(QWidget* owner);

  // A colour field gained the focus: the colour choice for it (index 1 to 5).
  void EDITFOCUSCHANGE(int nIndex);
  // The slider's thumb was moved.
  void HORIZONTALSLIDE();
  void FARBRICHTUNG();
  void FARBSTANDARD();
  void FARBHILFE();
  void FARBABBRECHEN();
  void FARBWEITER();
  void PAINT() override;
  // The closing steps, run however the dialog ends (a button, Esc, the close box): the working
  // colours and brushes are dropped; what was applied stays in the settings, which hold their own
  // copies. Once dropped, the colours are invalid.
  void CLOSE();
  // Every end of the dialog: CLOSE, then the dialog closes.
  void done(int nResult) override;

  // The working state, for tests.
  const std::array<QColor, 5>& colours() const { return colours_; }
  int strength() const { return strength_; }
  int direction() const { return direction_; }
  bool changed() const { return changed_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void set_colour(int index, const QColor& colour);

  std::array<QColor, 5> colours_;
  std::array<QBrush, 5> brushes_;
  int strength_ = 0;
  int direction_ = 0;
  bool changed_ = false;
};

// The next gradient direction of the "Richtung" cycle 7, 0, 4, 2, 5, 1, 6, 3; any other value
// stays.
int next_direction(int nDir);

// The 45 digits of the Farben setting: three per component, red, green, blue, colour 1 to 5.
std::string colour_digits(const std::array<QColor, 5>& colours);

}  // namespace bx::shell
