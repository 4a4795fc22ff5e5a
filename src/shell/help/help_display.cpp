/*
 * Shows local HTML help pages in one reusable window with its own navigation. Topics, contents,
 * index and followed links to other pages all end in show_page, which checks the file, loads it
 * and brings the window forward. While a modal dialog is open the window becomes its child, and it
 * is detached again when that dialog hides. HELPDISPLAY is the entry for the rest of the shell and
 * sounds a tone when no page can be shown.
 */
#include "shell/help/help_display.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QShortcut>
#include <QTextBrowser>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include "library/functions/beep.h"
#include "library/functions/window_func.h"
#include "platform/qt/qtext.h"
#include "platform/sys/files.h"
#include "platform/text/cp1252.h"
#include "shell/globals.h"
#include "shell/main/winshell.h"
#include "shell/title/icon.h"
#include "shell/web/openurl.h"

namespace bx::shell {

namespace {
constexpr const char* kContents = "index";
constexpr const char* kKeywords = "stichwort";
}  // namespace

std::string help_folder() { return PFADE.cBenutzer + "help/"; }

// The topic is a bare file name without extension: "index" gives "help/index.html" below the
// user's folder.
std::string help_page(std::string_view topic) { return help_folder() + std::string(topic) + ".html"; }

HelpWindow::HelpWindow() : browser_(new QTextBrowser(this)) {
  setWindowTitle(platform::to_qstring(cProgName + " - Hilfe"));
  setWindowIcon(ICOAPP_UI());
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  // Comes before the browser is added to the layout, so the buttons stand above the page. It
  // connects to browser_, which therefore has to exist already.
  build_navigation(*layout);
  layout->addWidget(browser_);
  // Keeps the browser from loading a clicked link itself; follow decides where it leads.
  browser_->setOpenLinks(false);
  QObject::connect(browser_, &QTextBrowser::anchorClicked, this, [this](const QUrl& link) { follow(link); });
  // Placed by the window system, wholly on the screen.
  library::set_outer_size(*this, {640, 520});
}

bool HelpWindow::show_topic(std::string_view topic) {
  const std::string page = help_page(topic);
  // An unknown topic falls back to the contents page, so the result is false only if that page
  // cannot be shown either.
  return show_page(platform::FFILE(page) ? page : help_page(kContents));
}

bool HelpWindow::show_contents() { return show_page(help_page(kContents)); }

bool HelpWindow::show_index() {
  const std::string page = help_page(kKeywords);
  return show_page(platform::FFILE(page) ? page : help_page(kContents));
}

std::string HelpWindow::current_page() const {
  // Gives the file path without an anchor, and an empty text before the first page is loaded.
  return platform::from_qstring(browser_->source().toLocalFile());
}

bool HelpWindow::show_page(const std::string& file) {
  // Tested before anything changes, so a missing file leaves the current page and the window as
  // they were.
  if (!platform::FFILE(file)) return false;
  browser_->setSource(QUrl::fromLocalFile(platform::to_qstring(file)));
  // Has to come before show, because changing the parent hides the window.
  join_modal_dialog();
  if (isMinimized()) showNormal();
  show();
  raise();
  activateWindow();
  return true;
}

// An open modal dialog blocks input to other windows but not to its own children, so the help
// window must become its child to stay usable.
void HelpWindow::join_modal_dialog() {
  QWidget* modal = QApplication::activeModalWidget();
  if (modal == nullptr || modal == this || parentWidget() == modal) return;
  // Taken before setParent, which recreates the window and can lose its place on the screen.
  const QRect place = geometry();
  setParent(modal, Qt::Window);
  setGeometry(place);
  modal->installEventFilter(this);
}

bool HelpWindow::eventFilter(QObject* watched, QEvent* event) {
  // The comparison with the current parent passes over a dialog the window has since left for
  // another one.
  if (watched == parentWidget() && event->type() == QEvent::Hide) {
    watched->removeEventFilter(this);
    const bool shown = isVisible();
    const QRect place = geometry();
    // Detaching matters for ownership: a dialog deletes its children, while this window belongs to
    // the main window's help_.
    setParent(nullptr, Qt::Window);
    setGeometry(place);
    // setParent has hidden the window, so it is shown again only if it was visible before.
    if (shown) show();
  }
  return QWidget::eventFilter(watched, event);
}

void HelpWindow::follow(const QUrl& link) {
  // Links are relative to the current page: on a.html, "#x" becomes a.html#x and only scrolls,
  // while "b.html#x" loads b.html and then scrolls to x.
  const QUrl target = browser_->source().resolved(link);
  if (target.isLocalFile()) {
    // An anchor on the same page only scrolls; another page opens at the anchor it names.
    if (target.adjusted(QUrl::RemoveFragment) == browser_->source().adjusted(QUrl::RemoveFragment))
      browser_->scrollToAnchor(target.fragment());
    else if (show_page(platform::from_qstring(target.toLocalFile())) && target.hasFragment())
      browser_->scrollToAnchor(target.fragment());
    return;
  }
  // Targets that are not local files are handed on and leave the help window unchanged.
  OPENURL(platform::from_qstring(target.toString()));
}

void HelpWindow::build_navigation(QVBoxLayout& layout) {
  auto* bar = new QHBoxLayout;
  bar->setContentsMargins(4, 4, 4, 0);
  using namespace platform::literals;
  auto button = [&](std::string_view text, std::string_view tip, const QKeySequence& key) {
    auto* b = new QToolButton(this);
    b->setText(platform::to_qstring(text));
    b->setToolTip(platform::to_qstring(tip));
    // A shortcut of the window rather than of the button: it acts at once, not after the
    // button's animated click.
    auto* shortcut = new QShortcut(key, this);
    // click does nothing on a disabled button, so Alt+Left has no effect while there is no earlier
    // page.
    QObject::connect(shortcut, &QShortcut::activated, b, &QToolButton::click);
    bar->addWidget(b);
    return b;
  };
  back_ = button("Zurück"_cp, "Zur vorher angezeigten Seite (Alt+Links)", QKeySequence(Qt::ALT | Qt::Key_Left));
  forward_ = button("Vor", "Zur danach angezeigten Seite (Alt+Rechts)", QKeySequence(Qt::ALT | Qt::Key_Right));
  QToolButton* home = button("Inhalt", "Inhaltsverzeichnis anzeigen (Alt+Pos1)", QKeySequence(Qt::ALT | Qt::Key_Home));
  bar->addStretch();
  layout.addLayout(bar);
  // There is no history yet; from here on the browser's two signals switch these buttons. The
  // contents button needs no member, as its state does not change.
  back_->setEnabled(false);
  forward_->setEnabled(false);
  QObject::connect(back_, &QToolButton::clicked, this, [this] { go_back(); });
  QObject::connect(forward_, &QToolButton::clicked, this, [this] { go_forward(); });
  QObject::connect(home, &QToolButton::clicked, this, [this] { go_home(); });
  QObject::connect(browser_, &QTextBrowser::backwardAvailable, back_, &QToolButton::setEnabled);
  QObject::connect(browser_, &QTextBrowser::forwardAvailable, forward_, &QToolButton::setEnabled);
}

void HelpWindow::go_back() {
  if (browser_->isBackwardAvailable()) browser_->backward();
}

void HelpWindow::go_forward() {
  if (browser_->isForwardAvailable()) browser_->forward();
}

void HelpWindow::go_home() {
  if (!show_contents()) library::TON("SystemExclamation");
}

bool HELPDISPLAY(std::string_view topic) {
  // oShell is tested first, since help_window may create the window. A missing main window and a
  // missing page end in the same tone and false.
  if (oShell != nullptr && oShell->help_window().show_topic(topic)) return true;
  library::TON("SystemExclamation");
  return false;
}

}  // namespace bx::shell
