/*
 * Collects the options of a file dialog, runs it through the platform service and keeps the chosen
 * paths. files_ serves both directions: it holds the initial name before SHOW and the result
 * afterwards. A repeated SHOW therefore starts from the previous choice, or from no name after a
 * cancel.
 */
#include "library/dialogs/opensavedialog.h"

#include "platform/qt/qtext.h"
#include "platform/qt/ui/file_dialogs.h"
#include "platform/qt/ui/service.h"

namespace bx::library {

namespace {

// A path that the program's text cannot hold exactly would name another file.
std::optional<std::string> program_path(const QString& path) {
  // Converting there and back shows whether a character was lost.
  std::string text = platform::from_qstring(path);
  if (platform::to_qstring(text) != path) return std::nullopt;
  return text;
}

}  // namespace

OPENSAVEDIALOG::OPENSAVEDIALOG(QWidget* owner, std::string_view path, std::optional<bool> open)
    : owner_(owner), open_(open.value_or(true)), flags_(OFN_PATHMUSTEXIST | OFN_EXPLORER | OFN_ENABLESIZING) {
  flags_ |= open_ ? OFN_FILEMUSTEXIST : OFN_HIDEREADONLY;
  if (!path.empty()) files_.emplace_back(path);
}

void OPENSAVEDIALOG::SETFILTER(std::vector<std::string> patterns, std::vector<std::string> names, int index) {
  patterns_ = std::move(patterns);
  names_ = std::move(names);
  filter_index_ = index;
}

void OPENSAVEDIALOG::SETSTYLE(std::uint32_t bit, bool on) {
  if (on)
    flags_ |= bit;
  else
    flags_ &= ~bit;
}

bool OPENSAVEDIALOG::SHOW() {
  platform::FileDialogRequest request;
  request.owner = owner_;
  request.open = open_;
  request.title = platform::to_qstring(title_);
  request.folder = platform::to_qstring(folder_);
  request.default_suffix = platform::to_qstring(default_extension_);
  // The initial name: a folder part becomes the folder shown, a wildcard name only filters.
  const std::string initial = FILENAME();
  const auto slash = initial.find_last_of('/');
  std::string name = slash == std::string::npos ? initial : initial.substr(slash + 1);
  if (slash != std::string::npos) request.folder = platform::to_qstring(initial.substr(0, slash + 1));
  if (name.find_first_of("*?") == std::string::npos) request.file_name = platform::to_qstring(name);
  // A pattern without a matching name is shown as its own name.
  for (std::size_t i = 0; i < patterns_.size(); ++i)
    request.filters.push_back({platform::to_qstring(i < names_.size() ? names_[i] : patterns_[i]),
                               platform::to_qstring(patterns_[i])});
  request.filter_index = filter_index_;
  // Options of the other mode are masked out, so a save dialog never selects several files.
  request.file_must_exist = open_ && (flags_ & OFN_FILEMUSTEXIST) != 0;
  request.path_must_exist = (flags_ & OFN_PATHMUSTEXIST) != 0;
  request.overwrite_prompt = !open_ && (flags_ & OFN_OVERWRITEPROMPT) != 0;
  request.multi_select = open_ && (flags_ & OFN_ALLOWMULTISELECT) != 0;
  if (refused_ && !open_)
    request.refused = [refused = refused_](const QString& file) {
      // A path that cannot be converted is not refused here; the loop after the dialog rejects it.
      const auto path = program_path(file);
      return path && refused(*path);
    };

  const auto result = platform::ui<platform::FileDialogs>().run(request);
  // The filter is taken over even after a cancel.
  filter_index_ = result.filter_index;
  files_.clear();
  if (!result.accepted || result.files.isEmpty()) return false;
  // Paths are gathered aside, so one unusable path discards the whole selection and files_ stays
  // empty.
  std::vector<std::string> chosen;
  for (const QString& file : result.files) {
    auto path = program_path(file);
    if (!path) return false;
    chosen.push_back(std::move(*path));
  }
  files_ = std::move(chosen);
  return true;
}

}  // namespace bx::library
