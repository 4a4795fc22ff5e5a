// The print sequence: a cancelled set-up prints nothing and says so, a printed job reports that
// it is under way, and a job that could not be written is reported as an error, never as success.

#include <gtest/gtest.h>

#include "library/boxes/waitbox.h"
#include "platform/text/blanks.h"
#include "shell/message/dlgmsg.h"
#include "shell/print/print_job.h"
#include "shell_fixture.h"
#include "support/fake_print.h"

namespace bx::test {
namespace {

class CountingPrinter : public platform::Printer {
 public:
  CountingPrinter(std::shared_ptr<platform::PrintingDevice> device, int& pages)
      : Printer("Test", std::move(device)), pages_(pages) {}
  bool PrinterExpose(int) override {
    ++pages_;
    return false;
  }

 private:
  int& pages_;
};

class PrintJobTest : public ShellTest {
 protected:
  PrintJobTest() { make_shell(); }
  bool drucken(const std::string& pdf) {
    return shell::print_job([&](std::shared_ptr<platform::PrintingDevice> device) {
      ++made;
      device->pdf_file = pdf;
      return std::make_unique<CountingPrinter>(std::move(device), pages);
    });
  }
  // The box's text as shown, its wrapped lines joined again.
  static std::string text(const library::WAITBOX* box) {
    if (box == nullptr || !box->isVisible()) return {};
    std::string joined;
    for (const std::string& line : box->lines()) joined += line;
    return platform::all_trim(joined);
  }

  FakePrintService printers;
  int made = 0;
  int pages = 0;
};

TEST_F(PrintJobTest, CancelledSetUpPrintsNothing) {
  printers.accept = false;
  EXPECT_FALSE(drucken(home.folder() + "job.pdf"));
  EXPECT_EQ(made, 0);
  EXPECT_EQ(text(shell::oMeldung->hint_box()), "Der Druckauftrag wurde vom Anwender abgebrochen!");
}

TEST_F(PrintJobTest, PrintedJobIsReportedUnderWay) {
  printers.accept = true;
  EXPECT_TRUE(drucken(home.folder() + "job.pdf"));
  EXPECT_EQ(pages, 1);
  EXPECT_TRUE(std::filesystem::exists(home.path() / "job.pdf"));
  EXPECT_EQ(text(shell::oMeldung->success_box()), "Der Druckauftrag wird bearbeitet!");
}

TEST_F(PrintJobTest, UnwritableJobIsAnError) {
  printers.accept = true;
  EXPECT_FALSE(drucken(home.folder() + "fehlt/job.pdf"));
  EXPECT_EQ(text(shell::oMeldung->success_box()), "");
  EXPECT_EQ(shell::oMeldung->GETFEHLER(), "Der Drucker ist nicht betriebsbereit!");
}

}  // namespace
}  // namespace bx::test
