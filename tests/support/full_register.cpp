#include "support/full_register.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>

#include "core/current_position/kartenparameter.h"
#include "core/maintenance/makedatabase.h"
#include "core/register/open_close.h"
#include "platform/trafo/trafolib.h"
#include "platform/text/cp1252.h"
#include "source_writer.h"
#include "support/fake_services.h"
#include "support/paths.h"

namespace bx::test {

namespace {

struct Built {
  TempDir tables;
  TempDir data;
  std::string error;
  bool ok = false;
};

std::unique_ptr<Built> build() {
  auto b = std::make_unique<Built>();
  std::vector<tools::SourceTable> converted;
  if (!tools::convert_register(register_sources_dir(), b->tables.path(), converted, b->error)) return b;
  std::ofstream(b->data.path() / std::string(core::kTargetMarker)) << "";
  const FakeServices ui;
  b->ok = core::MAKEDATABASE({b->tables.path(), b->data.path(), "BLATTIX"});
  if (!b->ok) b->error = ui.boxes.empty() ? "the maintenance mode failed" : platform::cp1252_to_utf8(ui.boxes[0].text);
  return b;
}

}  // namespace

std::string full_register_folder(std::string& error) {
  if (register_sources_dir().empty()) return {};
  static const std::unique_ptr<Built> built = build();
  error = built->error;
  return built->ok ? built->data.folder() : std::string();
}

void open_full_register() {
  std::string error;
  const std::string folder = full_register_folder(error);
  ASSERT_TRUE(error.empty()) << error;
  if (folder.empty()) GTEST_SKIP() << "the register sources (../shared/data/register) are absent";
  ASSERT_TRUE(platform::setdllinit()) << platform::geterrorcode();
  core::DBLOKAL::nLetzterFilter = 0;
  ASSERT_TRUE(core::DBOEFFNEN({folder, folder, "BLATTIX"}));
  core::LOESCHEN();
}

}  // namespace bx::test
