#include "core/maintenance/table_install.h"

#include <algorithm>
#include <system_error>

#include "platform/sys/atomic_file.h"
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

// A state recorded by a folder's name is flushed to disk with the steps before it, so that it
// survives a power cut together with them. Only for durability: the order of the steps holds
// without it.
using platform::sync_folder;

}  // namespace

TableInstall::TableInstall(fs::path folder, std::vector<std::string> tables, std::vector<std::string> leftovers,
                           Announce announce, BeforeChange before_change)
    : folder_(std::move(folder)),
      tables_(std::move(tables)),
      leftovers_(std::move(leftovers)),
      announce_(std::move(announce)),
      before_change_(std::move(before_change)) {}

void TableInstall::announce(InstallPhase phase) const {
  if (announce_) announce_(phase);
}

void TableInstall::before_change() const {
  if (before_change_) before_change_();
}

fs::path TableInstall::inside(std::string_view name) const { return folder_ / platform::fs_path(name); }

const std::string* TableInstall::table_of(std::string_view name) const {
  const auto t = std::find_if(tables_.begin(), tables_.end(),
                              [name](const std::string& table) { return platform::cp1252_iequal(table, name); });
  return t == tables_.end() ? nullptr : &*t;
}

bool TableInstall::goes_aside(std::string_view name) const {
  return table_of(name) || platform::cp1252_lower(name).ends_with(".ntx") ||
         std::any_of(leftovers_.begin(), leftovers_.end(),
                     [name](const std::string& l) { return platform::cp1252_iequal(l, name); });
}

std::optional<InstallFailure> TableInstall::take_new_out() {
  const fs::path complete = inside(kAsideComplete);
  std::error_code ec;
  const auto fresh = files_in(folder_, [this](std::string_view n) { return table_of(n) != nullptr; }, ec);
  if (ec) return failure(Step::RemoveNew, platform::path_text(folder_), folder_, ec);
  for (const fs::path& name : fresh) {
    before_change();
    if (fs::remove(folder_ / name, ec); ec) return failure(Step::RemoveNew, name_of(name), folder_ / name, ec);
  }
  sync_folder(folder_);
  // No new table is left: from here on the old files may come back, which the name "-old" says.
  before_change();
  if (fs::rename(complete, inside(kAside), ec); ec)
    return failure(Step::RemoveNew, std::string(kAsideComplete), complete, ec);
  sync_folder(folder_);
  return std::nullopt;
}

std::optional<InstallFailure> TableInstall::put_back() {
  const fs::path aside = inside(kAside);
  std::error_code ec;
  // Only files ever go aside.
  const auto old = files_in(aside, [](std::string_view) { return true; }, ec);
  if (ec) return failure(Step::PutBack, std::string(kAside), aside, ec);
  for (const fs::path& name : old) {
    before_change();
    if (fs::rename(aside / name, folder_ / name, ec); ec)
      return failure(Step::PutBack, name_of(name), folder_ / name, ec);
  }
  sync_folder(folder_);
  before_change();
  if (fs::remove(aside, ec); ec) return failure(Step::PutBack, std::string(kAside), aside, ec);
  sync_folder(folder_);
  return std::nullopt;
}

std::optional<InstallFailure> TableInstall::recover() {
  std::error_code ec;
  const bool complete = fs::exists(inside(kAsideComplete), ec);
  if (complete || fs::exists(inside(kAside), ec)) announce(InstallPhase::PutBack);
  if (complete)
    if (auto f = take_new_out()) return f;
  if (fs::exists(inside(kAside), ec))
    if (auto f = put_back()) return f;
  const fs::path done = inside(kDone);
  if (fs::exists(done, ec)) {
    announce(InstallPhase::RemoveOld);
    before_change();
    if (fs::remove_all(done, ec); ec) return failure(Step::PutBack, std::string(kDone), done, ec);
  }
  return std::nullopt;
}

std::optional<InstallFailure> TableInstall::move_aside() {
  announce(InstallPhase::Aside);
  std::error_code ec;
  const fs::path aside = inside(kAside);
  before_change();
  if (!fs::create_directory(aside, ec))
    return failure(Step::AsideFolder, std::string(kAside), aside,
                   ec ? ec : std::make_error_code(std::errc::file_exists));
  const auto old = files_in(folder_, [this](std::string_view n) { return goes_aside(n); }, ec);
  if (ec) return failure(Step::Aside, platform::path_text(folder_), folder_, ec);
  for (const fs::path& name : old) {
    before_change();
    if (fs::rename(folder_ / name, aside / name, ec); !ec) continue;
    // A table is named as the run knows it, whatever the case of its file name.
    const std::string file = name_of(name);
    const std::string* table = table_of(file);
    return failure(Step::Aside, table ? *table : file, folder_ / name, ec);
  }
  sync_folder(aside);
  sync_folder(folder_);
  // From here on every old table is aside: the new ones may come in.
  const fs::path complete = inside(kAsideComplete);
  before_change();
  if (fs::rename(aside, complete, ec); ec) return failure(Step::Aside, std::string(kAside), complete, ec);
  sync_folder(folder_);
  return std::nullopt;
}

std::optional<InstallFailure> TableInstall::move_in(const fs::path& work) {
  announce(InstallPhase::In);
  std::error_code ec;
  for (const std::string& table : tables_) {
    const fs::path to = inside(table);
    before_change();
    if (fs::rename(platform::resolve_file_nocase(work, table), to, ec); ec) return failure(Step::In, table, to, ec);
  }
  sync_folder(folder_);
  const fs::path done = inside(kDone);
  before_change();
  if (fs::rename(inside(kAsideComplete), done, ec); ec)
    return failure(Step::Commit, std::string(kAsideComplete), done, ec);
  sync_folder(folder_);
  return std::nullopt;
}

std::optional<InstallFailure> TableInstall::install(const fs::path& work) {
  if (auto f = recover()) return f;
  auto f = move_aside();
  if (!f) f = move_in(work);
  if (!f) {
    // The old files are no longer needed; what cannot be removed now goes with the next run.
    announce(InstallPhase::RemoveOld);
    before_change();
    std::error_code ec;
    fs::remove_all(inside(kDone), ec);
    return std::nullopt;
  }
  // The aside folder's name tells how far the install came, as after a run cut off there.
  if (auto back = recover()) {
    std::error_code ec;
    const fs::path aside = inside(kAside);
    const fs::path kept = fs::exists(aside, ec) ? aside : inside(kAsideComplete);
    f->reason += "\n" + back->reason + "\n" + std::string("Die alten Dateien bleiben in "_cp) +
                 platform::path_text(kept) + std::string("; der nächste Lauf legt sie zurück."_cp);
  }
  return f;
}

}  // namespace bx::core
