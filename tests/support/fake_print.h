#pragma once
// A print service for tests: no printer installed (jobs become PDF files) unless the test lists
// printers; the set-up dialog answers as the test says.

#include <string>
#include <vector>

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
  bool setup(platform::PrintingDevice& device, QWidget*) override {
    ++setups;
    if (accept) device = answer;
    return accept;
  }

  std::vector<std::string> printers;
  bool accept = false;
  platform::PrintingDevice answer;
  int setups = 0;

 private:
  platform::ScopedService<platform::PrintService> scope_{*this};
};

}  // namespace bx::test
