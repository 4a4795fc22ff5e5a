/*
 * Gathers facts about the installation and the machine, formats them into one text block and shows
 * it in a dialog with link buttons. current_system_facts reads the outside values into a plain
 * struct; urheber_info turns that struct and a text table into the block without touching a
 * control, so it can be run with any facts. The constructor depends on its order: SETSPRACHE fills
 * the tables, SPRACHE puts them on the controls, and only then can the links be fitted and the
 * block be built. done() empties the tables through CLOSE, so texts() must not be called
 * afterwards.
 */
#include "shell/dialogs/dlgurheber.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSysInfo>
#include <cmath>
#include <cstdio>

#include "graphics/kit/kit.h"
#include "library/controls/gtransgroupbox.h"
#include "library/controls/predefined_colours.h"
#include "library/functions/window_func.h"
#include "library/text/fast_string.h"
#include "library/windows/form_builder.h"
#include "platform/qt/qtext.h"
#include "platform/qt/ui/launcher.h"
#include "platform/sys/computer_info.h"
#include "platform/text/cp1252.h"
#include "platform/trafo/trafolib.h"
#include "shell/globals.h"
#include "shell/title/icon.h"
#include "shell/web/maker_site.h"
#include "shell/web/openurl.h"

namespace bx::shell {

using namespace platform::literals;

namespace {

QFont arial(int points, bool bold, bool underline = false) {
  QFont f(QStringLiteral("Arial"), points);
  f.setBold(bold);
  f.setUnderline(underline);
  return f;
}

// A link's font made smaller, down to 6 points, until its whole caption fits its button.
void fit_link(QPushButton& link) {
  QFont font = link.font();
  // The 4 extra pixels leave a margin beside the caption. A caption still too wide at 6 points
  // stays at 6, and a font sized in pixels reports -1 points and passes unchanged.
  while (font.pointSize() > 6 && QFontMetrics(font).horizontalAdvance(link.text()) + 4 > link.width()) {
    font.setPointSize(font.pointSize() - 1);
  }
  link.setFont(font);
}

// Sets both roles because labels draw their text with WindowText and buttons with ButtonText; the
// rest of the control's palette is kept.
void text_colour(QWidget& w, const QColor& c) {
  QPalette p = w.palette();
  p.setColor(QPalette::WindowText, c);
  p.setColor(QPalette::ButtonText, c);
  w.setPalette(p);
}

std::string replaced(std::string text, std::string_view from, std::string_view to) {
  // The search goes on behind the inserted text, so a replacement that contains the searched text
  // is not replaced again. The searched text must not be empty: it would match everywhere and the
  // loop could not end.
  for (std::size_t at = 0; (at = text.find(from, at)) != std::string::npos; at += to.size())
    text.replace(at, from.size(), to);
  return text;
}

// Rounds to the nearest whole KB of 1024 bytes, halves upwards: 1536 bytes are 1.5 and show as "2
// KB".
std::string kilobytes(double bytes) { return std::to_string(std::llround(bytes / 1024.0)) + " KB"; }

constexpr const char* kCrLf = "\r\n";

// Each entry becomes one value line of the information block. Neighbouring literals are joined, so
// only the commas separate the entries; a dropped comma would merge two attributions.
constexpr std::string_view kAttributions[] = {
    "© Statistisches Bundesamt (Destatis), 2021 – Gemeindeverzeichnis-Informationssystem GV-ISys, "
    "Gebietsstand 31.12.2020; Datenlizenz Deutschland – Namensnennung – Version 2.0 "
    "(www.govdata.de/dl-de/by-2-0); Daten verändert (Namen gekürzt, Koordinaten nach DHDN umgerechnet)."_cp,
    "© GeoBasis-DE / BKG 2021 (Daten verändert), www.bkg.bund.de; Datenlizenz Deutschland – "
    "Namensnennung – Version 2.0 (www.govdata.de/dl-de/by-2-0)"_cp,
    "Ortsteile: GeoNames (www.geonames.org), CC BY 4.0 (creativecommons.org/licenses/by/4.0/); "
    "Auswahl und Koordinaten nach DHDN umgerechnet."_cp,
    "TK25-Blattnamen aus dem R-Paket rgeo (Markus Dumke, github.com/markusdumke/rgeo), MIT-Lizenz, "
    "Copyright (c) 2021 Markus Dumke; ursprünglich aus der KML tkq_deutschland.kml der Arbeitskreise "
    "Heimische Orchideen (AHO)."_cp,
    "Unterscheidungszeichen nach MarkTiedemann/unterscheidungszeichen (CC0 1.0), Grundlage: Wikipedia, "
    "Liste der Kfz-Kennzeichen in Deutschland"_cp,
};

// The maker's address block: firm, street, town, country, telephone, e-mail.
std::string address_block() {
  return std::string(kMakerFirm) + std::string("\nKartenweg 1\n12345 Musterstadt\nDeutschland\nTelefon 0000 000000\nEmail ") +
         std::string(kMakerEmail);
}

}  // namespace

SystemFacts current_system_facts() {
  SystemFacts f;
  // The path comes without a closing slash; adding one makes it look like the user folder shown
  // below it.
  f.install_folder = platform::from_qstring(QCoreApplication::applicationDirPath()) + "/";
  f.user_folder = PFADE.cBenutzer;
  f.trafolib_version = platform::getdllversion();
  f.graphics_version = graphics::GETGRAPHICSVERSION();
  f.ui_version = graphics::GETUIVERSION();
  f.operating_system = platform::from_qstring(QSysInfo::prettyProductName() + QStringLiteral(" (") +
                                              QSysInfo::kernelType() + QStringLiteral(" ") +
                                              QSysInfo::kernelVersion() + QStringLiteral(")"));
  f.memory_total = platform::MEMORYEX(0);
  f.memory_available = platform::MEMORYEX(1);
  f.memory_load = platform::MEMORYEX(100);
  f.disclaimer = platform::getdisclaimer();
  return f;
}

// The table t holds the texts of one language and needs at least 11 entries, since at() throws on
// a shorter one. The order of the lines is fixed here and does not follow the order of the table.
std::string urheber_info(const SystemFacts& f, const std::vector<std::string>& t) {
  // Entries are counted from 1 here: heading(8) reads t.at(7), "Installationsverzeichnis".
  // Elsewhere in the dialog the same table is read with indices from 0.
  auto heading = [&t](std::size_t entry) { return t.at(entry - 1) + ":" + kCrLf; };
  auto value = [](const std::string& v) { return "\t" + v + kCrLf; };
  // The "#" in the third text stands for the library's name: "Verwendet # Version" becomes
  // "Verwendet TrafoLib Version:".
  auto library_line = [&t](std::string_view name) { return replaced(t.at(2), "#", name) + ":" + kCrLf; };
  std::string s;
  s += heading(8) + value(f.install_folder);
  s += heading(9) + value(f.user_folder);
  // Appended without a separator, which is why the user folder has to end in "/".
  s += heading(10) + value(f.user_folder + "UserData/");
  s += library_line("TrafoLib") + value(f.trafolib_version);
  char graphics[32];
  // The interface version is cut to its last two digits and padded with a zero: 3.5 and 1207 give
  // "3.50 UI07". snprintf cuts off anything that would overrun the buffer.
  std::snprintf(graphics, sizeof graphics, "%.2f UI%02d", f.graphics_version, f.ui_version % 100);
  s += library_line("Tessaly") + value(graphics);
  s += heading(4) + value(f.operating_system);
  s += heading(11) + value(kilobytes(f.memory_total));
  s += heading(5) + value(kilobytes(f.memory_available));
  s += heading(7) + value(std::to_string(std::llround(f.memory_load)) + "%");
  // The sources of the register data, with the attributions their licences ask for.
  s += std::string("Datenquellen:") + kCrLf;
  for (std::string_view line : kAttributions) s += value(std::string(line));
  s += kCrLf;
  // The disclaimer: its first line dropped, its second kept, the rest in the program's name and
  // re-wrapped.
  const std::string& d = f.disclaimer;
  const std::size_t first = d.find(kCrLf);
  // With no line break there is only the first line, which is dropped, so nothing is added.
  if (first == std::string::npos) return s;
  const std::size_t second = d.find(kCrLf, first + 2);
  // With a single line break the second line is also the last; it is added as it stands, without
  // renaming or wrapping.
  if (second == std::string::npos) return s + d.substr(first + 2);
  // Takes the second line with its CR LF. For "A", "B", "C" joined by CR LF, first is 1 and second
  // is 4, so this copies 3 characters from position 3 and the rest starts at 6.
  s += d.substr(first + 2, second + 2 - (first + 2));
  std::string rest = replaced(d.substr(second + 2), "TrafoLib", "BLATTIX");
  // The old line breaks become spaces before the wrapping, so that they do not survive as short
  // lines inside the newly wrapped text.
  rest = replaced(std::move(rest), kCrLf, " ");
  return s + library::FASTMAKELINES(rest, 50, "");
}

const library::FormSpec& DLGURHEBER_UI::form_spec() {
  using library::ControlKind;
  // The names are the keys for the constructor's lookups. Most captions are replaced when the
  // dialog is filled, but "Email" stays as written here, because that button is not in the list
  // SPRACHE works through.
  static const library::FormSpec spec{
      QSize(202, 275),
      QFont(QStringLiteral("MS Shell Dlg"), 8),
      {
          // The name in its 24-point font needs 22 units of height; the version line below it
          // starts there and still ends where the information block begins.
          {100, "TEXT1", ControlKind::Text, "PROGRAMM", QRect(2, 0, 196, 22), Qt::AlignHCenter},
          {101, "MULTILINEEDIT", ControlKind::MultiLineEdit, "", QRect(2, 36, 198, 124)},
          {102, "TEXT2", ControlKind::Text, "Version", QRect(2, 22, 198, 14), Qt::AlignCenter},
          {103, "URHEBEROK", ControlKind::DefPushButton, "Weiter", QRect(162, 260, 38, 14)},
          {104, "URHEBEREMAIL", ControlKind::PushButton, "Email", QRect(133, 260, 27, 14)},
          {105, "URHEBERBESTELL", ControlKind::PushButton, "Bestellung", QRect(77, 260, 53, 14)},
          {106, "URHEBERINTERNET", ControlKind::PushButton, std::string(kMakerHost), QRect(2, 260, 72, 14)},
          {107, "TEXT4", ControlKind::Text, "Hinweis", QRect(2, 231, 196, 27), Qt::AlignHCenter},
          {108, "TEXT5", ControlKind::Text, "Anschrift", QRect(10, 172, 139, 52)},
          {109, "FIXEDICON1", ControlKind::Icon, "", QRect(165, 182, 28, 24)},
          {110, "GROUPBOX1", ControlKind::GroupBox, "Urheber", QRect(2, 162, 152, 64)},
      }};
  return spec;
}

DLGURHEBER_UI::DLGURHEBER_UI(QWidget* owner, std::any xExtra)
    : DLGURHEBER_UI(library::FormArgs{owner, 0, nullptr, std::move(xExtra)}) {}

DLGURHEBER_UI::DLGURHEBER_UI(const library::FormArgs& args) : library::GDIALOGWINDOW(args, true) {
  PREINIT(args);
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  const library::FormControls form = library::build_form(control_surface(), form_spec());
  TEXT1 = form.get<QLabel>("TEXT1");
  MULTILINEEDIT = form.get<QPlainTextEdit>("MULTILINEEDIT");
  TEXT2 = form.get<QLabel>("TEXT2");
  URHEBEROK_BUTTON = form.get<QPushButton>("URHEBEROK");
  URHEBEREMAIL_BUTTON = form.get<QPushButton>("URHEBEREMAIL");
  URHEBERBESTELL_BUTTON = form.get<QPushButton>("URHEBERBESTELL");
  URHEBERINTERNET_BUTTON = form.get<QPushButton>("URHEBERINTERNET");
  TEXT4 = form.get<QLabel>("TEXT4");
  TEXT5 = form.get<QLabel>("TEXT5");
  FIXEDICON1 = form.get<library::GTRANSFIXEDICON>("FIXEDICON1");
  GROUPBOX1 = form.get<library::GTRANSGROUPBOX>("GROUPBOX1");
  TEXT1->setFont(arial(24, true));
  MULTILINEEDIT->setFont(arial(8, false));
  MULTILINEEDIT->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  // Without wrapping, each value stays on one line behind its TAB; the long attributions are
  // reached with the horizontal scroll bar.
  MULTILINEEDIT->setLineWrapMode(QPlainTextEdit::NoWrap);
  TEXT2->setFont(arial(12, true));
  URHEBEROK_BUTTON->setFont(arial(8, true));
  // Flat, underlined and with a hand cursor, these buttons look like links but keep the clicked
  // signal and keyboard handling of a button.
  for (QPushButton* link : {URHEBEREMAIL_BUTTON, URHEBERBESTELL_BUTTON, URHEBERINTERNET_BUTTON}) {
    link->setFont(arial(8, true, true));
    link->setFlat(true);
    link->setCursor(Qt::PointingHandCursor);
  }
  TEXT4->setFont(arial(8, true));
  TEXT4->setWordWrap(true);
  text_colour(*TEXT4, QColor(library::kPredefinedColour4));
  TEXT5->setFont(arial(8, true));
  GROUPBOX1->setFont(arial(8, true));
  GROUPBOX1->set_text_color(QColor(library::kPredefinedColour1));
  FIXEDICON1->set_icon(ICOAPP_UI());
  setFixedSize(size());
  setWindowIcon(ICOAPP_UI());
  // The form's caption is empty; the dialog sets it from its language table.
  END_FORM(args, {"DLGURHEBER_UI", "", ""});
}

DLGURHEBER::DLGURHEBER(QWidget* owner, const SystemFacts& facts) : DLGURHEBER_UI(owner) {
  library::FENZENTRIEREN(*this);
  SETSPRACHE();
  SPRACHE(1);
  // Has to follow SPRACHE, because the fitting measures the caption the button has at this moment.
  for (QPushButton* link : {URHEBEREMAIL_BUTTON, URHEBERBESTELL_BUTTON, URHEBERINTERNET_BUTTON}) fit_link(*link);
  TEXT1->setText(platform::to_qstring(cProgName));
  TEXT2->setText(platform::to_qstring(texts(1).at(1) + " " + cVersion));
  // The block is built with CR LF; the text control gets plain line feeds as its line ends.
  MULTILINEEDIT->setPlainText(platform::to_qstring(replaced(urheber_info(facts, texts(1)), kCrLf, "\n")));
  TEXT4->setText(platform::to_qstring(texts(1).at(5)));
  const std::pair<QPushButton*, void (DLGURHEBER::*)()> buttons[] = {
      {URHEBEROK_BUTTON, &DLGURHEBER::URHEBEROK},
      {URHEBERINTERNET_BUTTON, &DLGURHEBER::URHEBERINTERNET},
      {URHEBERBESTELL_BUTTON, &DLGURHEBER::URHEBERBESTELL},
      {URHEBEREMAIL_BUTTON, &DLGURHEBER::URHEBEREMAIL}};
  // The member pointer is copied into the lambda, which lives on after the loop and its local
  // table are gone.
  for (const auto& [button, method] : buttons)
    QObject::connect(button, &QPushButton::clicked, this, [this, m = method] { (this->*m)(); });
  URHEBEROK_BUTTON->setFocus();
}

void DLGURHEBER::SETSPRACHE() {
  // Position i here belongs to pair i in the control texts below, so an entry added to or moved in
  // one list must be changed in the other too. The first half of a pair is the caption, the second
  // the status tip.
  _ACONTROLS = {GROUPBOX1, URHEBERINTERNET_BUTTON, URHEBERBESTELL_BUTTON, URHEBEROK_BUTTON, TEXT5};
  _ACONTROLTEXTE = {{{" Autor / Vertriebsfirma", ""},
                     {std::string(kMakerHost), ""},
                     {"Bestellung", ""},
                     {"Weiter", ""},
                     {address_block(), ""}}};
  // These texts are found by position, by the window title, the constructor and urheber_info.
  // Inserting one in the middle shifts the headings behind it, so new texts belong at the end.
  _ATEXTE = {{"Urheber und Informationen",
              "Version",
              "Verwendet # Version",
              "Betriebssystem",
              std::string("Verfügbarer physikalischer Arbeitsspeicher"_cp),
              std::string("Dieses Programm ist urheberrechtlich geschützt. Die Registerdaten stammen aus "
                          "öffentlichen Quellen (siehe README)."_cp),
              "Auslastung des Arbeitsspeichers",
              "Installationsverzeichnis",
              "Programmdatenverzeichnis",
              "Benutzerdatenverzeichnis",
              "Gesamter physikalischer Arbeitsspeicher"}};
}

void DLGURHEBER::SPRACHE(int nSprache) {
  // Languages count from 1. A value of 0 or below wraps to a huge unsigned number, so the one
  // comparison below rejects it together with numbers that are too high, and the controls stay
  // unchanged.
  const auto n = static_cast<std::size_t>(nSprache - 1);
  if (n >= _ATEXTE.size() || n >= _ACONTROLTEXTE.size()) return;
  setWindowTitle(platform::to_qstring(_ATEXTE[n].at(0)));
  for (std::size_t i = 0; i < _ACONTROLS.size(); ++i) {
    const auto& [caption, description] = _ACONTROLTEXTE[n].at(i);
    QWidget* control = _ACONTROLS[i];
    // An empty caption leaves the control's present text in place. The type of the control decides
    // which setter applies; the group box has its own and is recognised by its pointer.
    if (!caption.empty()) {
      if (auto* label = qobject_cast<QLabel*>(control))
        label->setText(platform::to_qstring(caption));
      else if (auto* button = qobject_cast<QPushButton*>(control))
        button->setText(platform::to_qstring(caption));
      else if (control == GROUPBOX1)
        GROUPBOX1->set_caption(caption);
    }
    if (!description.empty()) control->setStatusTip(platform::to_qstring(description));
  }
}

// accept() ends in done(), so the closing steps run on this way out too.
void DLGURHEBER::URHEBEROK() { accept(); }

void DLGURHEBER::CLOSE() {
  // Only the list of pointers is emptied; the controls themselves belong to the form and live on
  // until it is destroyed.
  _ACONTROLS.clear();
  _ACONTROLTEXTE.clear();
  _ATEXTE.clear();
}

void DLGURHEBER::done(int nResult) {
  // From here on SPRACHE returns without effect, since its tables are empty, and texts() throws.
  CLOSE();
  DLGURHEBER_UI::done(nResult);
}

void DLGURHEBER::URHEBERINTERNET() { OPENURL(maker_url(kHomePage)); }

// The order page and the e-mail go to the desktop's opener without a word when it fails: the
// dialog stays as it is and the user still has the address block.
void DLGURHEBER::URHEBERBESTELL() { platform::desktop_open(maker_url(kOrderPage)); }

// The "mailto:" scheme makes the desktop hand the address to the user's mail program instead of a
// browser page.
void DLGURHEBER::URHEBEREMAIL() { platform::desktop_open("mailto:" + std::string(kMakerEmail)); }

}  // namespace bx::shell
