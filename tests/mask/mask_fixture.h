#pragma once
// A host for the coordinate mask in the tests: records what the mask asks of the main window.

#include <string>
#include <vector>

#include "mask/koordmaske/dtakoordmaske.h"
#include "mask/koordmaske/mask_host.h"
#include "support/paths.h"

namespace bx::test {

class FakeMaskHost : public mask::MaskHost {
 public:
  FakeMaskHost();
  void set_mask(mask::DTAKOORDMASKE* m) override { mask = m; }
  const mask::MaskSettings& settings() const override { return settings_; }
  int nOrtsFilter() const override { return filter; }
  // Filters the place table like the main window when the register is open.
  void ORTSFILTER(int nFilter) override;
  void ALLEAKTUALISIEREN() override;
  void hide_messages() override { ++hides; }
  void show_help(std::string_view topic) override { helps.emplace_back(topic); }
  QRect mask_area() const override { return area; }
  std::string user_ini() const override { return ini; }
  void error(std::string_view text) override { errors.emplace_back(text); }
  void OEFWEITERETK25() override { ++weitere_opened; }
  void PROBEENDEN() override { ++ends; }

  mask::DTAKOORDMASKE* mask = nullptr;
  mask::MaskSettings settings_;
  int filter = 0;
  std::vector<int> filter_calls;
  int refreshes = 0;
  int hides = 0;
  std::vector<std::string> helps;
  std::vector<std::string> errors;
  int weitere_opened = 0;
  int ends = 0;
  QRect area{0, 28, 900, 480};
  TempDir dir;
  std::string ini;
};

}  // namespace bx::test
