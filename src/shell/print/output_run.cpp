/*
 * Marks the time an output takes and turns away a further one while the main window reports an
 * output running. An OutputRun sets the status text and busy pointer when constructed and takes
 * both back when destroyed, so leaving the scope early also restores them. The text doubles as the
 * mark by which the destructor recognises its own message.
 */
#include "shell/print/output_run.h"

#include <QCursor>
#include <QGuiApplication>

#include "library/statusbar/statusbar2.h"
#include "platform/text/cp1252.h"
#include "shell/globals.h"
#include "shell/main/winshell.h"

namespace bx::shell {

using namespace platform::literals;

std::string printing_text() { return std::string("Es wird gedruckt …"_cp); }

std::string saving_pictures_text() { return std::string("Die Bilder der Fenster werden gespeichert …"_cp); }

bool output_refused() {
  if (oShell == nullptr || !oShell->output_running()) return false;
  if (library::STATUSBAR2* bar = oShell->status_bar())
    bar->CONTROLTEXT("Eine Ausgabe läuft noch: bitte warten, bis sie beendet ist."_cp);
  return true;
}

OutputRun::OutputRun(const std::string& status) : shell_(oShell), status_(status) {
  if (oShell != nullptr)
    if (library::STATUSBAR2* bar = oShell->status_bar()) bar->CONTROLTEXT(status_);
  // An arrow with the hourglass: busy, while the windows still answer.
  pointer_ = QGuiApplication::instance() != nullptr;
  if (pointer_) QGuiApplication::setOverrideCursor(Qt::BusyCursor);
}

// The main window may have gone during the output; shell_ is null then and only the pointer is
// restored. The text is cleared only while it is still the one set here, so a later message stays.
OutputRun::~OutputRun() {
  if (pointer_) QGuiApplication::restoreOverrideCursor();
  const WINSHELL* const shell = shell_.data();
  if (shell == nullptr) return;
  if (library::STATUSBAR2* bar = shell->status_bar();
      bar != nullptr && bar->shown_kind() == library::kMessageControl && bar->message_area() == status_)
    bar->end_text(library::kMessageControl);
}

}  // namespace bx::shell
