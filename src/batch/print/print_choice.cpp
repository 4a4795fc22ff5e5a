/*
 * Asks what to print and sends the answer down one of two paths: the window itself as a PRNFENSTER
 * job, or a stored text file through print_text_file(). On both paths a callback shows the
 * starting text and the outcome selects the closing one. A set-up that yields no device therefore
 * leaves the status line as it was.
 */
#include "batch/print/print_choice.h"

#include <QLabel>
#include <memory>

#include "batch/print/dlgdruckwahl.h"
#include "batch/print/print_file.h"
#include "platform/qt/qtext.h"
#include "platform/text/cp1252.h"
#include "shell/globals.h"
#include "shell/message/dlgmsg.h"
#include "shell/print/print_job.h"
#include "shell/print/prnfenster.h"

namespace bx::batch {

namespace {

using namespace platform::literals;

constexpr std::string_view kGedruckt = "Datei wird gedruckt!";
constexpr std::string_view kBeendet = "Drucken beendet!";
constexpr std::string_view kAbgebrochen = "Drucken abgebrochen!";

void set_status(QWidget& window, std::string_view text) {
  if (auto* status = window.findChild<QLabel*>(QStringLiteral("TEXT3"))) status->setText(platform::to_qstring(text));
}

}  // namespace

void print_choice(QWidget& window, const std::string& control, const std::string& output, const PrintMessages& messages) {
  int choice = 0;
  {
    // The inner block destroys the dialog before any printing starts; only the chosen number
    // outlives it.
    DLGDRUCKWAHL dialog(&window);
    choice = dialog.SHOW();
  }
  if (choice == DLGDRUCKWAHL::kFensterinhalt) {
    bool set_up = false;
    const bool printed = shell::print_job(platform::from_qstring(window.windowTitle()), [&](std::shared_ptr<platform::PrintingDevice> device) {
      set_up = true;
      set_status(window, kGedruckt);
      return std::make_unique<shell::PRNFENSTER>(window, std::move(device));
    }, &window);
    // A false result alone does not tell a set-up that never delivered a device from a job that
    // failed; set_up does, and only the second case reports an abort.
    if (set_up) set_status(window, printed ? kBeendet : kAbgebrochen);
    return;
  }
  // Abbrechen (0) ends here, without a message and with the status line untouched.
  if (choice != DLGDRUCKWAHL::kSteuerdatei && choice != DLGDRUCKWAHL::kAusgabedatei) return;

  const bool steuer = choice == DLGDRUCKWAHL::kSteuerdatei;
  const std::string title = steuer ? "Steuerdatei" : "Ausgabedatei";
  const std::string& file = steuer ? control : output;
  if (file.empty()) {
    // The message joins the title and "zum" without a blank, as the program always wrote it.
    messages.hint("Es ist noch keine " + title + std::string("zum Drucken ausgewählt worden!"_cp));
    set_status(window, kAbgebrochen);
    return;
  }
  switch (print_text_file(window, file, title, messages.error, [&] { set_status(window, kGedruckt); })) {
    case PrintOutcome::Printed: set_status(window, kBeendet); break;
    case PrintOutcome::NotOpened:
    case PrintOutcome::NotPrinted: set_status(window, kAbgebrochen); break;
    // The callback has not run in this case, so there is no starting text to replace.
    case PrintOutcome::NotSetUp: break;
  }
}

void print_choice(QWidget& window, const std::string& control, const std::string& output) {
  print_choice(window, control, output,
               {[](std::string_view text) {
                  shell::melde_hinweis(text);
                },
                [](std::string_view text) {
                  shell::melde_fehler(text);
                }});
}

}  // namespace bx::batch
