/*
 * Builds the whole register and hands its folder to tests. build_full_register converts the
 * sources into scratch tables, runs the maintenance mode on them and opens the result once.
 * full_register_folder chooses between the folder named in the environment and a copy built in
 * this process; open_full_register turns that outcome into a skip, a failure or an open register.
 * Reasons travel as text in `error`, and an empty folder without a reason means that the sources
 * are absent.
 */
#include "support/full_register.h"

#include <gtest/gtest.h>

#include <cstdlib>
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
#include "support/register_fixture.h"

namespace bx::test {

namespace {

struct Built {
  TempDir folder;
  std::string error;
  bool ok = false;
};

std::unique_ptr<Built> build_here() {
  auto b = std::make_unique<Built>();
  b->ok = build_full_register(b->folder.path(), b->error);
  return b;
}

std::string first_box_or(const FakeServices& ui, const char* otherwise) {
  return ui.boxes.empty() ? otherwise : platform::cp1252_to_utf8(ui.boxes[0].text);
}

}  // namespace

bool build_full_register(const std::filesystem::path& folder, std::string& error) {
  const TempDir tables;
  std::vector<tools::SourceTable> converted;
  if (!tools::convert_register(register_sources_dir(), tables.path(), converted, error)) return false;
  std::ofstream(folder / std::string(core::kTargetMarker)) << "";
  // Has to exist before the maintenance mode runs: first_box_or takes the reason for a failure
  // from the boxes collected here.
  const FakeServices ui;
  if (!core::MAKEDATABASE({tables.path(), folder, "BLATTIX"})) {
    error = first_box_or(ui, "the maintenance mode failed");
    return false;
  }
  // The first opening builds the index files, so that tests only ever read the folder.
  if (!platform::setdllinit()) {
    error = platform::geterrorcode();
    return false;
  }
  const std::string name = folder.string() + "/";
  core::DBLOKAL::nLetzterFilter = 0;
  const bool opened = core::DBOEFFNEN({name, name, "BLATTIX"});
  // Closed whether or not the opening succeeded, so nothing stays open for the next caller.
  close_register();
  if (!opened) error = first_box_or(ui, "the built register does not open");
  return opened;
}

std::string full_register_folder(std::string& error) {
  if (register_sources_dir().empty()) return {};
  if (const char* shared = std::getenv(kFullRegisterVariable); shared && *shared) {
    std::error_code ec;
    // build_full_register writes this marker, so a folder without it was not built there.
    if (std::filesystem::exists(std::filesystem::path(shared) / std::string(core::kTargetMarker), ec))
      return std::string(shared) + "/";
    error = std::string("the set-up test full_register_setup has not built the register in ") + shared;
    return {};
  }
  // Being static, it is built on the first call only; a failed build is kept too, and later calls
  // report the same error.
  static const std::unique_ptr<Built> built = build_here();
  error = built->error;
  return built->ok ? built->folder.folder() : std::string();
}

void open_full_register() {
  std::string error;
  const std::string folder = full_register_folder(error);
  // Checked before the empty folder, since a failed build also returns an empty one and would
  // otherwise pass as a skip.
  ASSERT_TRUE(error.empty()) << error;
  if (folder.empty()) GTEST_SKIP() << "the register sources (../shared/data/register) are absent";
  ASSERT_TRUE(platform::setdllinit()) << platform::geterrorcode();
  core::DBLOKAL::nLetzterFilter = 0;
  ASSERT_TRUE(core::DBOEFFNEN({folder, folder, "BLATTIX"}));
  core::LOESCHEN();
}

}  // namespace bx::test
