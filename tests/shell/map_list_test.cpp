// The map list byte for byte, the undoing of a short write, and on the full register the neighbour
// commands and the four append commands from sheet 5025.

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDialog>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>

#include "support/change_lock.h"
#include "core/position/berechnen.h"
#include "core/current_position/kartenparameter.h"
#include "core/register/globals.h"
#include "core/register/open_close.h"
#include "core/register/servers.h"
#include "library/menu/menuextra.h"
#include "platform/qt/print/printer.h"
#include "platform/sys/file_lock.h"
#include "library/statusbar/statusbar2.h"
#include "platform/trafo/trafolib.h"
#include "library/boxes/waitbox.h"
#include "platform/text/blanks.h"
#include "shell/busy_flag.h"
#include "shell/message/dlgmsg.h"
#include "shell/maplist/map_list.h"
#include "shell_fixture.h"
#include "support/deadline.h"
#include "support/fake_print.h"
#include "support/full_register.h"
#include "support/paths.h"
#include "support/processes.h"
#include "support/register_fixture.h"

namespace bx::test {
namespace {

namespace fs = std::filesystem;

TEST(MapListRecord, ColumnsArePaddedAndTheSourceStartsAtColumn57) {
  EXPECT_EQ(shell::map_list_record("TK25", "5025", "Nordhausen", "LVermGeo Thüringen"),
            "TK25     5025     Nordhausen                            [LVermGeo Thüringen]\r\n");
  const std::string longer = shell::map_list_record("TK\xdc" "200", "CC5518", std::string(45, 'N'), "BKG");
  EXPECT_EQ(longer, "TK\xdc" "200   CC5518   " + std::string(38, 'N') + "[BKG]\r\n");
  EXPECT_EQ(longer.find('['), 56u);
}

TEST(MapListFile, AShortWriteIsCutBackSoNoHalfLineStays) {
  TempDir dir;
  shell::MapListFile list(dir.folder() + "blattix.lst");
  ASSERT_TRUE(list.BESTELLOEFFNEN());
  const std::string record = shell::map_list_record("TK25", "5025", "Nordhausen", "X");
  ASSERT_TRUE(list.append(record));
  // A file-size limit a few bytes beyond the first line makes the next write stop short.
  rlimit old{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
  const auto previous = std::signal(SIGXFSZ, SIG_IGN);
  rlimit limited = old;
  limited.rlim_cur = record.size() + 10;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
  const bool second = list.append(record);
  setrlimit(RLIMIT_FSIZE, &old);
  std::signal(SIGXFSZ, previous);
  EXPECT_FALSE(second);
  EXPECT_EQ(file_bytes(list.path()), record) << "the partial line is gone";
  EXPECT_TRUE(list.append(record)) << "the next append works again";
  EXPECT_EQ(file_bytes(list.path()), record + record);
}

// Programs appending to one list at once: every line arrives, whole, none overwritten or cut.
// One more program appends on a full disk (a file-size limit of one byte) for as long as the
// others append: each of its appends stops short and is cut back off, which without the lock
// would cut off the lines that the others append meanwhile.
TEST(MapListFile, ProgramsAppendingAtOnceKeepEveryLineWhole) {
  constexpr int kPrograms = 4;
  constexpr int kLines = 300;
  // The full-disk program gives up after this many appends, when lines were cut off and the
  // others' lines never all arrive.
  constexpr int kMostFailedAppends = 100000;
  TempDir dir;
  const std::string path = dir.folder() + "blattix.lst";
  const auto record = [](int program, int line) {
    // Names of differing lengths make records of differing lengths.
    return shell::map_list_record("TK25", std::to_string(1000 * program + line), std::string(static_cast<std::size_t>(line % 40), static_cast<char>('a' + program)),
                                  "P" + std::to_string(program));
  };
  std::multiset<std::string> expected;
  std::uintmax_t all_lines = 0;
  for (int p = 0; p < kPrograms; ++p)
    for (int line = 0; line < kLines; ++line) all_lines += expected.insert(record(p, line))->size();
  // The others start appending once the full-disk program is about to.
  int started[2];
  ASSERT_EQ(::pipe(started), 0);
  std::vector<std::function<int()>> programs;
  for (int p = 0; p < kPrograms; ++p)
    programs.push_back([&, p] {
      char byte;
      if (::read(started[0], &byte, 1) != 1) return 1;
      shell::MapListFile list(path);
      if (!list.BESTELLOEFFNEN()) return 2;
      for (int line = 0; line < kLines; ++line)
        if (!list.append(record(p, line))) return 3;
      return 0;
    });
  programs.push_back([&] {
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit one_byte{1, 1};
    shell::MapListFile list(path);
    const bool ready = setrlimit(RLIMIT_FSIZE, &one_byte) == 0 && list.BESTELLOEFFNEN();
    const std::string go(kPrograms, 'x');
    if (::write(started[1], go.data(), go.size()) != static_cast<ssize_t>(go.size()) || !ready) return 1;
    std::error_code ec;
    for (int i = 0; i < kMostFailedAppends && fs::file_size(path, ec) < all_lines; ++i)
      if (list.append(record(kPrograms, 0))) return 2;
    return 0;
  });
  const bool ended = run_together(programs);
  ::close(started[0]);
  ::close(started[1]);
  ASSERT_TRUE(ended);

  std::multiset<std::string> found;
  const std::string all = file_bytes(path);
  for (std::size_t start = 0; start < all.size();) {
    const std::size_t end = all.find("\r\n", start);
    ASSERT_NE(end, std::string::npos) << "the list ends in half a line";
    found.insert(all.substr(start, end + 2 - start));
    start = end + 2;
  }
  EXPECT_EQ(found, expected);
}

// A list that another program deleted (or replaced) meanwhile: the next append writes into the
// list of that name, not into the deleted file.
TEST(MapListFile, AnAppendAfterAnotherProgramDeletedTheListStartsANewOne) {
  TempDir dir;
  const std::string path = dir.folder() + "blattix.lst";
  shell::MapListFile mine(path);
  shell::MapListFile other(path);
  const std::string first = shell::map_list_record("TK25", "5025", "Nordhausen", "X");
  const std::string second = shell::map_list_record("TK50", "L5524", "Nordhausen", "X");
  ASSERT_TRUE(mine.BESTELLOEFFNEN());
  ASSERT_TRUE(mine.append(first));
  ASSERT_TRUE(other.remove());
  EXPECT_FALSE(fs::exists(path));
  EXPECT_TRUE(other.remove()) << "a missing list is no failure";
  ASSERT_TRUE(mine.append(second));
  EXPECT_EQ(file_bytes(path), second);

  fs::remove(path);
  std::ofstream(path, std::ios::binary) << first;  // replaced by a file of the same name
  ASSERT_TRUE(mine.append(second));
  EXPECT_EQ(file_bytes(path), first + second);
}

// A list of one line in a scratch folder, with `mode`, opened for appends that wait 100 ms at
// most for another program's lock.
struct ListOfOneLine {
  explicit ListOfOneLine(fs::perms mode) {
    if (!list.BESTELLOEFFNEN() || !list.append(first)) ADD_FAILURE() << "the list was not made: " << list.error();
    fs::permissions(path, mode);
  }
  TempDir dir;
  const fs::path path = dir.path() / "blattix.lst";
  const std::string first = shell::map_list_record("TK25", "5025", "Nordhausen", "X");
  shell::MapListFile list{path.string(), std::chrono::milliseconds(100)};
};

// Another program that holds a lock and never lets go (stopped in a debugger): an append waits
// its bounded time for it and then fails, naming the lock and that another program holds it,
// whether that program holds the lock file or (where only its writers may read the list) the
// list itself.
TEST(MapListFile, AnAppendWaitsForAnotherProgramsLockOnlyABoundedTime) {
  using namespace std::chrono_literals;
  ListOfOneLine made(fs::perms(0600));
  ASSERT_FALSE(HasFailure());
  const fs::path& path = made.path;
  const std::string& first = made.first;
  shell::MapListFile& list = made.list;
  const int other = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
  ASSERT_GE(other, 0);
  const struct {
    const char* holder;
    std::function<std::optional<platform::FileLock>(platform::FileLock::Failure&)> take;
    fs::path named;
  } cases[] = {
      {"the lock file", [&](auto& failure) { return bx::test::change_lock(path, failure); },
       bx::test::lock_path_of(path)},
      {"the list", [&](auto& failure) { return bx::test::held_only(platform::FileLock::lock_open_file(other, path, 0ms, failure)); },
       path},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.holder);
    platform::FileLock::Failure failure;
    const auto held = c.take(failure);
    ASSERT_TRUE(held) << failure.reason;
    EXPECT_FALSE(list.append(first));
    EXPECT_EQ(list.error(), "Sperrfehler " + c.named.string() + ": ein anderes Programm h\xE4lt die Sperre");
    EXPECT_EQ(file_bytes(path.string()), first);
  }
  ::close(other);
  EXPECT_TRUE(list.append(first));
  EXPECT_EQ(file_bytes(path.string()), first + first);
}

// A list that others may read is never locked through itself: a reader's shared lock on it, which
// the system grants to anyone who may open it for reading, holds up no append.
TEST(MapListFile, AReadersLockOnTheListHoldsUpNoAppend) {
  using namespace std::chrono_literals;
  ListOfOneLine made(fs::perms(0644));
  ASSERT_FALSE(HasFailure());
  const fs::path& path = made.path;
  const std::string& first = made.first;
  shell::MapListFile& list = made.list;
  const int reader = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(reader, 0);
  platform::FileLock::Failure failure;
  ASSERT_TRUE(platform::lock_descriptor(reader, platform::FileLock::Mode::Shared, 0ms, path, failure)) << failure.reason;
  EXPECT_TRUE(list.append(first)) << list.error();
  EXPECT_EQ(file_bytes(path.string()), first + first);
  ::close(reader);
}

// The user's own list in a folder where the user can make no lock file (root's): the append locks
// the list itself, which excludes the other programs all the same. A list of another user's (here
// root's) takes no line of the user's, though the user may write it: it is refused by name.
TEST(MapListFile, AWritableListInAFolderWithoutALockFileTakesLines) {
  if (!can_switch_user()) GTEST_SKIP() << "a second user needs a test run as root";
  using namespace std::chrono_literals;
  TempDir dir;
  fs::permissions(dir.path(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                  fs::perms::others_read | fs::perms::others_exec);  // root's alone to write
  const fs::path path = dir.path() / "blattix.lst";
  const std::string first = shell::map_list_record("TK25", "5025", "Nordhausen", "X");
  const std::string second = shell::map_list_record("TK50", "L5524", "Nordhausen", "X");
  std::ofstream(path, std::ios::binary) << first;
  fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                            fs::perms::group_write | fs::perms::others_read | fs::perms::others_write);
  // The other user's append: 0 appended, 1 refused at the opening, 2 refused at the append; the
  // message on stderr.
  const auto other_user_appends = [&] {
    return run_as_other_user([&] {
      shell::MapListFile list(path.string(), 100ms);
      const int outcome = !list.BESTELLOEFFNEN() ? 1 : list.append(second) ? 0 : 2;
      if (outcome != 0) std::fprintf(stderr, "%s\n", list.error().c_str());
      return outcome;
    });
  };
  EXPECT_EQ(other_user_appends(), 1) << "root's list took the other user's line";
  EXPECT_EQ(file_bytes(path.string()), first);

  ASSERT_EQ(::chown(path.c_str(), kOtherUser, kOtherUser), 0);
  EXPECT_EQ(other_user_appends(), 0);
  EXPECT_EQ(file_bytes(path.string()), first + second);
  EXPECT_FALSE(fs::exists(bx::test::lock_path_of(path)));

  const int mine = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
  ASSERT_GE(mine, 0);
  {
    platform::FileLock::Failure failure;
    const platform::FileLock held = platform::FileLock::lock_open_file(mine, path, 0ms, failure);
    ASSERT_TRUE(held) << failure.reason;
    EXPECT_EQ(other_user_appends(), 2) << "the list's own lock excludes the other user";
  }
  ::close(mine);
  EXPECT_EQ(file_bytes(path.string()), first + second);
}

// A list behind a symbolic link: appends reach the file at the end of the link, and deleting the
// list keeps the link, so that the next append starts the new list there.
TEST(MapListFile, AListBehindASymbolicLinkStaysALink) {
  TempDir dir;
  fs::create_directory(dir.path() / "sammlung");
  const fs::path target = dir.path() / "sammlung" / "karten.lst";
  const fs::path link = dir.path() / "blattix.lst";
  fs::create_symlink("sammlung/karten.lst", link);
  const std::string first = shell::map_list_record("TK25", "5025", "Nordhausen", "X");
  shell::MapListFile list(link.string());
  ASSERT_TRUE(list.BESTELLOEFFNEN());
  ASSERT_TRUE(list.append(first));
  EXPECT_EQ(file_bytes(target.string()), first);
  EXPECT_TRUE(fs::exists(bx::test::lock_path_of(target)));
  ASSERT_TRUE(list.remove());
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_FALSE(fs::exists(target));
  ASSERT_TRUE(list.BESTELLOEFFNEN());
  ASSERT_TRUE(list.append(first));
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(file_bytes(target.string()), first);
}

// A list that another user linked, in a folder that others may write, to a file of root's: the
// list is neither opened, appended to nor deleted through the link. Each is refused naming the
// link and its owner, and the file, its folder and the shared folder stay as they are.
TEST(MapListFile, AListThatAnotherUserLinkedInASharedFolderIsNotFollowed) {
  if (!can_switch_user()) GTEST_SKIP() << "a second user needs a test run as root";
  TempDir dir;
  fs::permissions(dir.path(), fs::perms(0755));
  const fs::path secret = dir.path() / "geheim";
  fs::create_directory(secret);
  fs::permissions(secret, fs::perms::owner_all);
  const std::string first = shell::map_list_record("TK25", "5025", "Nordhausen", "X");
  std::ofstream(secret / "liste.txt", std::ios::binary) << first;
  const fs::path shared = dir.path() / "gemeinsam";
  fs::create_directory(shared);
  fs::permissions(shared, fs::perms::all | fs::perms::sticky_bit);
  const fs::path link = shared / "blattix.lst";
  const auto plant = [&] {
    return run_as_other_user([&] { return ::symlink((secret / "liste.txt").c_str(), link.c_str()) == 0 ? 0 : 1; });
  };
  ASSERT_EQ(plant(), 0);
  const std::string refusal = "fremde Verkn\xFCpfung (Benutzer \x84nobody\x93) in gemeinsamem Ordner";
  shell::MapListFile list(link.string());
  EXPECT_FALSE(list.BESTELLOEFFNEN());
  EXPECT_EQ(list.error(), refusal);
  EXPECT_FALSE(list.remove());
  EXPECT_EQ(list.error(), refusal);

  // A list that was open before the link took its place is not reopened through the link.
  fs::remove(link);
  shell::MapListFile before(link.string());
  ASSERT_TRUE(before.BESTELLOEFFNEN());
  fs::remove(link);
  ASSERT_EQ(plant(), 0);
  EXPECT_FALSE(before.append(first));
  EXPECT_EQ(before.error(), refusal);

  EXPECT_EQ(file_bytes(secret / "liste.txt"), first);
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(secret)) names.push_back(e.path().filename().string());
  EXPECT_EQ(names, std::vector<std::string>{"liste.txt"});
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_FALSE(fs::exists(fs::symlink_status(bx::test::lock_path_of(link))));
}

// A pipe that someone put in the place of the list's lock file holds up no append: where only
// its writers may read the list, the lock on the list itself excludes the other programs, as
// where no lock file can be made; a list that others may read cannot be locked so, and the append
// is refused at once, naming the pipe and why the list is not locked instead.
TEST(MapListFile, APipeAsLockFileHoldsUpNoAppend) {
  const struct {
    const char* name;
    fs::perms list;
    bool appended;
  } cases[] = {{"a list only its owner reads", fs::perms(0600), true},
               {"a list that everyone reads", fs::perms(0644), false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const fs::path path = dir.path() / "blattix.lst";
    ASSERT_EQ(::mkfifo(bx::test::lock_path_of(path).c_str(), 0644), 0);
    std::ofstream(path).close();
    fs::permissions(path, c.list);
    const std::string first = shell::map_list_record("TK25", "5025", "Nordhausen", "X");
    const Deadline deadline(std::string("an entry with a pipe as lock file, ") + c.name);
    shell::MapListFile list(path.string());
    ASSERT_TRUE(list.BESTELLOEFFNEN());
    EXPECT_EQ(list.append(first), c.appended) << list.error();
    EXPECT_EQ(file_bytes(path), c.appended ? first : "");
    if (!c.appended) {
      EXPECT_EQ(list.error(), "Sperrfehler " + bx::test::lock_path_of(path).string() +
                                  ": keine gew\xF6hnliche Datei; die Liste selbst d\xFCrfen auch Benutzer lesen, die sie "
                                  "nicht schreiben d\xFCrfen, und sie wird daher nicht gesperrt");
    }
    EXPECT_TRUE(fs::is_fifo(bx::test::lock_path_of(path)));
  }
}

// A printer of text files that records the title and the file it was made with.
class RecordingFilePrinter : public platform::Printer {
 public:
  RecordingFilePrinter(std::shared_ptr<platform::PrintingDevice> device, std::vector<std::string>& log)
      : Printer("Test", std::move(device)), log_(log) {}
  bool PrinterExpose(int) override {
    log_.emplace_back("page");
    return false;
  }

 private:
  std::vector<std::string>& log_;
};

class MapListPrintTest : public ShellTest {
 protected:
  MapListPrintTest() { make_shell(); }
  void install_printer() {
    shell_->set_file_printer([this](std::shared_ptr<platform::PrintingDevice> device, const std::string& title,
                                    const std::string& file) {
      device->pdf_file = home.folder() + "liste.pdf";
      log.push_back(title + " " + file);
      return std::make_unique<RecordingFilePrinter>(std::move(device), log);
    });
  }
  FakePrintService printers;
  std::vector<std::string> log;
};

TEST_F(MapListPrintTest, PrintingNeedsThePrinterTheFileAndTheSetUp) {
  EXPECT_TRUE(shell_->menu()->ISDISABLED({"MENUE1_6_6"})) << "no text-file printer installed yet";
  install_printer();
  EXPECT_FALSE(shell_->menu()->ISDISABLED({"MENUE1_6_6"}));

  EXPECT_TRUE(shell_->run_command("INFOBESTELLDRUCKEN"));
  EXPECT_EQ(printers.setups, 0) << "no file: no set-up";
  std::string hint;
  for (const std::string& line : shell::oMeldung->hint_box()->lines()) hint += line;
  EXPECT_EQ(platform::all_trim(hint), "Die Datei BLATTIX.LST ist nicht vorhanden!");
  EXPECT_TRUE(log.empty());

  const std::string list = home.folder() + "UserData/blattix.lst";
  std::ofstream(list, std::ios::binary) << shell::map_list_record("TK25", "5025", "Nordhausen", "X");
  printers.accept = false;
  shell_->INFOBESTELLDRUCKEN();
  EXPECT_EQ(printers.setups, 1);
  EXPECT_TRUE(log.empty()) << "a cancelled set-up prints nothing";

  printers.accept = true;
  shell_->INFOBESTELLDRUCKEN();
  EXPECT_EQ(log, (std::vector<std::string>{"Kartenliste " + list, "page"}));
  EXPECT_TRUE(fs::exists(home.path() / "liste.pdf"));
}

// Something in the list's place that is no regular file is refused by name before it is opened
// for reading: a pipe would hold the program for good.
TEST_F(MapListPrintTest, PrintingRefusesWhatIsNoRegularFileWithoutOpeningIt) {
  install_printer();
  const std::string list = home.folder() + "UserData/blattix.lst";
  const struct {
    const char* name;
    std::function<void()> make;
  } cases[] = {
      {"pipe", [&] { ASSERT_EQ(::mkfifo(list.c_str(), 0600), 0); }},
      {"folder", [&] { fs::create_directory(list); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(list);
    c.make();
    shell_->INFOBESTELLDRUCKEN();
    EXPECT_EQ(shell::oMeldung->GETFEHLER(),
              "Fehler beim \xD6" "ffnen der Datei\n" + list + "\nkeine gew\xF6hnliche Datei");
    EXPECT_EQ(printers.setups, 0);
    EXPECT_TRUE(log.empty());
  }
  fs::remove_all(list);
}

// A map-list entry that cannot be written is reported with the file and the reason: a folder in
// the list's place cannot be opened, a list on a full disk (/dev/full) takes no line, and a hard
// link at the list's name (which a member of a group that may write the folder can make to
// another file of the user's) is not written, so that other file keeps its content.
TEST_F(MapListPrintTest, AnEntryThatCannotBeWrittenIsReportedWithTheFile) {
  core::KARTENPARAMETER.cBlattNummer1 = "5025";
  core::KARTENPARAMETER.cBlattName1 = "Nordhausen";
  core::KARTENPARAMETER.cBezugsquelle = "X";
  const std::string list = home.folder() + "UserData/blattix.lst";
  const std::string other = home.folder() + "notizen.txt";
  const struct {
    const char* name;
    void (*make)(const std::string& list, const std::string& other);
    const char* message;
  } cases[] = {
      {"folder in its place", [](const std::string& l, const std::string&) { fs::create_directory(l); },
       "Fehler beim \xD6" "ffnen der Datei\n%s\nkeine gew\xF6hnliche Datei"},
      {"device behind a link", [](const std::string& l, const std::string&) { fs::create_symlink("/dev/full", l); },
       "Fehler beim \xD6" "ffnen der Datei\n%s\nkeine gew\xF6hnliche Datei"},
      {"hard link to another file",
       [](const std::string& l, const std::string& o) {
         std::ofstream(o, std::ios::binary) << "Notizen\r\n";
         fs::create_hard_link(o, l);
       },
       "Fehler beim \xD6" "ffnen der Datei\n%s\ndie Datei hat weitere Namen (harte Verkn\xFCpfungen, 2 Namen) und "
       "wird daher nicht beschrieben. Abhilfe: diesen Namen entfernen; die Datei bleibt unter ihren anderen Namen "
       "erhalten"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(list);
    c.make(list, other);
    sound.aliases.clear();
    shell_->INFOBESTELLTK25();
    std::string expected = c.message;
    expected.replace(expected.find("%s"), 2, list);
    EXPECT_EQ(shell::oMeldung->GETFEHLER(), expected);
    EXPECT_EQ(sound.aliases, std::vector<std::string>{"SystemHand"}) << "one bell, as before";
  }
  EXPECT_EQ(file_bytes(other), "Notizen\r\n");
  fs::remove(list);
  core::KARTENPARAMETER = {};
}

class FullRegisterShellTest : public ShellTest {
 protected:
  void SetUp() override {
    open_full_register();
    if (IsSkipped() || HasFatalFailure()) return;
    opened_ = true;
    make_shell();
    ASSERT_TRUE(core::BERECHNEN("BLATTNUMMER", "5025"));
    mask_.emplace("MASKE", nullptr);
    shell::oKoordMaske = &*mask_;
  }
  void TearDown() override {
    shell::oKoordMaske = nullptr;
    if (!opened_) return;
    shell_.reset();
    close_register();
  }
  std::string list_file() const { return home.folder() + "UserData/blattix.lst"; }

  std::optional<TestWindow> mask_;
  bool opened_ = false;
};

TEST_F(FullRegisterShellTest, NeighbourCommandsFrom5025ComputeTheFourNeighbours) {
  TestWindow* window = open("BLATTSCHNITT");
  struct Step {
    const char* command;
    const char* sheet;
  };
  for (const Step& step : {Step{"NACHBARNORD", "4925"}, Step{"NACHBARSUED", "5125"}, Step{"NACHBARWEST", "5024"},
                           Step{"NACHBAROST", "5026"}}) {
    ASSERT_TRUE(core::BERECHNEN("BLATTNUMMER", "5025"));
    const int refreshed = window->refreshed;
    EXPECT_TRUE(shell_->run_command(step.command));
    EXPECT_EQ(core::KARTENPARAMETER.cBlattNummer1, step.sheet) << step.command;
    EXPECT_EQ(core::KARTENPARAMETER.nBlattNummer1, std::stoi(step.sheet)) << step.command;
    EXPECT_EQ(window->refreshed, refreshed + 1) << step.command;
    EXPECT_GE(mask_->refreshed, 1);
    EXPECT_FALSE(shell::lBerechnungAktiv);
  }
  EXPECT_TRUE(sound.aliases.empty());

  // While a computation runs nothing moves; only "north" sounds.
  ASSERT_TRUE(core::BERECHNEN("BLATTNUMMER", "5025"));
  {
    const shell::BusyScope busy;
    for (const char* command : {"NACHBARNORD", "NACHBAROST", "NACHBARSUED", "NACHBARWEST"})
      shell_->run_command(command);
  }
  EXPECT_EQ(core::KARTENPARAMETER.cBlattNummer1, "5025");
  EXPECT_EQ(sound.aliases, std::vector<std::string>{"SystemExclamation"});
}

TEST_F(FullRegisterShellTest, AppendCommandsWriteOneLinePerSeriesAndReportIt) {
  const std::string name = core::KARTENPARAMETER.cBlattName1;
  const std::string source = core::KARTENPARAMETER.cBezugsquelle;
  ASSERT_FALSE(name.empty());
  ASSERT_FALSE(fs::exists(list_file()));
  EXPECT_TRUE(shell_->run_command("INFOBESTELLTK25"));
  const std::string tk25 = shell::map_list_record("TK25", "5025", name, source);
  EXPECT_EQ(file_bytes(list_file()), tk25);
  EXPECT_EQ(shell_->status_bar()->message_area(), "TK25 Blatt 5025 in die Kartenliste eingetragen ...");

  EXPECT_TRUE(shell_->run_command("INFOBESTELLTKU200"));
  const std::string content = file_bytes(list_file());
  const std::string line = content.substr(tk25.size());
  EXPECT_EQ(line.substr(0, 9), "TK\xdc" "200   ");
  EXPECT_EQ(line.substr(9, 2), "CC");
  EXPECT_EQ(line.substr(56), "[BKG]\r\n");

  EXPECT_TRUE(shell_->run_command("INFOBESTELLTK25"));
  EXPECT_EQ(file_bytes(list_file()).substr(content.size()), tk25) << "the same sheet twice: two equal lines";
}

TEST_F(FullRegisterShellTest, NoPositionOnlySoundsAndDeletingAsksFirst) {
  core::lPositionUngueltig = true;
  shell_->INFOBESTELLTK25();
  EXPECT_FALSE(fs::exists(list_file()));
  EXPECT_EQ(sound.aliases, std::vector<std::string>{"SystemExclamation"});
  core::lPositionUngueltig = false;

  shell_->INFOBESTELLLOESCHEN();  // no file: nothing asked
  EXPECT_EQ(dialogs.runs, 0);
  shell_->INFOBESTELLTK25();
  ASSERT_TRUE(fs::exists(list_file()));
  shell_->INFOBESTELLLOESCHEN();  // the fake answers No
  EXPECT_EQ(dialogs.runs, 1);
  EXPECT_TRUE(fs::exists(list_file()));
  dialogs.answer = [](QDialog& d) {
    d.done(1);
    return d.result();
  };
  shell_->INFOBESTELLLOESCHEN();
  EXPECT_FALSE(fs::exists(list_file()));
  shell_->INFOBESTELLTK25();
  EXPECT_EQ(file_bytes(list_file()).size(), shell::map_list_record("TK25", "5025", "", "").size() +
                                             core::KARTENPARAMETER.cBezugsquelle.size())
      << "a new file after the deletion";
}

}  // namespace
}  // namespace bx::test
