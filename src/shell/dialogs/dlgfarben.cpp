/*
 * Lets the user choose five display colours and the strength and direction of the window gradient,
 * with a preview on the dialog's own canvas. DLGFARBEN_UI builds the controls; DLGFARBEN copies
 * the settings from PROFIL, and a choice alters only these copies, the controls and changed_.
 * FARBWEITER writes the copies back and has the open windows recolour themselves, while
 * FARBABBRECHEN just closes. Both ways end in done, which clears the copies, so the write-back has
 * to come before accept.
 */
#include "shell/dialogs/dlgfarben.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionSlider>
#include <cstdio>

#include "graphics/canvas/graphics.h"
#include "library/controls/predefined_colours.h"
#include "library/functions/window_func.h"
#include "library/windows/dialog_units.h"
#include "library/windows/form_builder.h"
#include "platform/qt/qtext.h"
#include "platform/qt/ui/choice_dialogs.h"
#include "platform/qt/ui/service.h"
#include "platform/text/cp1252.h"
#include "shell/globals.h"
#include "shell/help/help_display.h"
#include "shell/main/winshell.h"
#include "shell/registry/child_window.h"
#include "shell/title/icon.h"

namespace bx::shell {

using namespace platform::literals;

namespace {

// The defaults that FARBSTANDARD restores; the strength is also where the slider carries its tick.
constexpr int kStandardStrength = 15;
constexpr int kStandardDirection = 7;

QFont arial(int points, bool bold) {
  QFont f(QStringLiteral("Arial"), points);
  f.setBold(bold);
  return f;
}

// Works on a copy of the palette and changes a single role, so the widget keeps its other colours.
void set_base(QWidget& w, const QBrush& brush) {
  QPalette p = w.palette();
  p.setBrush(QPalette::Base, brush);
  w.setPalette(p);
}

void blue(QLabel& label) {
  QPalette p = label.palette();
  p.setColor(QPalette::WindowText, QColor(library::kPredefinedColour1));
  label.setPalette(p);
}

graphics::Color canvas_colour(const QColor& c) { return {c.red(), c.green(), c.blue()}; }

}  // namespace

TickSlider::TickSlider(QWidget* parent) : QSlider(Qt::Horizontal, parent) {}

void TickSlider::clear_ticks() {
  ticks_.clear();
  update();
}

// Ticks are slider values, not pixels. They are turned into positions at each paint, so they
// follow a change of size or range.
void TickSlider::set_tick(int nValue) {
  ticks_.push_back(nValue);
  update();
}

void TickSlider::paintEvent(QPaintEvent* event) {
  // The slider itself is painted first, so that the ticks lie on top of it.
  QSlider::paintEvent(event);
  if (ticks_.empty()) return;
  QStyleOptionSlider option;
  initStyleOption(&option);
  const QRect groove = style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderGroove, this);
  const QRect handle = style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, this);
  // The handle's centre travels only the groove's width less one handle width. With a groove of
  // 110 pixels from x 0 and a handle of 10, the span is 100, and value 15 of 0 to 20 lands at 0 +
  // 5 + 75 = 80, where the handle's centre stands for that value.
  const int span = groove.width() - handle.width();
  QPainter painter(this);
  painter.setPen(palette().color(QPalette::WindowText));
  for (int value : ticks_) {
    const int x = groove.x() + handle.width() / 2 +
                  QStyle::sliderPositionFromValue(minimum(), maximum(), value, span, option.upsideDown);
    painter.drawLine(x, height() - 4, x, height() - 1);
  }
}

// A ring of eight values: 7, 0, 4, 2, 5, 1, 6, 3 and back to 7, so eight presses return to the
// start. A number outside the ring stays as it is.
int next_direction(int nDir) {
  switch (nDir) {
    case 7: return 0;
    case 0: return 4;
    case 4: return 2;
    case 2: return 5;
    case 5: return 1;
    case 1: return 6;
    case 6: return 3;
    case 3: return 7;
    default: return nDir;
  }
}

// Three digits each for red, green and blue, without separators: 255, 0, 10 gives "255000010".
// Five colours make 45 characters, and the leading zeros keep each part at a fixed place.
std::string colour_digits(const std::array<QColor, 5>& colours) {
  std::string digits;
  for (const QColor& c : colours) {
    char nine[16];
    std::snprintf(nine, sizeof nine, "%03d%03d%03d", c.red(), c.green(), c.blue());
    digits += nine;
  }
  return digits;
}

const library::FormSpec& DLGFARBEN_UI::form_spec() {
  using library::ControlKind;
  // Built once and shared by all instances. The positions are dialog units, and the space left of
  // the direction button at (154, 155) is kept free for the slider.
  static const library::FormSpec spec{
      QSize(236, 209),
      QFont(QStringLiteral("MS Shell Dlg"), 8),
      {
          {100, "FARBFELD1", ControlKind::ReadOnlyEdit, "Beschreibare Felder", QRect(18, 41, 200, 15)},
          {101, "FARBFELD2", ControlKind::ReadOnlyEdit, "Nicht beschreibbare Felder", QRect(18, 61, 200, 15)},
          {102, "FARBFELD3", ControlKind::ReadOnlyEdit, "Aktualisierte Felder", QRect(18, 81, 200, 15)},
          {103, "FARBFELD4", ControlKind::ReadOnlyEdit, "Hintergrundfarbe der Fenster", QRect(24, 115, 189, 15)},
          {104, "FARBFELD5", ControlKind::ReadOnlyEdit, "Farbverlauf der Fenster", QRect(24, 135, 189, 15)},
          {106, "FARBRICHTUNG", ControlKind::PushButton, "Richtung", QRect(154, 155, 59, 14)},
          {107, "FARBSTANDARD", ControlKind::PushButton, "Standard", QRect(18, 179, 48, 15)},
          {108, "FARBHILFE", ControlKind::PushButton, "Hilfe", QRect(69, 179, 37, 15)},
          {109, "FARBABBRECHEN", ControlKind::PushButton, "Abbrechen", QRect(109, 179, 48, 15)},
          {110, "FARBWEITER", ControlKind::DefPushButton, std::string("Übernehmen"_cp), QRect(160, 179, 58, 15)},
          {111, "FESTERTEXT1", ControlKind::Text, std::string("Bitte in den gewünschten Bereich klicken"_cp),
           QRect(24, 22, 192, 11), Qt::AlignHCenter},
          // The heading of the lower group stands above the group's upper line, not on it.
          {112, "FESTERTEXT2", ControlKind::Text, "Hintergrundfarbe und Farbverlauf", QRect(18, 99, 200, 10)},
          {113, "GRUPPENFELD1", ControlKind::GroupBox, "", QRect(18, 14, 200, 22)},
          {114, "GRUPPENFELD2", ControlKind::GroupBox, "", QRect(18, 105, 200, 69)},
          {115, "GRUPPENFELD3", ControlKind::GroupBox, "", QRect(10, 7, 216, 194)},
          {116, "GRUPPENFELD4", ControlKind::GroupBox, "", QRect(2, 0, 232, 208)},
      }};
  return spec;
}

DLGFARBEN_UI::DLGFARBEN_UI(QWidget* owner, std::any xExtra)
    : DLGFARBEN_UI(library::FormArgs{owner, 0, nullptr, std::move(xExtra)}) {}

DLGFARBEN_UI::DLGFARBEN_UI(const library::FormArgs& args) : library::GDIALOGWINDOW(args, true) {
  PREINIT(args);
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  // The controls must exist before they can be fetched by name, and the names used below have to
  // match those in form_spec.
  const library::FormControls form = library::build_form(control_surface(), form_spec());
  for (int i = 0; i < 5; ++i) {
    FARBFELD[static_cast<std::size_t>(i)] = form.get<QLineEdit>("FARBFELD" + std::to_string(i + 1));
    FARBFELD[static_cast<std::size_t>(i)]->setFont(arial(10, true));
  }
  FARBRICHTUNG_BUTTON = form.get<QPushButton>("FARBRICHTUNG");
  FARBSTANDARD_BUTTON = form.get<QPushButton>("FARBSTANDARD");
  FARBHILFE_BUTTON = form.get<QPushButton>("FARBHILFE");
  FARBABBRECHEN_BUTTON = form.get<QPushButton>("FARBABBRECHEN");
  FARBWEITER_BUTTON = form.get<QPushButton>("FARBWEITER");
  for (QPushButton* b : {FARBRICHTUNG_BUTTON, FARBSTANDARD_BUTTON, FARBHILFE_BUTTON, FARBABBRECHEN_BUTTON, FARBWEITER_BUTTON})
    b->setFont(arial(8, true));
  FESTERTEXT1 = form.get<QLabel>("FESTERTEXT1");
  FESTERTEXT2 = form.get<QLabel>("FESTERTEXT2");
  for (QLabel* l : {FESTERTEXT1, FESTERTEXT2}) {
    l->setFont(arial(10, true));
    blue(*l);
  }
  // The slider is the one control the form builder does not make.
  GRADIENTSLIDER = new TickSlider(&control_surface());
  GRADIENTSLIDER->setObjectName(QStringLiteral("GRADIENTSLIDER"));
  // Converted with the base units of the form's font, so that the slider lines up with the
  // controls laid out in the same units.
  GRADIENTSLIDER->setGeometry(
      library::dialog_to_pixels(QRect(24, 155, 128, 14), library::dialog_base_units(form_spec().font)));
  GRADIENTSLIDER->setRange(0, 20);
  GRADIENTSLIDER->setFocusPolicy(Qt::StrongFocus);
  // The Tab key visits the slider at its place among the controls, before the buttons.
  const std::array<QWidget*, 6> chain = {GRADIENTSLIDER,   FARBRICHTUNG_BUTTON,  FARBSTANDARD_BUTTON,
                                         FARBHILFE_BUTTON, FARBABBRECHEN_BUTTON, FARBWEITER_BUTTON};
  // Each call ties one pair of neighbours, so the loop starts at the second control.
  for (std::size_t i = 1; i < chain.size(); ++i) QWidget::setTabOrder(chain[i - 1], chain[i]);
  // Pins the size reached so far, so the user cannot resize the dialog.
  setFixedSize(size());
  setStatusTip(QStringLiteral("Farben"));
  setWindowIcon(ICOAPP_UI());
  END_FORM(args, {"DLGFARBEN_UI", "Farben", ""});
}

DLGFARBEN::DLGFARBEN(QWidget* owner) : DLGFARBEN_UI(owner) {
  library::FENAUFFENZENTRIEREN(*this);
  colours_ = PROFIL.aFarben;
  brushes_ = PROFIL.aFarbPinsel;
  strength_ = PROFIL.nGradient;
  direction_ = PROFIL.nGradDir;
  for (std::size_t i = 0; i < 5; ++i) {
    set_base(*FARBFELD[i], brushes_[i]);
    FARBFELD[i]->installEventFilter(this);
  }
  GRADIENTSLIDER->setPageStep(1);
  GRADIENTSLIDER->setTickPosition(QSlider::NoTicks);
  GRADIENTSLIDER->clear_ticks();
  GRADIENTSLIDER->set_tick(kStandardStrength);
  // Set before the signals are connected, so that the starting value does not count as a change.
  GRADIENTSLIDER->setValue(strength_);
  QObject::connect(GRADIENTSLIDER, &QSlider::sliderReleased, this, [this] { HORIZONTALSLIDE(); });
  // While the handle is dragged the value changes are ignored, and the release brings the final
  // one. Keyboard steps have no release and are taken here.
  QObject::connect(GRADIENTSLIDER, &QSlider::valueChanged, this, [this] {
    if (!GRADIENTSLIDER->isSliderDown()) HORIZONTALSLIDE();
  });
  const std::pair<QPushButton*, void (DLGFARBEN::*)()> buttons[] = {
      {FARBRICHTUNG_BUTTON, &DLGFARBEN::FARBRICHTUNG}, {FARBSTANDARD_BUTTON, &DLGFARBEN::FARBSTANDARD},
      {FARBHILFE_BUTTON, &DLGFARBEN::FARBHILFE},       {FARBABBRECHEN_BUTTON, &DLGFARBEN::FARBABBRECHEN},
      {FARBWEITER_BUTTON, &DLGFARBEN::FARBWEITER}};
  for (const auto& [button, method] : buttons)
    QObject::connect(button, &QPushButton::clicked, this, [this, m = method] { (this->*m)(); });
  FARBWEITER_BUTTON->setFocus();
  changed_ = false;
}

bool DLGFARBEN::eventFilter(QObject* watched, QEvent* event) {
  // The read-only fields serve as buttons: gaining the focus opens the colour choice. The test for
  // visibility keeps focus events during the opening of the dialog from doing so.
  if (event->type() == QEvent::FocusIn && isVisible()) {
    for (std::size_t i = 0; i < 5; ++i) {
      if (watched != FARBFELD[i]) continue;
      // The focus goes on at once, so that a second click on the field is a new choice.
      FARBWEITER_BUTTON->setFocus();
      EDITFOCUSCHANGE(static_cast<int>(i) + 1);
      break;
    }
  }
  // The event goes on to the base class even when a field has reacted to it.
  return DLGFARBEN_UI::eventFilter(watched, event);
}

void DLGFARBEN::EDITFOCUSCHANGE(int nIndex) {
  if (nIndex < 1 || nIndex > 5) return;
  const auto i = static_cast<std::size_t>(nIndex - 1);
  const QColor chosen = platform::ui<platform::ColourDialog>().choose(this, colours_[i]);
  // An unchanged colour ends here, so changed_ stays as it was and nothing is repainted.
  if (chosen.rgb() == colours_[i].rgb()) return;
  set_colour(nIndex, chosen);
  // Only fields 4 and 5, window background and gradient, show on the canvas; the first three are
  // seen in their own field.
  if (nIndex >= 4) PAINTNEW();
}

// Takes an index from 1 to 5 and does not check it. Colour and brush are changed together, since
// FARBWEITER stores both.
void DLGFARBEN::set_colour(int index, const QColor& colour) {
  const auto i = static_cast<std::size_t>(index - 1);
  changed_ = true;
  colours_[i] = colour;
  brushes_[i] = QBrush(colour);
  set_base(*FARBFELD[i], brushes_[i]);
}

void DLGFARBEN::HORIZONTALSLIDE() {
  // Both slider signals lead here, so a value already taken over, or a drag that ends where it
  // began, is dropped.
  if (GRADIENTSLIDER->value() == strength_) return;
  strength_ = GRADIENTSLIDER->value();
  changed_ = true;
  PAINTNEW();
}

void DLGFARBEN::FARBRICHTUNG() {
  direction_ = next_direction(direction_);
  changed_ = true;
  PAINTNEW();
}

void DLGFARBEN::FARBSTANDARD() {
  for (int index = 1; index <= 5; ++index) {
    const QColor& standard = PROFIL.aFarbenStandard[static_cast<std::size_t>(index - 1)];
    if (colours_[static_cast<std::size_t>(index - 1)].rgb() != standard.rgb()) set_colour(index, standard);
  }
  if (GRADIENTSLIDER->value() != kStandardStrength) {
    strength_ = kStandardStrength;
    // The new strength is already stored, so the slider's signal is not needed. The slider still
    // moves, because its repaint does not depend on the signal.
    const QSignalBlocker quiet(GRADIENTSLIDER);
    GRADIENTSLIDER->setValue(kStandardStrength);
    changed_ = true;
  }
  if (direction_ != kStandardDirection) {
    direction_ = kStandardDirection;
    changed_ = true;
  }
  // changed_ may also stem from an earlier choice; the preview is then painted again without a
  // difference.
  if (changed_) PAINTNEW();
}

void DLGFARBEN::FARBHILFE() { HELPDISPLAY("a_farbeinstellung"); }

void DLGFARBEN::FARBABBRECHEN() { reject(); }

void DLGFARBEN::FARBWEITER() {
  if (changed_) {
    // The digit text and the colours are set together so that they agree. PROFIL is filled
    // completely before the mask and the windows are told, since FARBENNEU gets no arguments.
    PROFIL.cFarben = colour_digits(colours_);
    PROFIL.aFarben = colours_;
    PROFIL.aFarbPinsel = brushes_;
    PROFIL.nGradient = strength_;
    PROFIL.nGradDir = direction_;
    if (oKoordMaske != nullptr) oKoordMaske->FARBENNEU();
    if (oShell != nullptr) oShell->registry().for_each([](ChildWindow& w) { w.FARBENNEU(); });
  }
  accept();
}

// Leaves invalid colours and empty brushes behind, so the copies must not be used after this.
void DLGFARBEN::CLOSE() {
  colours_ = {};
  brushes_ = {};
}

// In Qt accept and reject both end here, as does closing the window, which is treated as a reject.
void DLGFARBEN::done(int nResult) {
  CLOSE();
  DLGFARBEN_UI::done(nResult);
}

// Paints from the dialog's copies, not from PROFIL, so the preview shows choices not yet taken
// over. Nothing is painted until the dialog is visible and has a canvas.
void DLGFARBEN::PAINT() {
  if (!isVisible() || !_OGRAPHICS) return;
  _OGRAPHICS->SETBACKGROUNDCOLOR(canvas_colour(colours_[3]));
  _OGRAPHICS->SETGRADIENTCOLOR(canvas_colour(colours_[4]));
  _OGRAPHICS->PAINTSPOTCANVAS(strength_, direction_);
}

}  // namespace bx::shell
