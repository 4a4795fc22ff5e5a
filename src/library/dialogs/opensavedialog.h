#pragma once
// The file dialog for opening or saving one file (or, on request, several to open), with the
// options the program wants fixed: the path must exist, a file to open must exist, no read-only
// check box when saving, a resizable dialog.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class QWidget;

namespace bx::library {

// Option bits of the file dialog.
inline constexpr std::uint32_t OFN_READONLY = 0x1;
inline constexpr std::uint32_t OFN_OVERWRITEPROMPT = 0x2;
inline constexpr std::uint32_t OFN_HIDEREADONLY = 0x4;
inline constexpr std::uint32_t OFN_NOCHANGEDIR = 0x8;
inline constexpr std::uint32_t OFN_SHOWHELP = 0x10;
inline constexpr std::uint32_t OFN_ALLOWMULTISELECT = 0x200;
inline constexpr std::uint32_t OFN_PATHMUSTEXIST = 0x800;
inline constexpr std::uint32_t OFN_FILEMUSTEXIST = 0x1000;
inline constexpr std::uint32_t OFN_EXPLORER = 0x80000;
inline constexpr std::uint32_t OFN_ENABLESIZING = 0x800000;

class OPENSAVEDIALOG {
 public:
  // `path`: a full path, a folder with a wildcard pattern ("*.*") or a default file name;
  // `open`: open dialog (default) or save dialog.
  explicit OPENSAVEDIALOG(QWidget* owner, std::string_view path = {}, std::optional<bool> open = std::nullopt);

  void CAPTION(std::string_view title) { title_ = title; }
  // Filters: patterns ("*.dat;*.txt") with their names, and the one shown first (from 1).
  void SETFILTER(std::vector<std::string> patterns, std::vector<std::string> names, int index = 1);
  void INITIALDIRECTORY(std::string_view folder) { folder_ = folder; }
  void DEFEXT(std::string_view extension) { default_extension_ = extension; }
  void SETSTYLE(std::uint32_t bit, bool on = true);
  // Save dialogs: the files the caller will refuse to write; the dialog never offers to replace
  // one of them.
  void set_refused(std::function<bool(const std::string& path)> refused) { refused_ = std::move(refused); }

  // Runs the dialog; true when the user chose a file. Afterwards FILENAME holds the choice (or
  // is empty), FILTERINDEX the filter the user left selected.
  bool SHOW();

  // The chosen path (the first one after a multiple selection), or the initial name before SHOW.
  std::string FILENAME() const { return files_.empty() ? std::string() : files_.front(); }
  const std::vector<std::string>& FILENAMES() const { return files_; }
  int FILTERINDEX() const { return filter_index_; }
  std::uint32_t FLAGS() const { return flags_; }
  bool open_mode() const { return open_; }
  const std::string& initial_folder() const { return folder_; }

 private:
  QWidget* owner_;  // not owned: the parent window, which outlives the dialog
  bool open_;
  std::uint32_t flags_;
  std::string title_;
  std::string folder_;
  std::string default_extension_;
  std::vector<std::string> patterns_;
  std::vector<std::string> names_;
  int filter_index_ = 1;
  std::vector<std::string> files_;
  std::function<bool(const std::string&)> refused_;
};

}  // namespace bx::library
