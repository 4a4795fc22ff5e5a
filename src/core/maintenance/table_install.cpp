#include "core/maintenance/table_install.h"

#include <algorithm>
#include <system_error>
#include <vector>

#include "platform/sys/error_text.h"
#include "platform/sys/files.h"
#include "platform/sys/fs_path.h"
#include "platform/text/cp1252.h"

namespace bx::core {

namespace {

namespace fs = std::filesystem;
using namespace platform::literals;
using Step = InstallFailure::Step;

constexpr std::string_view kAside = ".makedatabase-old";
constexpr std::string_view kAsideComplete = ".makedatabase-old-complete";
constexpr std::string_view kDone = ".makedatabase-done";

InstallFailure failure(Step step, std::string file, const fs::path& path, const std::error_code& ec) {
  return {step, std::move(file), platform::path_text(path) + ": " + platform::error_text(ec.value())};
}

std::string name_of(const fs::path& p) { return platform::path_text(p.filename()); }

// The names of the regular files of a folder that `wanted` picks.
template <class Pick>
std::vector<fs::path> files_in(const fs::path& folder, Pick wanted, std::error_code& ec) {
  std::vector<fs::path> out;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code kind;
    if (it->is_regular_file(kind) && wanted(name_of(it->path()))) out.push_back(it->path().filename());
  }
  return out;
}

}  // namespace

TableInstall::TableInstall(fs::path folder, std::span<const std::string_view> tables,
                           std::span<const std::string_view> leftovers)
    : folder_(std::move(folder)), tables_(tables), leftovers_(leftovers) {}

std::optional<std::string_view> TableInstall::table_of(std::string_view name) const {
  const auto t = std::find_if(tables_.begin(), tables_.end(),
                              [name](std::string_view table) { return platform::cp1252_iequal(table, name); });
  if (t == tables_.end()) return std::nullopt;
  return *t;
}

bool TableInstall::goes_aside(std::string_view name) const {
  return table_of(name) || platform::cp1252_lower(name).ends_with(".ntx") ||
         std::any_of(leftovers_.begin(), leftovers_.end(),
                     [name](std::string_view l) { return platform::cp1252_iequal(l, name); });
}

std::optional<InstallFailure> TableInstall::put_back(const fs::path& aside, bool new_tables_in) {
  std::error_code ec;
  if (new_tables_in) {
    const auto fresh = files_in(folder_, [this](std::string_view n) { return table_of(n).has_value(); }, ec);
    if (ec) return failure(Step::Recover, platform::path_text(folder_), folder_, ec);
    for (const fs::path& name : fresh)
      if (fs::remove(folder_ / name, ec); ec) return failure(Step::Recover, name_of(name), folder_ / name, ec);
  }
  // Only files ever go aside.
  const auto old = files_in(aside, [](std::string_view) { return true; }, ec);
  if (ec) return failure(Step::Recover, name_of(aside), aside, ec);
  for (const fs::path& name : old)
    if (fs::rename(aside / name, folder_ / name, ec); ec) return failure(Step::Recover, name_of(name), folder_ / name, ec);
  if (fs::remove(aside, ec); ec) return failure(Step::Recover, name_of(aside), aside, ec);
  return std::nullopt;
}

std::optional<InstallFailure> TableInstall::recover() {
  std::error_code ec;
  const fs::path aside = folder_ / std::string(kAside);
  if (fs::exists(aside, ec))
    if (auto f = put_back(aside, false)) return f;
  const fs::path complete = folder_ / std::string(kAsideComplete);
  if (fs::exists(complete, ec))
    if (auto f = put_back(complete, true)) return f;
  const fs::path done = folder_ / std::string(kDone);
  if (fs::remove_all(done, ec); ec) return failure(Step::Recover, std::string(kDone), done, ec);
  return std::nullopt;
}

std::optional<InstallFailure> TableInstall::move_aside() {
  std::error_code ec;
  const fs::path aside = folder_ / std::string(kAside);
  if (!fs::create_directory(aside, ec))
    return failure(Step::Aside, std::string(kAside), aside, ec ? ec : std::make_error_code(std::errc::file_exists));
  const auto old = files_in(folder_, [this](std::string_view n) { return goes_aside(n); }, ec);
  if (ec) return failure(Step::Aside, platform::path_text(folder_), folder_, ec);
  for (const fs::path& name : old) {
    if (fs::rename(folder_ / name, aside / name, ec); !ec) continue;
    // A table is named as the run knows it, whatever the case of its file name.
    const std::string file = name_of(name);
    return failure(Step::Aside, std::string(table_of(file).value_or(file)), folder_ / name, ec);
  }
  // From here on every old table is aside: the new ones may come in.
  const fs::path complete = folder_ / std::string(kAsideComplete);
  if (fs::rename(aside, complete, ec); ec) return failure(Step::Aside, std::string(kAside), complete, ec);
  return std::nullopt;
}

std::optional<InstallFailure> TableInstall::move_in(const fs::path& work) {
  std::error_code ec;
  for (const std::string_view table : tables_) {
    const fs::path to = folder_ / platform::fs_path(table);
    if (fs::rename(platform::resolve_file_nocase(work, table), to, ec); ec)
      return failure(Step::In, std::string(table), to, ec);
  }
  const fs::path done = folder_ / std::string(kDone);
  if (fs::rename(folder_ / std::string(kAsideComplete), done, ec); ec)
    return failure(Step::In, std::string(kAsideComplete), done, ec);
  return std::nullopt;
}

std::optional<InstallFailure> TableInstall::install(const fs::path& work) {
  if (auto f = recover()) return f;
  auto f = move_aside();
  if (!f) f = move_in(work);
  if (!f) {
    // The old files are no longer needed; what cannot be removed now goes with the next run.
    std::error_code ec;
    fs::remove_all(folder_ / std::string(kDone), ec);
    return std::nullopt;
  }
  // The aside folder's name tells how far the install came, as after a run cut off there.
  if (auto back = recover()) {
    std::error_code ec;
    const fs::path aside = folder_ / std::string(kAside);
    const fs::path kept = fs::exists(aside, ec) ? aside : folder_ / std::string(kAsideComplete);
    f->reason += "\n" + back->reason + "\n" + std::string("Die alten Dateien bleiben in "_cp) +
                 platform::path_text(kept) + std::string("; der nächste Lauf legt sie zurück."_cp);
  }
  return f;
}

}  // namespace bx::core
