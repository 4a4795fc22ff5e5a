#include "shell/help/help_display.h"

#include <QApplication>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

#include "library/functions/beep.h"
#include "platform/qt/qtext.h"
#include "platform/sys/files.h"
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

std::string help_page(std::string_view topic) { return help_folder() + std::string(topic) + ".html"; }

HelpWindow::HelpWindow() : browser_(new QTextBrowser(this)) {
  setWindowTitle(platform::to_qstring(cProgName + " - Hilfe"));
  setWindowIcon(ICOAPP_UI());
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(browser_);
  browser_->setOpenLinks(false);
  QObject::connect(browser_, &QTextBrowser::anchorClicked, this, [this](const QUrl& link) { follow(link); });
  resize(640, 520);
}

bool HelpWindow::show_topic(std::string_view topic) {
  const std::string page = help_page(topic);
  return show_page(platform::FFILE(page) ? page : help_page(kContents));
}

bool HelpWindow::show_contents() { return show_page(help_page(kContents)); }

bool HelpWindow::show_index() {
  const std::string page = help_page(kKeywords);
  return show_page(platform::FFILE(page) ? page : help_page(kContents));
}

std::string HelpWindow::current_page() const {
  return platform::from_qstring(browser_->source().toLocalFile());
}

bool HelpWindow::show_page(const std::string& file) {
  if (!platform::FFILE(file)) return false;
  browser_->setSource(QUrl::fromLocalFile(platform::to_qstring(file)));
  join_modal_dialog();
  if (isMinimized()) showNormal();
  show();
  raise();
  activateWindow();
  return true;
}

void HelpWindow::join_modal_dialog() {
  QWidget* modal = QApplication::activeModalWidget();
  if (modal == nullptr || modal == this || parentWidget() == modal) return;
  const QRect place = geometry();
  setParent(modal, Qt::Window);
  setGeometry(place);
  modal->installEventFilter(this);
}

bool HelpWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == parentWidget() && event->type() == QEvent::Hide) {
    watched->removeEventFilter(this);
    const bool shown = isVisible();
    const QRect place = geometry();
    setParent(nullptr, Qt::Window);
    setGeometry(place);
    if (shown) show();
  }
  return QWidget::eventFilter(watched, event);
}

void HelpWindow::follow(const QUrl& link) {
  const QUrl target = browser_->source().resolved(link);
  if (target.isLocalFile()) {
    // An anchor on the same page only scrolls.
    if (target.adjusted(QUrl::RemoveFragment) == browser_->source().adjusted(QUrl::RemoveFragment))
      browser_->scrollToAnchor(target.fragment());
    else
      show_page(platform::from_qstring(target.toLocalFile()));
    return;
  }
  OPENURL(platform::from_qstring(target.toString()));
}

bool HELPDISPLAY(std::string_view topic) {
  if (oShell != nullptr && oShell->help_window().show_topic(topic)) return true;
  library::TON("SystemExclamation");
  return false;
}

}  // namespace bx::shell
