#pragma once
// The editors' tests: a host that records the boxes and questions and answers the questions as
// the test says, and batch windows that record the control files handed to them.

#include <QApplication>
#include <deque>
#include <string>
#include <vector>

#include "batch/editors/editor_host.h"
#include "support/fake_child_host.h"
#include "support/fake_ui.h"
#include "support/paths.h"
#include "support/qt_app.h"

namespace bx::test {

class FakeBatchWindow : public batch::BatchFileWindow {
 public:
  FakeBatchWindow(std::string control, std::string output) : control_(std::move(control)), output_(std::move(output)) {}
  const std::string& _CSTEUERDATEI() const override { return control_; }
  const std::string& _CAUSGABEDATEI() const override { return output_; }
  void UPDATESTEUER(const std::string& cDatei) override { handed.push_back(cDatei); }

  std::vector<std::string> handed;

 private:
  std::string control_;
  std::string output_;
};

class FakeEditorHost final : public batch::EditorHost {
 public:
  FakeEditorHost() { std::filesystem::create_directories(dir.path() / "UserData"); }

  shell::ChildHost& child_host() override { return children; }
  std::string user_ini() const override { return dir.folder() + "blattix.ini"; }
  void status_text(std::string_view text) override { status.emplace_back(text); }
  void show_help(std::string_view topic) override { help.emplace_back(topic); }
  void hint(std::string_view text) override { hints.emplace_back(text); }
  void error(std::string_view text) override { errors.emplace_back(text); }
  // Answers with the next planned answer; an unplanned question is answered No.
  bool ask(QWidget&, std::string_view question) override {
    questions.emplace_back(question);
    if (answers.empty()) return false;
    const bool yes = answers.front();
    answers.pop_front();
    return yes;
  }
  std::string user_folder() const override { return dir.folder(); }
  batch::BatchFileWindow* batch_window(std::string_view kind) override {
    if (kind == batch::kGeodataBatchKind) return geodata;
    if (kind == batch::kCornerBatchKind) return corner;
    return nullptr;
  }

  // The user's data folder ("/" at the end).
  std::string data() const { return dir.folder() + "UserData/"; }

  TempDir dir;
  FakeChildHost children;
  std::vector<std::string> status, help, hints, errors, questions;
  std::deque<bool> answers;
  FakeBatchWindow* geodata = nullptr;
  FakeBatchWindow* corner = nullptr;
};

// Writes bytes to a file.
void write_bytes(const std::filesystem::path& file, const std::string& bytes);
// The bytes of a file (empty when it cannot be read).
std::string read_bytes(const std::filesystem::path& file);

}  // namespace bx::test
