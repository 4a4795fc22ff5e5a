#pragma once
// A print service for tests: no printer installed (jobs become PDF files) unless the test lists
// printers; the set-up dialog answers as the test says (accepted: the device becomes `answer`).
// And a printout that counts its pages.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/qt/print/printer.h"
#include "platform/qt/print/printing_device.h"
#include "platform/qt/ui/service.h"

namespace bx::test {

class FakePrintService final : public platform::PrintService {
 public:
  bool printer_installed() override { return !printers.empty(); }
  bool printer_exists(const std::string& name) override {
    for (const auto& p : printers)
      if (p == name) return true;
    return false;
  }
  bool setup(platform::PrintingDevice& device, QWidget* owner, const std::string& title,
             platform::PrintSetup purpose) override {
    ++setups;
    owners.push_back(owner);
    titles.push_back(title);
    purposes.push_back(purpose);
    proposals.push_back(device.proposed_file(title));
    if (accept) device = keep ? device.for_setup(title) : answer;
    if (accept && on_confirm) on_confirm();
    return accept;
  }

  std::vector<std::string> printers;
  bool accept = false;
  // Accepted as the dialog opens (the proposed file, the settings held), instead of `answer`.
  bool keep = false;
  platform::PrintingDevice answer;
  // A step of the test as the dialog is confirmed, just before the printing begins.
  std::function<void()> on_confirm;
  int setups = 0;
  std::vector<QWidget*> owners;        // the windows the set-up dialogs stood over
  std::vector<std::string> titles;     // the printout titles the set-ups were run for
  std::vector<platform::PrintSetup> purposes;  // what each set-up was run for
  std::vector<std::string> proposals;  // the files they proposed

 private:
  platform::ScopedService<platform::PrintService> scope_{*this};
};

// A printout of one empty page, under the job name given, that counts the pages it printed.
class PageCountingPrintout final : public platform::Printer {
 public:
  PageCountingPrintout(std::string job, std::shared_ptr<platform::PrintingDevice> device, int& pages)
      : Printer(std::move(job), std::move(device)), pages_(pages) {}
  bool PrinterExpose(int) override {
    ++pages_;
    return false;
  }

 private:
  int& pages_;  // not owned: the test's count, which outlives the printout
};

}  // namespace bx::test
