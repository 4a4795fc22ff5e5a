// The editors in a main window: the menu commands open the control-file editor, the output-file
// editor and the rules window once each; the rules keep their lines in a narrow window; a batch
// window's hand-over opens an editor without a question and lets it show a file; the editors find
// the batch windows in the registry; an editor with unsaved text stays open when all windows close
// and the user answers No.

#include <gtest/gtest.h>

#include <QApplication>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextLayout>
#include <filesystem>

#include "batch/editors/dtadateiregeln.h"
#include "batch/editors/dtadateisteuer.h"
#include "batch/editors/install_editors.h"
#include "editors_fixture.h"
#include "library/msgbox/textboxmb.h"
#include "platform/text/cp1252.h"
#include "shell/shell_fixture.h"

namespace bx::batch {
namespace {

// A batch window in the registry, as the editors see it.
class RegisteredBatchWindow final : public test::TestWindow, public test::FakeBatchWindow {
 public:
  RegisteredBatchWindow(shell::ChildHost& host, const char* kind, std::string control)
      : TestWindow(kind, &host), FakeBatchWindow(std::move(control), "") {}
};

// Each test starts with the editors installed in a fresh shell. The helpers look windows up in the
// shell's registry on each call, so a test sees what is open now and not a pointer kept from
// before.
class EditorsInstall : public test::ShellTest {
 protected:
  EditorsInstall() { install_editors(make_shell()); }
  ~EditorsInstall() override {
    // The answer must be replaced before closing: the unsaved-text test leaves one that captures
    // its local vector by reference, and that vector is gone when this destructor runs. Button 1
    // is pressed here because button 2 would keep an unsaved editor open.
    dialogs.answer = [](QDialog& d) {
      dynamic_cast<library::TEXTBOXMB&>(d).BUT1();
      return 1;
    };
    shell_->FENALLESCHLIESSEN();
    // Runs the pending deletions while the shell still exists; as a member of the base class it is
    // destroyed only after this body.
    flush_deletes();
  }
  // Lists the kinds in registry order, with duplicates kept, so comparing the whole vector also
  // proves that no window was opened twice.
  std::vector<std::string> kinds() const {
    std::vector<std::string> out;
    for (const auto& e : shell_->registry().entries()) out.push_back(e.kind);
    return out;
  }
  // Gives null when no such window is found or when it is of another type. Most callers
  // dereference the result at once, so a missing editor crashes the test unless an ASSERT comes
  // first.
  DTADATEIEDITOR* editor(const char* kind) const { return dynamic_cast<DTADATEIEDITOR*>(shell_->WINGET(kind)); }
  std::string file(const std::string& name, const std::string& bytes) const {
    const std::string path = home.folder() + "UserData/" + name;
    test::write_bytes(path, bytes);
    return path;
  }
};

TEST_F(EditorsInstall, MenuCommandsOpenEachWindowOnce) {
  // OEFSTEUER comes twice: the repeated command must still report success, yet add no second
  // STEUER entry to the three expected below.
  for (const char* command : {"OEFSTEUER", "OEFAUSGABE", "OEFREGELN", "OEFSTEUER"}) EXPECT_TRUE(shell_->run_command(command));
  EXPECT_EQ(kinds(), (std::vector<std::string>{"STEUER", "AUSGABE", "REGELN"}));
  auto* regeln = dynamic_cast<DTADATEIREGELN*>(shell_->WINGET("REGELN"));
  ASSERT_NE(regeln, nullptr);
  EXPECT_EQ(regeln->TextValue(), regeln_text());
  EXPECT_TRUE(regeln->text_field().isReadOnly());
  EXPECT_EQ(regeln->windowTitle(), QString::fromUtf8("Eingaberegeln für die Steuerdatei"));
  // Refreshing all windows must leave the fixed rules text as it was.
  shell_->ALLEAKTUALISIEREN();
  EXPECT_EQ(regeln->TextValue(), regeln_text());
}

// A narrow rules window scrolls sideways instead of breaking lines, which would break the column
// of the values.
TEST_F(EditorsInstall, ANarrowRulesWindowKeepsItsLinesWhole) {
  ASSERT_TRUE(shell_->run_command("OEFREGELN"));
  auto* regeln = dynamic_cast<DTADATEIREGELN*>(shell_->WINGET("REGELN"));
  ASSERT_NE(regeln, nullptr);
  regeln->resize(300, 350);
  regeln->show();
  regeln->grab();  // lays out the visible lines
  QPlainTextEdit& field = regeln->text_field();
  EXPECT_EQ(field.lineWrapMode(), QPlainTextEdit::NoWrap);
  EXPECT_EQ(field.horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
  EXPECT_EQ(field.verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
  EXPECT_GT(field.horizontalScrollBar()->maximum(), 0) << "the lines are wider than the window";
  // QPlainTextEdit lays out blocks as it needs them, so only the first five are checked, which the
  // grab above has drawn. A wrapped block would have more than one line.
  for (QTextBlock b = field.document()->firstBlock(); b.isValid() && b.blockNumber() < 5; b = b.next())
    EXPECT_EQ(b.layout()->lineCount(), 1) << b.text().toStdString();
}

TEST_F(EditorsInstall, TheRulesTextIsTwentyAlignedLines) {
  const std::string& text = regeln_text();
  // The size counts CP1252 bytes, one for each umlaut, and includes the 19 two-byte line ends
  // between the 20 lines: 1303 characters plus 38.
  EXPECT_EQ(text.size(), 1341u);
  EXPECT_TRUE(text.ends_with(platform::utf8_to_cp1252("zwischen Schrägstrichen")));
  std::vector<std::string> lines;
  // Splits at CR LF. For "a\r\nb" the first round finds end 1, stores "a" and moves start to 3;
  // the second finds no line end, stores "b" and ends the loop. The start computed after that
  // wraps around but is not used.
  for (std::size_t start = 0, end = 0; end != std::string::npos; start = end + 2) {
    end = text.find("\r\n", start);
    lines.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
  }
  ASSERT_EQ(lines.size(), 20u);
  EXPECT_EQ(lines[0], platform::utf8_to_cp1252("Gauß-Krüger-Koordinaten:       rrrrrrr hhhhhhh (beide 7-stellig)"));
  EXPECT_EQ(lines[1], platform::utf8_to_cp1252("Geogr. Koordinaten (graduell): ggmmss.zh ggmmss.zh (zuerst die Länge)"));
  // These lines continue the value of the line above, so their label column, indexes 0 to 30, is
  // blank.
  for (const std::size_t continuation : {2u, 4u, 16u, 19u}) EXPECT_EQ(lines[continuation].substr(0, 31), std::string(31, ' '));
  for (const std::string& line : lines) {
    EXPECT_EQ(line[30], ' ') << line;
    EXPECT_NE(line[31], ' ') << "every value begins in column 32: " << line;
  }
}

TEST_F(EditorsInstall, BatchHandOverOpensWithoutRaisingAndShowsTheFile) {
  const std::string a = file("a.dat", "5025\r\n"), b = file("b.dat", "5026\r\n");
  open_control_editor(*shell_, a);
  ASSERT_NE(editor("STEUER"), nullptr);
  EXPECT_EQ(editor("STEUER")->TextValue(), "5025\n");
  // Minimized on purpose, so that the next hand-over has to restore this editor as well as load
  // the other file.
  editor("STEUER")->showMinimized();
  open_control_editor(*shell_, b);
  EXPECT_FALSE(editor("STEUER")->isMinimized());
  EXPECT_EQ(editor("STEUER")->file_name(), b);
  open_output_editor(*shell_, file("a.bxa", "Ausgabe"));
  EXPECT_EQ(editor("AUSGABE")->TextValue(), "Ausgabe");
  // Two control files were handed over, but both went to the same editor.
  EXPECT_EQ(kinds(), (std::vector<std::string>{"STEUER", "AUSGABE"}));
  // The batch windows' loading hook reaches an open editor only.
  load_editor(*shell_->WINGET("STEUER"), a);
  EXPECT_EQ(editor("STEUER")->TextValue(), "5025\n");
  ASSERT_TRUE(shell_->run_command("OEFREGELN"));
  // The rules window is no editor for files, so loading one into it must leave its text alone.
  load_editor(*shell_->WINGET("REGELN"), a);
  EXPECT_EQ(dynamic_cast<DTADATEIREGELN&>(*shell_->WINGET("REGELN")).TextValue(), regeln_text());
}

TEST_F(EditorsInstall, EditorsFindTheBatchWindowsInTheRegistry) {
  const std::string geo = file("geo.dat", "geo");
  test::FakeFileDialogs files;
  RegisteredBatchWindow eck(*shell_, kCornerBatchKind, "");
  RegisteredBatchWindow para(*shell_, kGeodataBatchKind, geo);
  ASSERT_TRUE(shell_->run_command("OEFSTEUER"));
  DTADATEIEDITOR& e = *editor("STEUER");
  EXPECT_EQ(e.TextValue(), "geo") << "the geodata window's control file";
  files.answer = {true, {QString::fromStdString(file("neu.dat", "neu"))}, 1};
  e.SCHALTOEFFNEN();
  // The file opened in the editor is handed on to both batch windows, once to each.
  EXPECT_EQ(para.handed, std::vector<std::string>{home.folder() + "UserData/neu.dat"});
  EXPECT_EQ(eck.handed, para.handed);
}

TEST_F(EditorsInstall, UnsavedTextAnsweredNoKeepsTheEditorWhenAllWindowsClose) {
  ASSERT_TRUE(shell_->run_command("OEFAUSGABE"));
  ASSERT_TRUE(shell_->run_command("OEFREGELN"));
  DTADATEIEDITOR& e = *editor("AUSGABE");
  e.SetTextValue("Ergebnis");
  e.SetValueChanged(true);
  std::vector<std::string> asked;
  dialogs.answer = [&](QDialog& d) {
    auto& box = dynamic_cast<library::TEXTBOXMB&>(d);
    // The lines are collected before the button is pressed, while the box is still open.
    for (const std::string& line : box.box_geometry().lines) asked.push_back(line);
    box.BUT2();
    return 2;
  };
  EXPECT_FALSE(shell_->FENALLESCHLIESSEN().registry().empty());
  // The closed rules window may still await deletion, so this runs before the registry is
  // compared.
  flush_deletes();
  EXPECT_EQ(kinds(), (std::vector<std::string>{"AUSGABE"})) << "the rules window closed, the editor stayed";
  EXPECT_EQ(editor("AUSGABE")->TextValue(), "Ergebnis");
  // Guards front(), which is undefined on an empty vector if no question was asked.
  ASSERT_FALSE(asked.empty());
  EXPECT_TRUE(asked.front().starts_with(platform::utf8_to_cp1252("Das geänderte Editierfeld"))) << asked.front();
}

}  // namespace
}  // namespace bx::batch
