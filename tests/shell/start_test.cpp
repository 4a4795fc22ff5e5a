// The start: the user's folders and INI files in a scratch home, the version rules, the
// failures that end the start, the maintenance word and the start as a whole.

#include <QPointer>
#include <QDialog>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string_view>
#include <utility>

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/maintenance/makedatabase.h"
#include "core/register/globals.h"
#include "core/register/open_close.h"
#include "library/functions/ini_func.h"
#include "library/menu/menuextra.h"
#include "library/statusbar/statusbar2.h"
#include "platform/sys/door.h"
#include "platform/sys/file_lock.h"
#include "platform/text/cp1252.h"
#include "shell/start/app_start.h"
#include "shell/start/getpfade.h"
#include "shell_fixture.h"
#include "support/access_lists.h"
#include "support/file_state.h"
#include "support/processes.h"
#include "support/register_fixture.h"

namespace bx::test {
namespace {

namespace fs = std::filesystem;

void write(const fs::path& file, const std::string& text) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << text;
}

class StartTest : public ::testing::Test {
 protected:
  StartTest() {
    qt_app();
    shell::reset_shell_globals();
    write(program.path() / "help" / "index.html", "<html></html>");
    write(program.path() / "UserData" / "demo.dat", "5818\r\n");
    write(program.path() / "info" / "bestellen.pdf", "%PDF-1.4\n");
    installation = {program.folder(), program.folder() + "register/"};
  }
  ~StartTest() override { shell::reset_shell_globals(); }

  bool getpfade() {
    messages.clear();
    return shell::GETPFADE(installation, [this](const std::string&, const std::string& text) { messages.push_back(text); });
  }
  std::string user() const { return home.folder() + ".local/share/blattix/"; }

  TempDir home;
  TempDir program;
  ScopedEnv home_env{"HOME", home.path().string()};
  ScopedEnv xdg_env{"XDG_DATA_HOME", std::nullopt};
  shell::Installation installation;
  std::vector<std::string> messages;
};

TEST_F(StartTest, FirstStartCreatesTheUsersFoldersAndIniFile) {
  ASSERT_TRUE(getpfade()) << (messages.empty() ? "" : messages.front());
  EXPECT_EQ(shell::PFADE.cBenutzer, user());
  EXPECT_EQ(shell::PFADE.cIndex, user());
  EXPECT_EQ(shell::PFADE.cDaten, program.folder() + "register/");
  EXPECT_FALSE(shell::PFADE.lNetzwerk);
  EXPECT_TRUE(fs::is_regular_file(user() + "help/index.html"));
  EXPECT_TRUE(fs::is_regular_file(user() + "UserData/demo.dat"));
  EXPECT_TRUE(fs::is_regular_file(user() + "bestellen.pdf")) << "the order form beside the INI file";
  EXPECT_EQ(library::GETINISTRING("Copyright", "Version", user() + "blattix.ini"), "BLATTIX 23.02");
  EXPECT_FALSE(library::GETINISTRING("Copyright", "Copyright", user() + "blattix.ini").empty());
  EXPECT_TRUE(messages.empty());
}

TEST_F(StartTest, UserFolderFollowsXdgDataHome) {
  TempDir data;
  ScopedEnv xdg("XDG_DATA_HOME", data.path().string());
  ASSERT_TRUE(getpfade());
  EXPECT_EQ(shell::PFADE.cBenutzer, data.folder() + "blattix/");
}

// The marker blattix.aef in the program's folder keeps everything in the program-data folder (a
// development tree). An installed program's own files lie in its program-data folder, where the
// maintenance mode's marker BLATTIX.AEF has the same name: the users still get their own folders,
// since the register's folder is root's and theirs to read only.
TEST_F(StartTest, TheDevelopmentMarkerCountsOnlyOutsideTheProgramDataFolder) {
  const struct {
    const char* what;
    const char* marker;
    std::string data;  // the program-data folder, in the program's folder
    bool development;
  } cases[] = {
      {"a development tree", "blattix.aef", "register/", true},
      {"an installation with the register beside the program's files", "BLATTIX.AEF", "", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir home_of_case;
    ScopedEnv home_case("HOME", home_of_case.path().string());
    fs::create_directories(program.path() / c.data);
    write(program.path() / c.marker, "");
    installation = {program.folder(), program.folder() + c.data};
    ASSERT_TRUE(getpfade()) << (messages.empty() ? "" : messages.front());
    const std::string user_folder = c.development ? installation.program_data : home_of_case.folder() + ".local/share/blattix/";
    EXPECT_EQ(shell::PFADE.cDaten, installation.program_data);
    EXPECT_EQ(shell::PFADE.cBenutzer, user_folder);
    EXPECT_EQ(shell::PFADE.cIndex, user_folder);
    EXPECT_TRUE(fs::is_regular_file(user_folder + "blattix.ini"));
    EXPECT_EQ(fs::exists(home_of_case.path() / ".local/share/blattix"), !c.development);
    fs::remove(program.path() / c.marker);
  }
}

TEST_F(StartTest, ChangedDemoFileIsKeptUnlessTheProgramsCopyIsNewer) {
  ASSERT_TRUE(getpfade());
  write(user() + "UserData/demo.dat", "geändert\r\n");
  ASSERT_TRUE(getpfade());
  std::ifstream in(user() + "UserData/demo.dat", std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "geändert\r\n");
  // Made a day older, the user's copy gives way to the program's.
  fs::last_write_time(user() + "UserData/demo.dat", fs::file_time_type::clock::now() - std::chrono::hours(48));
  ASSERT_TRUE(getpfade());
  std::ifstream again(user() + "UserData/demo.dat", std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(again), {}), "5818\r\n");
}

struct VersionCase {
  const char* version;
  bool settings_kept;
  bool index_kept;
};

// Names the case in test listings by its version (the default would print the struct's bytes).
void PrintTo(const VersionCase& c, std::ostream* os) { *os << '"' << c.version << '"'; }

class VersionRules : public StartTest, public ::testing::WithParamInterface<VersionCase> {};

TEST_P(VersionRules, ActOnTheRecordedVersion) {
  ASSERT_TRUE(getpfade());
  const std::string ini = user() + "blattix.ini";
  ASSERT_TRUE(library::WRITEINISTRING("Copyright", "Version", GetParam().version, ini));
  ASSERT_TRUE(library::WRITEINISTRING("Config", "Gradient", "003", ini));
  write(user() + "TKMENR.NTX", "index");
  ASSERT_TRUE(getpfade());
  EXPECT_EQ(library::GETINISTRING("Config", "Gradient", ini), GetParam().settings_kept ? "003" : "");
  EXPECT_EQ(fs::exists(user() + "TKMENR.NTX"), GetParam().index_kept);
  const std::string expected = std::string(GetParam().version) == "BLATTIX 24.00" ? "BLATTIX 24.00" : "BLATTIX 23.02";
  EXPECT_EQ(library::GETINISTRING("Copyright", "Version", ini), expected);
  EXPECT_TRUE(messages.empty());
}

INSTANTIATE_TEST_SUITE_P(Versions, VersionRules,
                         ::testing::Values(VersionCase{"BLATTIX 22.10", false, false},
                                           VersionCase{"BLATTIX 23.01", true, false},
                                           VersionCase{"BLATTIX 23.02", true, true},
                                           VersionCase{"BLATTIX 24.00", true, true}, VersionCase{"", false, false}));

// A settings file of an older version that its user made read-only keeps its bytes. The first
// start of the new version renews the index files and, for an older major version, tells once
// that the settings stay; the next start does neither. Made writable again, the file takes the
// change at the next start, whose index files were renewed for this version already.
TEST_F(StartTest, AReadOnlySettingsFileOfAnOlderVersionIsKeptAndTheChangeCarriedOutOnce) {
  const std::string ini = user() + "blattix.ini";
  const struct {
    const char* version;
    bool major;
  } cases[] = {{"BLATTIX 22.10", true}, {"BLATTIX 23.01", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.version);
    fs::remove_all(user());
    ASSERT_TRUE(getpfade());
    ASSERT_TRUE(library::WRITEINISTRING("Copyright", "Version", c.version, ini));
    ASSERT_TRUE(library::WRITEINISTRING("Config", "Gradient", "003", ini));
    fs::permissions(ini, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    const FileState before = file_state(ini);
    const std::string notice =
        "Die Einstellungen einer \xE4lteren Version bleiben erhalten und werden nicht ge\xE4ndert:\n" + ini +
        " kann nicht gel\xF6scht werden: schreibgesch\xFCtzt";
    for (const bool first : {true, false}) {
      SCOPED_TRACE(first ? "first start" : "second start");
      write(user() + "TKMENR.NTX", "index");  // as the start before built it
      ASSERT_TRUE(getpfade());
      EXPECT_EQ(messages, first && c.major ? std::vector<std::string>{notice} : std::vector<std::string>{});
      EXPECT_EQ(fs::exists(user() + "TKMENR.NTX"), !first);
      EXPECT_EQ(file_state(ini), before);
    }
    fs::permissions(ini, fs::perms::owner_write, fs::perm_options::add);
    ASSERT_TRUE(getpfade());
    EXPECT_TRUE(messages.empty());
    EXPECT_TRUE(fs::exists(user() + "TKMENR.NTX"));
    EXPECT_EQ(library::GETINISTRING("Copyright", "Version", ini), "BLATTIX 23.02");
    EXPECT_EQ(library::GETINISTRING("Config", "Gradient", ini), c.major ? "" : "003");
  }
}

// The message names the folder the files go to and, on further lines, the program's missing
// file or folder, or why the copy failed.
TEST_F(StartTest, MissingProgramFilesStopTheStartWithTheirFolder) {
  fs::remove(program.path() / "UserData" / "demo.dat");
  EXPECT_FALSE(getpfade());
  EXPECT_EQ(messages, std::vector<std::string>{"Error on copy files to\n" + user() + "UserData/\n" + program.folder() +
                                               "UserData/demo.dat: Datei oder Ordner nicht vorhanden"});

  write(program.path() / "UserData" / "demo.dat", "5818\r\n");
  fs::remove_all(program.path() / "help");
  fs::remove_all(program.path() / "info");
  EXPECT_FALSE(getpfade());
  EXPECT_EQ(messages, std::vector<std::string>{"Error on copy files to\n" + user() + "\n" + program.folder() +
                                               "help/: Datei oder Ordner nicht vorhanden\n" + program.folder() +
                                               "info/: Datei oder Ordner nicht vorhanden"});

  // A folder where the copy of the first help page belongs.
  write(program.path() / "help" / "index.html", "<html></html>");
  fs::remove(user() + "help/index.html");
  fs::create_directories(user() + "help/index.html");
  EXPECT_FALSE(getpfade());
  EXPECT_EQ(messages, std::vector<std::string>{"Error on copy files to\n" + user() + "\n" + user() +
                                               "help/index.html: keine gew\xF6hnliche Datei"});

  // A file where the user's UserData/ folder belongs.
  fs::remove_all(user() + "help/index.html");
  fs::remove_all(user() + "UserData");
  write(user() + "UserData", "");
  EXPECT_FALSE(getpfade());
  EXPECT_EQ(messages, std::vector<std::string>{"Error on copy files to\n" + user() + "UserData/\n" + user() +
                                               "UserData: ein Teil des Pfads ist kein Ordner"});
  EXPECT_TRUE(fs::is_regular_file(user() + "UserData")) << "asking why made no folder";
}

// An INI file that is no regular file or is far too large stops the start with its name, and
// is neither read to its end nor replaced.
TEST_F(StartTest, UnreadableIniFileStopsTheStartWithItsName) {
  ASSERT_TRUE(getpfade());
  const std::string ini = user() + "blattix.ini";
  const struct {
    const char* name;
    std::function<void()> make;
    const char* reason;
  } cases[] = {
      {"link to an endless device", [&] { fs::create_symlink("/dev/zero", ini); }, "keine gew\xF6hnliche Datei"},
      {"folder", [&] { fs::create_directory(ini); }, "keine gew\xF6hnliche Datei"},
      {"too large", [&] { write(ini, std::string((1 << 20) + 1, ';')); }, "gr\xF6\xDF" "er als 1048576 Bytes"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(ini);
    c.make();
    EXPECT_FALSE(getpfade());
    EXPECT_EQ(messages, std::vector<std::string>{"Error on read INI-file\n" + ini + ": " + c.reason});
    EXPECT_TRUE(fs::exists(fs::symlink_status(ini)));
  }
  EXPECT_EQ(fs::file_size(ini), (1u << 20) + 1);  // the large file was not replaced
}

// Every file and folder below a folder, for telling that nothing was made.
std::vector<std::string> tree(const fs::path& folder) {
  std::vector<std::string> found;
  for (const auto& e : fs::recursive_directory_iterator(folder)) found.push_back(e.path().string());
  std::sort(found.begin(), found.end());
  return found;
}

// The message names every folder that could not be made with the part of its path in the way
// and why: a missing part by itself, and with it the folder it would be made in where the user
// may not write that, "/" as any other; learning why makes nothing. Root writes into any folder,
// so those cases run as an ordinary user.
TEST_F(StartTest, NoUserFolderStopsTheStartNamingEachFolderWithItsReason) {
  TempDir scratch;
  const std::string s = scratch.folder();
  write(s + "datei", "");
  write(s + "daten/blattix", "");
  fs::create_directories(s + "nur-lesbar");
  fs::permissions(s + "nur-lesbar", fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                  fs::perm_options::remove);
  const std::string no_folder = ": ein Teil des Pfads ist kein Ordner";
  const std::string home_line = s + "datei/.local/share/blattix (" + s + "datei" + no_folder + ")";
  const struct {
    const char* name;
    std::optional<std::string> xdg;
    std::optional<std::string> home;
    std::vector<std::string> lines;
    bool stops_root;  // root writes into any folder
  } cases[] = {
      {"a file in place of a folder above", s + "datei", s + "datei",
       {s + "datei/blattix (" + s + "datei" + no_folder + ")", home_line}, true},
      {"a file in place of the folder itself", s + "daten", s + "datei", {s + "daten/blattix" + no_folder, home_line}, true},
      {"without XDG_DATA_HOME", std::nullopt, s + "datei", {home_line}, true},
      {"a missing folder in a folder that cannot be written", s + "nur-lesbar/fehlt", s + "datei",
       {s + "nur-lesbar/fehlt/blattix (" + s + "nur-lesbar/fehlt: Datei oder Ordner nicht vorhanden; " + s +
            "nur-lesbar: keine Berechtigung)",
        home_line},
       false},
      {"the folder itself missing in a folder that cannot be written", s + "nur-lesbar", s + "datei",
       {s + "nur-lesbar/blattix: Datei oder Ordner nicht vorhanden; " + s + "nur-lesbar: keine Berechtigung",
        home_line},
       false},
      {"a missing folder under /", "/blattix-fehlt", s + "datei",
       {"/blattix-fehlt/blattix (/blattix-fehlt: Datei oder Ordner nicht vorhanden; /: keine Berechtigung)",
        home_line},
       false},
      {"neither set", std::nullopt, std::nullopt, {"XDG_DATA_HOME und HOME sind nicht gesetzt"}, true},
  };
  const std::vector<std::string> before = tree(scratch.path());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_FALSE(fs::exists("/blattix-fehlt"));
    ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
    ScopedEnv home_folder("HOME", c.home);
    const auto start = [&] {
      EXPECT_FALSE(getpfade());
      return 0;
    };
    if (c.stops_root || ::geteuid() != 0)
      start();
    else if (can_switch_user())
      EXPECT_EQ(with_files_as(kOtherUser, kOtherUser, start), 0);
    else
      continue;
    std::string text = "Error on create the programs data directory";
    for (const std::string& line : c.lines) text += "\n" + line;
    EXPECT_EQ(messages, std::vector<std::string>{text});
    EXPECT_EQ(tree(scratch.path()), before);
  }
}

// A user that no entry names, whom the root tests make the owner of what "another user" made.
constexpr uid_t kStranger = 4242;

// The notice of a user folder passed over for `next`: why, then the folder taken instead.
std::string passed_over(const std::string& why, const std::string& next) {
  return why + "\nDas Programm verwendet stattdessen den Ordner " + next;
}

// Why the folder `folder` (without its closing "/") with `mode` is not the user's own.
std::string not_own(const std::string& folder, uid_t owner, unsigned mode) {
  char rights[8];
  std::snprintf(rights, sizeof rights, "%04o", mode);
  return "Der Ordner " + folder + " geh\xF6rt " + platform::user_text(owner) +
         (owner == ::geteuid() ? ", aber auch andere d\xFCrfen in ihn schreiben" : "") + " (Rechte " + rights +
         "); das Programm legt seine Daten nur in einen Ordner, der dem Benutzer geh\xF6rt und in den kein anderer "
         "schreiben darf. Abhilfe: den Ordner entfernen oder mit chown/chmod dem Benutzer allein geben.";
}

// Whether the caller's own group holds no one else (a group named like the user, its primary).
bool own_group_is_private() { return platform::group_holds_only(::getegid(), ::geteuid()); }

// The user folder below XDG_DATA_HOME, whose own folders a test spoils; the start falls back on
// the one below HOME (user()).
class UserFolderRulesTest : public StartTest {
 protected:
  std::string first() const { return data.folder() + "blattix/"; }
  TempDir data;
  ScopedEnv xdg{"XDG_DATA_HOME", data.path().string()};
};

// A user folder, help/ or UserData/ that others may write is passed over with a notice naming
// it, its owner and mode, and nothing is written into it; a group that holds no one but the
// user may write it.
TEST_F(UserFolderRulesTest, AFolderThatOthersMayWriteIsPassedOverWithANotice) {
  struct Case {
    const char* name;
    const char* inner;  // "" for the user folder itself
    unsigned mode;
    std::optional<gid_t> group;  // the group given to the folder
    bool used;
  };
  const bool root = ::geteuid() == 0;
  std::vector<Case> cases = {
      {"user folder others may write", "", 0777, std::nullopt, false},
      {"help/ others may write", "help", 0757, std::nullopt, false},
      {"UserData/ others may write", "UserData", 0703, std::nullopt, false},
  };
  // A group of others: root gives the folder a group of no one's; another user's own group is
  // shared where it is not named like the user.
  if (root)
    cases.push_back({"user folder of a shared group", "", 0775, gid_t{kStranger}, false});
  else if (!own_group_is_private())
    cases.push_back({"user folder of a shared group", "", 0775, std::nullopt, false});
  if (own_group_is_private()) {
    cases.push_back({"user folder of the user's private group", "", 0775, std::nullopt, true});
    cases.push_back({"UserData/ of the user's private group", "UserData", 0770, std::nullopt, true});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(first());
    fs::remove_all(user());
    const std::string spoiled = first() + c.inner;
    fs::create_directories(spoiled);
    if (c.group) {
      ASSERT_EQ(::chown(spoiled.c_str(), static_cast<uid_t>(-1), *c.group), 0);
    }
    ASSERT_EQ(::chmod(spoiled.c_str(), c.mode), 0);
    const std::vector<std::string> before = tree(data.path());
    ASSERT_TRUE(getpfade()) << (messages.empty() ? "" : messages.front());
    if (c.used) {
      EXPECT_EQ(shell::PFADE.cBenutzer, first());
      EXPECT_TRUE(messages.empty());
      EXPECT_TRUE(fs::is_regular_file(first() + "UserData/demo.dat"));
      continue;
    }
    const std::string shown = std::string(c.inner).empty() ? data.folder() + "blattix" : spoiled;
    EXPECT_EQ(messages, std::vector<std::string>{passed_over(not_own(shown, ::geteuid(), c.mode), user())});
    EXPECT_EQ(shell::PFADE.cBenutzer, user());
    EXPECT_EQ(shell::PFADE.cIndex, user());
    EXPECT_TRUE(fs::is_regular_file(user() + "UserData/demo.dat"));
    EXPECT_EQ(tree(data.path()), before) << "something was written into the folder passed over";
  }
}

// A user folder, help/ or UserData/ whose access list lets another user or group write it, or
// whose default list lets them write what the start would make in it, is passed over as one
// that others may write, with a notice naming the entry and the command that takes it away; the
// start once took such a folder for the user's own.
TEST_F(UserFolderRulesTest, AFolderWhoseAccessListLetsAnotherUserWriteIsPassedOver) {
  BX_SKIP_WITHOUT_ACCESS_LISTS(data.path());
  const struct {
    const char* inner;  // "" for the user folder itself
    const char* entry;
    const char* said;
    const char* remedy;
  } cases[] = {
      {"", "u:4243:rwx", "Benutzer Nr. 4243 darf in ihn schreiben (ACL-Eintrag user:4243:rwx)", "setfacl -x u:4243"},
      {"help", "g:4200:rwx", "die Gruppe Nr. 4200 darf in ihn schreiben (ACL-Eintrag group:4200:rwx)",
       "setfacl -x g:4200"},
      {"UserData", "d:u:4243:rwx",
       "Benutzer Nr. 4243 darf in alles schreiben, was darin neu angelegt wird (Standard-ACL-Eintrag "
       "default:user:4243:rwx)",
       "setfacl -x d:u:4243"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(*c.inner ? c.inner : "the user folder");
    fs::remove_all(first());
    fs::remove_all(user());
    const std::string spoiled = first() + c.inner;
    fs::create_directories(spoiled);
    ASSERT_EQ(::chmod(spoiled.c_str(), 0755), 0);
    ASSERT_NO_FATAL_FAILURE(setfacl(spoiled, {"-m", c.entry}));
    struct stat st {};
    ASSERT_EQ(::stat(spoiled.c_str(), &st), 0);
    const std::vector<std::string> before = tree(data.path());
    ASSERT_TRUE(getpfade()) << (messages.empty() ? "" : messages.front());
    const std::string shown = *c.inner ? spoiled : data.folder() + "blattix";
    const std::string why = "Der Ordner " + shown + " geh\xF6rt " + platform::user_text(::geteuid()) + " (Rechte " +
                            platform::mode_text(st.st_mode) + "), aber auch " + platform::utf8_to_cp1252(c.said) +
                            "; das Programm legt seine Daten nur in einen Ordner, der dem Benutzer geh\xF6rt und in "
                            "den kein anderer schreiben darf. Abhilfe: " +
                            c.remedy + " " + shown + ", oder den Ordner entfernen.";
    EXPECT_EQ(messages, std::vector<std::string>{passed_over(why, user())});
    EXPECT_EQ(shell::PFADE.cBenutzer, user());
    EXPECT_EQ(tree(data.path()), before) << "something was written into the folder passed over";
  }
}

// The user folder, help/ or UserData/ that another user made, holding that user's links to a
// file of the user's own where the start writes: passed over with a notice naming the owner, and
// neither the folder nor the file behind the link is changed. Without a folder to go on with,
// the start ends naming it.
TEST_F(UserFolderRulesTest, AFolderThatAnotherUserMadeIsPassedOverAndItsLinksAreNotFollowed) {
  if (!can_switch_user()) GTEST_SKIP() << "a second user needs a test run as root";
  TempDir secret;
  ASSERT_EQ(::chmod(secret.path().c_str(), 0700), 0);
  const fs::path victim = secret.path() / "geheim";
  write(victim, "geheim\n");
  ASSERT_EQ(::chmod(victim.c_str(), 0600), 0);
  const FileState victim_before = file_state(victim);
  const struct {
    const char* inner;  // the folder the other user made: "" for the user folder itself
    const char* link;   // the name the start writes, a link there to the victim
  } cases[] = {{"", "bestellen.pdf"}, {"help", "index.html"}, {"UserData", "demo.dat"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("the other user's folder: ") + (*c.inner ? c.inner : "the user folder"));
    for (const bool home_left : {true, false}) {
      SCOPED_TRACE(home_left ? "with HOME" : "without HOME");
      ScopedEnv home_folder("HOME", home_left ? std::optional<std::string>(home.path().string()) : std::nullopt);
      fs::remove_all(first());
      fs::remove_all(user());
      const std::string foreign = first() + c.inner;
      fs::create_directories(foreign);
      const std::string link = (fs::path(foreign) / c.link).string();
      fs::create_symlink(victim, link);
      ASSERT_EQ(::lchown(link.c_str(), kStranger, kStranger), 0);
      ASSERT_EQ(::chown(foreign.c_str(), kStranger, kStranger), 0);
      ASSERT_EQ(::chmod(foreign.c_str(), 0755), 0);
      const std::vector<std::string> before = tree(data.path());
      const std::string why = not_own(*c.inner ? foreign : data.folder() + "blattix", kStranger, 0755);
      if (home_left) {
        ASSERT_TRUE(getpfade()) << (messages.empty() ? "" : messages.front());
        EXPECT_EQ(messages, std::vector<std::string>{passed_over(why, user())});
        EXPECT_EQ(shell::PFADE.cBenutzer, user());
      } else {
        EXPECT_FALSE(getpfade());
        EXPECT_EQ(messages, std::vector<std::string>{"Error on create the programs data directory\n" + why});
      }
      EXPECT_EQ(tree(data.path()), before);
      EXPECT_TRUE(fs::is_symlink(link));
      EXPECT_EQ(file_state(victim), victim_before);
    }
  }
}

// XDG_DATA_HOME that leads through a folder that others may write (no sticky bit), or through a
// link of another user's in a sticky folder, to a folder of the user's: the folder is refused on
// the way, the link is not followed, nothing is made where it points, and the start says why and
// goes on below HOME, or ends naming the refusal.
TEST_F(UserFolderRulesTest, AFolderOthersMayWriteOrAStrangersLinkOnThePathIsNotFollowed) {
  if (!can_switch_user()) GTEST_SKIP() << "a second user needs a test run as root";
  for (const mode_t shared_mode : {0777u, 01777u}) {
    SCOPED_TRACE(shared_mode == 0777 ? "a folder that others may write" : "a stranger's link in a sticky folder");
    TempDir scratch;
    const fs::path target = scratch.path() / "ziel";
    fs::create_directory(target);
    const fs::path shared = scratch.path() / "gemeinsam";
    fs::create_directory(shared);
    ASSERT_EQ(::chmod(shared.c_str(), shared_mode), 0);
    const fs::path link = shared / "daten";
    fs::create_symlink(target, link);
    ASSERT_EQ(::lchown(link.c_str(), kStranger, kStranger), 0);
    const std::string why =
        shared_mode == 0777
            ? "Der Ordner " + shared.string() + " auf dem Weg zu " + link.string() + "/blattix geh\xF6rt " +
                  platform::user_text(0) +
                  " (Rechte 0777); das Programm legt seine Daten nur in einen Ordner, zu dem nur Ordner von root "
                  "oder dem Benutzer f\xFChren, in die kein anderer schreiben darf (au\xDF" "er mit Sticky-Bit, "
                  "wie /tmp). Abhilfe: einen anderen Ordner w\xE4hlen (XDG_DATA_HOME) oder diesen mit chown/chmod "
                  "root oder dem Benutzer allein geben."
            : link.string() + ": fremde Verkn\xFCpfung (" + platform::user_text(kStranger) + ") in gemeinsamem Ordner";
    ScopedEnv xdg_link("XDG_DATA_HOME", link.string());
    ASSERT_TRUE(getpfade()) << (messages.empty() ? "" : messages.front());
    EXPECT_EQ(shell::PFADE.cBenutzer, user());
    EXPECT_EQ(messages, std::vector<std::string>{passed_over(why, user())});
    EXPECT_TRUE(fs::is_empty(target)) << "the start made its folder where the link points";

    ScopedEnv no_home("HOME", std::nullopt);
    EXPECT_FALSE(getpfade());
    EXPECT_EQ(messages, std::vector<std::string>{"Error on create the programs data directory\n" + why});
    EXPECT_TRUE(fs::is_empty(target));
  }
}

// A settings file of an older major version that is a link is not deleted through it: the file
// it leads to keeps its bytes, the link stays, and the notice on kept settings names the link.
TEST_F(StartTest, ALinkedSettingsFileOfAnOlderVersionIsNotDeletedThroughTheLink) {
  ASSERT_TRUE(getpfade());
  TempDir elsewhere;
  const fs::path settings = elsewhere.path() / "meine.ini";
  write(settings, "[Copyright]\r\nVersion=BLATTIX 22.10\r\n[Config]\r\nGradient=003\r\n");
  const std::string ini = user() + "blattix.ini";
  fs::remove(ini);
  fs::create_symlink(settings, ini);
  const FileState before = file_state(settings);
  ASSERT_TRUE(getpfade()) << (messages.empty() ? "" : messages.front());
  EXPECT_EQ(messages, std::vector<std::string>{
                          "Die Einstellungen einer \xE4lteren Version bleiben erhalten und werden nicht ge\xE4ndert:\n"
                          "Nicht gel\xF6scht: " + ini + ": keine gew\xF6hnliche Datei"});
  EXPECT_TRUE(fs::is_symlink(ini));
  EXPECT_EQ(file_state(settings), before);
  // The next start has carried out the change already: no notice again.
  ASSERT_TRUE(getpfade());
  EXPECT_TRUE(messages.empty());
  EXPECT_EQ(file_state(settings), before);
}

TEST(MaintenanceWord, IsTheSecondTokenInAnyCase) {
  struct Case {
    std::vector<std::string> line;
    bool found;
  };
  for (const Case& c : std::vector<Case>{{{"/opt/blattix", "service:makedatabase"}, true},
                                         {{"/opt/blattix", "SERVICE:MakeDatabase"}, true},
                                         {{"/opt/blattix", "service:makedatabase,more"}, true},
                                         {{"/opt/blattix;", ";service:makedatabase"}, true},
                                         {{"/opt/my blattix", "service:makedatabase"}, false},
                                         {{"/opt/blattix", "other", "service:makedatabase"}, false},
                                         {{"/opt/blattix"}, false}})
    EXPECT_EQ(shell::maintenance_requested(c.line), c.found) << c.line.back();
}

class AppStartTest : public StartTest {
 protected:
  int start(std::vector<std::string> line) {
    shell::StartOptions options;
    options.installation = installation;
    options.command_line = std::move(line);
    options.maintenance = [this] {
      ++maintenance_runs;
      if (during_maintenance) during_maintenance();
      return maintenance_ok;
    };
    options.on_main_window = [this](shell::WINSHELL&) { ++main_windows; };
    options.installers = {[this](shell::WINSHELL&) { ++installs; }};
    options.run_event_loop = false;
    dialogs.answer = [this](QDialog& d) {
      boxes.push_back(d.windowTitle().toStdString());
      texts.push_back(box_text(d));
      d.done(answer);
      return answer;
    };
    return shell::APP_START(options);
  }

  FakeClock clock;
  FakeSound sound;
  FakeModalDialogs dialogs;
  std::vector<std::string> boxes;
  std::vector<std::string> texts;
  int answer = 1;  // Yes
  int maintenance_runs = 0;
  bool maintenance_ok = true;
  std::function<void()> during_maintenance;  // input given while the run holds the register's lock
  int main_windows = 0;
  int installs = 0;
};

TEST_F(AppStartTest, MissingDemoFileEndsTheStartWithoutMainWindow) {
  fs::remove(program.path() / "UserData" / "demo.dat");
  EXPECT_EQ(start({"blattix"}), 1);
  EXPECT_EQ(main_windows, 0);
  EXPECT_EQ(boxes, std::vector<std::string>{"BLATTIX"});
}

TEST_F(AppStartTest, MaintenanceWordRunsTheMaintenanceAndNothingElse) {
  for (const bool ok : {true, false}) {
    maintenance_ok = ok;
    EXPECT_EQ(start({"blattix", "service:makedatabase"}), ok ? 0 : 1);
  }
  EXPECT_EQ(maintenance_runs, 2);
  EXPECT_EQ(main_windows, 2);
  EXPECT_EQ(shell::oShell, nullptr);
  // The register was not opened: no box about missing tables, only the closing questions.
  for (const std::string& caption : boxes) EXPECT_EQ(caption, "BLATTIX");
}

// After a failed maintenance run (whose box has said that the program ends) the close asks
// "Programm beenden?" as every close does where that setting is on, and the program ends
// whatever the answer.
TEST_F(AppStartTest, AfterAFailedMaintenanceRunTheProgramEndsWhateverTheClosingAnswer) {
  maintenance_ok = false;
  const struct {
    const char* ende_nachfrage;
    int answer;
    bool asked;
  } cases[] = {{"T", 2 /* No */, true}, {"T", 1, true}, {"F", 1, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.ende_nachfrage) + " " + std::to_string(c.answer));
    ASSERT_TRUE(getpfade());
    ASSERT_TRUE(library::WRITEINISTRING("Config", "EndeNachfrage", c.ende_nachfrage, user() + "blattix.ini"));
    texts.clear();
    answer = c.answer;
    EXPECT_EQ(start({"blattix", "service:makedatabase"}), 1);
    EXPECT_EQ(texts, c.asked ? std::vector<std::string>{"Programm beenden?"} : std::vector<std::string>{});
    EXPECT_EQ(shell::oShell, nullptr);
  }
}

// A close and a menu command given while a maintenance run works (and holds the register's lock)
// ask nothing then; the program ends after the run with its one question.
TEST_F(AppStartTest, InputDuringAMaintenanceRunAsksNothingWhileTheRunWorks) {
  std::size_t asked_during_run = 0;
  during_maintenance = [&] {
    ASSERT_NE(shell::oShell, nullptr);
    ASSERT_NE(shell::oShell->windowHandle(), nullptr);
    EXPECT_TRUE(shell::oShell->run_command("HILURHEBERHINWEIS"));
    shell::oShell->windowHandle()->close();
    asked_during_run = boxes.size();
  };
  EXPECT_EQ(start({"blattix", "service:makedatabase"}), 0);
  EXPECT_EQ(asked_during_run, 0u);
  EXPECT_EQ(texts, std::vector<std::string>{"Programm beenden?"});
  EXPECT_EQ(shell::oShell, nullptr);
}

// A maintenance run that finds the register's lock taken waits for it while the window handles
// its events: the wait's text stands in the status bar meanwhile, and is gone once the run is
// refused, so that none stands beside the box.
TEST_F(AppStartTest, AMaintenanceRunWaitsForTheRegistersLockWhileTheWindowHandlesItsEvents) {
  TempDir target;
  write(target.path() / std::string(core::kTargetMarker), "");
  write(target.path() / std::string(core::kRegisterLock), "");
  platform::FileLock::Failure failure;
  // Another run holds the lock.
  const platform::FileLock other_run = platform::FileLock::try_lock(
      target.path() / std::string(core::kRegisterLock), platform::FileLock::Mode::Exclusive, failure);
  ASSERT_TRUE(other_run) << failure.reason;
  std::vector<std::string> shown_while_waiting;
  std::string shown_after;
  platform::Clock::TimerId timer = 0;
  during_maintenance = [&] {
    // A timer of the program, which ticks only where the program handles its events.
    timer = clock.start_timer(1, [&] { shown_while_waiting.push_back(shell::oShell->status_bar()->message_area()); });
    core::MaintenanceSettings settings{target.path() / "sources", target.path(), "BLATTIX"};
    settings.lock_wait = std::chrono::milliseconds{50};
    maintenance_ok = core::MAKEDATABASE(settings);
    clock.kill_timer(timer);
    shown_after = shell::oShell->status_bar()->message_area();
  };
  EXPECT_EQ(start({"blattix", "service:makedatabase"}), 1);
  EXPECT_NE(std::find_if(shown_while_waiting.begin(), shown_while_waiting.end(),
                         [](const std::string& shown) {
                           return shown.starts_with("Zielverzeichnis wird gerade bearbeitet: bis zu 1 Sekunde warten "
                                                    "(die Sperre h\xE4lt ");
                         }),
            shown_while_waiting.end())
      << "no event was handled while the run waited";
  EXPECT_EQ(shown_after, "");
  ASSERT_EQ(texts.size(), 2u);  // the refusal, then "Programm beenden?"
  EXPECT_TRUE(texts[0].starts_with("Zielverzeichnis wird gerade bearbeitet!")) << texts[0];
}

// The notice on kept settings of an older version is a box after which the start goes on.
TEST_F(AppStartTest, KeptSettingsOfAnOlderVersionAreToldInABoxAndTheStartGoesOn) {
  ASSERT_TRUE(getpfade());
  const std::string ini = user() + "blattix.ini";
  ASSERT_TRUE(library::WRITEINISTRING("Copyright", "Version", "BLATTIX 22.10", ini));
  fs::permissions(ini, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                  fs::perm_options::remove);
  EXPECT_EQ(start({"blattix"}), 1);  // no register in the data folder
  EXPECT_EQ(main_windows, 1);
  ASSERT_EQ(texts.size(), 2u);  // the notice, then the table box
  EXPECT_EQ(boxes.front(), "BLATTIX");
  // The box's lines joined by blanks; a line too long for the box is shortened in its middle.
  EXPECT_TRUE(texts.front().starts_with(
      "Die Einstellungen einer \xE4lteren Version bleiben erhalten und werden nicht ge\xE4ndert: /"))
      << texts.front();
  EXPECT_TRUE(texts.front().ends_with("/blattix.ini kann nicht gel\xF6scht werden: schreibgesch\xFCtzt"))
      << texts.front();
}

TEST_F(AppStartTest, MissingRegisterEndsTheProgramWithoutQuestion) {
  EXPECT_EQ(start({"blattix"}), 1);
  EXPECT_EQ(main_windows, 1);
  EXPECT_EQ(maintenance_runs, 0);
  ASSERT_EQ(boxes.size(), 1u);  // the table box; the close asked nothing
  EXPECT_EQ(shell::oShell, nullptr);
}

// A start on the small register without greeting, reopening the windows named in fens_offen.
class RegisterStartTest : public AppStartTest {
 protected:
  shell::StartOptions options_for(const char* fens_offen) {
    installation.program_data = reg.data().string() + "/";
    EXPECT_TRUE(getpfade());
    EXPECT_TRUE(library::WRITEINISTRING("Config", "FensOffen", fens_offen, user() + "blattix.ini"));
    EXPECT_TRUE(library::WRITEINISTRING("Config", "Begruessung", "F", user() + "blattix.ini"));
    shell::reset_shell_globals();
    shell::StartOptions options;
    options.installation = installation;
    options.command_line = {"blattix"};
    options.run_event_loop = false;
    return options;
  }

  // Answers every question and box "Ja" (OK), noting its text in texts and the windows open
  // then in open_when_asked.
  void answer_yes() {
    dialogs.answer = [this](QDialog& d) {
      texts.push_back(box_text(d));
      open_when_asked.push_back(shell::oShell != nullptr ? shell::oShell->registry().open_kinds() : "");
      d.done(1);
      return 1;
    };
  }

  // A window handed to the main window's opener, which gives it to Qt; the test deletes what is
  // left at its end.
  std::unique_ptr<shell::ChildWindow> made(std::unique_ptr<TestWindow> window) {
    windows.emplace_back(window.get());
    return window;
  }
  ~RegisterStartTest() override {
    for (auto& w : windows) delete w.data();
  }

  RegisterFixture reg;
  std::vector<std::string> steps;
  std::vector<std::string> open_when_asked;
  std::vector<QPointer<TestWindow>> windows;
};

TEST_F(RegisterStartTest, NormalStartOpensTheRegisterThenTheMaskThenTheWindowsOfTheLastRun) {
  shell::StartOptions options = options_for("BLATTSCHNITT  STEUER FOO");
  options.on_main_window = [&](shell::WINSHELL& w) {
    for (const char* kind : {"BLATTSCHNITT", "STEUER", "VIERBLATT"})
      w.install_window(kind, [this, &w, kind] {
        steps.push_back(kind);
        return made(std::make_unique<TestWindow>(kind, &w));
      });
  };
  options.installers = {[&](shell::WINSHELL& w) {
    // The register is open by now, and the greeting time is over.
    EXPECT_TRUE(w.isEnabled());
    steps.push_back(core::oDbTk25 && core::oDbLokal ? "mask" : "register not open");
  }};
  EXPECT_EQ(shell::APP_START(options), 0);
  EXPECT_EQ(steps, (std::vector<std::string>{"mask", "BLATTSCHNITT", "STEUER"}));
  EXPECT_TRUE(boxes.empty());
  EXPECT_FALSE(core::oDbTk25);  // closed with the main window
}

// Each subsystem installs itself with one installer: they run in list order, their openers serve
// the reopening of the last run's windows, and their commands enable their menu items.
TEST_F(RegisterStartTest, InstallersRunInOrderAndTheirOpenersAndCommandsServeTheMainWindow) {
  auto open_sheets = [&](shell::WINSHELL& w) {
    auto window = made(std::make_unique<TestWindow>("BLATTSCHNITT", &w, library::Symbol{"MENUE1_4_2"}));
    steps.push_back(w.menu()->ISCHECKED({"MENUE1_4_2"}) ? "sheet window ticked" : "sheet window not ticked");
    return window;
  };
  shell::StartOptions options = options_for("BLATTSCHNITT ORTSLISTEREGBEZ");
  options.installers = {
      [&](shell::WINSHELL& w) {
        steps.push_back("sheet views");
        w.install_window("BLATTSCHNITT", [&] { return open_sheets(w); });
      },
      nullptr,  // a subsystem without start work
      [&](shell::WINSHELL& w) {
        steps.push_back(w.menu()->ISDISABLED({"MENUE1_4_2"}) ? "command missing" : "lists");
        EXPECT_TRUE(w.menu()->ISDISABLED({"MENUE1_3_4"}));  // nobody installed the district list
      }};
  EXPECT_EQ(shell::APP_START(options), 0);
  EXPECT_EQ(steps, (std::vector<std::string>{"sheet views", "lists", "sheet window ticked"}));
  EXPECT_TRUE(boxes.empty());
}

// A start refused for a register that cannot be opened changes no stored setting, so the next
// good start still asks before the program ends.
TEST_F(RegisterStartTest, ARefusedStartChangesNoSettingAndTheNextStartStillAsksBeforeTheEnd) {
  shell::StartOptions good = options_for("");
  const std::string ini = user() + "blattix.ini";
  std::ifstream before_in(ini, std::ios::binary);
  const std::string before(std::istreambuf_iterator<char>(before_in), {});

  shell::StartOptions refused = good;
  refused.installation.program_data = program.folder() + "no-register/";
  fs::create_directories(refused.installation.program_data);
  dialogs.answer = [this](QDialog& d) {
    boxes.push_back(d.windowTitle().toStdString());
    d.done(1);
    return 1;
  };
  EXPECT_EQ(shell::APP_START(refused), 1);
  EXPECT_EQ(boxes.size(), 1u) << "the table box; the close asked nothing";
  std::ifstream after_in(ini, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(after_in), {}), before);

  shell::reset_shell_globals();
  bool asks = false;
  good.installers = {[&asks](shell::WINSHELL& w) {
    asks = shell::PROFIL.lEndeNachfrage && w.menu()->ISCHECKED({"MENUE1_1_8"});
  }};
  EXPECT_EQ(shell::APP_START(good), 0);
  EXPECT_TRUE(asks);
}

// "Programm beenden?" answered "Ja" during the greeting ends the start there: no register is
// opened (no index file is built, no box follows), no maintenance run takes place (which is no
// success), and the windows of the last run stay stored for the next start.
TEST_F(RegisterStartTest, ACloseAnsweredDuringTheGreetingEndsTheStart) {
  const struct {
    const char* word;
    int exit_code;
  } cases[] = {{"", 0}, {"service:makedatabase", 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.word);
    shell::StartOptions options = options_for("BLATTSCHNITT");
    options.command_line.push_back(c.word);
    options.maintenance = [this] { return ++maintenance_runs > 0; };
    options.installers = {[this](shell::WINSHELL&) { steps.push_back("installed"); }};
    answer_yes();
    texts.clear();
    bool in_the_greeting = false;
    platform::Clock::TimerId timer = 0;
    timer = clock.start_timer(1, [&] {
      clock.kill_timer(timer);
      if (shell::oShell == nullptr) return;
      in_the_greeting = !shell::oShell->isEnabled();
      shell::oShell->windowHandle()->close();  // as the window manager asks for it
    });
    EXPECT_EQ(shell::APP_START(options), c.exit_code);
    EXPECT_TRUE(in_the_greeting);
    EXPECT_EQ(texts, std::vector<std::string>{"Programm beenden?"});
    EXPECT_EQ(maintenance_runs, 0);
    EXPECT_TRUE(steps.empty());
    std::vector<std::string> index_files;
    for (const auto& entry : fs::directory_iterator(user()))
      if (entry.path().extension() == ".ntx") index_files.push_back(entry.path().filename().string());
    EXPECT_TRUE(index_files.empty()) << "the register was opened: " << index_files.front() << " was built";
    EXPECT_EQ(library::GETINISTRING("Config", "FensOffen", user() + "blattix.ini"), "BLATTSCHNITT");
  }
}

// A close given while the start opens the register, or while it reopens the windows of the last
// run, waits until all of them have reopened: answered "Ja", it stores them for the next start.
TEST_F(RegisterStartTest, ACloseGivenDuringTheStartFindsTheWindowsOfTheLastRunOpen) {
  enum class When { NoticeStands, FirstWindowReopened };
  for (const When when : {When::NoticeStands, When::FirstWindowReopened}) {
    SCOPED_TRACE(when == When::NoticeStands ? "while the notice stands" : "after the first window reopened");
    shell::StartOptions options = options_for("BLATTSCHNITT STEUER");
    for (const auto& entry : fs::directory_iterator(user()))  // the index files of the case before
      if (entry.path().extension() == ".ntx") fs::remove(entry.path());
    options.run_event_loop = true;
    options.on_main_window = [&](shell::WINSHELL& w) {
      for (const char* kind : {"BLATTSCHNITT", "STEUER"})
        w.install_window(kind, [this, &w, kind] { return made(std::make_unique<TestWindow>(kind, &w)); });
    };
    clock.delivers_posted_events = true;  // what the program posts runs where it handles its events
    // The program's event loop ends with its close; should the close be lost, a deadline ends it.
    bool close_lost = false;
    const QObject deadline;
    QTimer::singleShot(std::chrono::seconds(60), &deadline, [&close_lost] {
      close_lost = true;
      QCoreApplication::quit();
    });
    answer_yes();
    texts.clear();
    open_when_asked.clear();
    std::string open_when_given = "not given";
    const auto give_close = [&open_when_given] {
      open_when_given = shell::oShell->registry().open_kinds();
      shell::oShell->windowHandle()->close();  // as the window manager asks for it
    };
    platform::Clock::TimerId timer = 0;
    if (when == When::NoticeStands)
      timer = clock.start_timer(1, [&] {
        if (!index_notice_stands()) return;
        clock.kill_timer(timer);
        give_close();
      });
    else
      options.window_reopened = [&, first = true](std::string_view) mutable {
        if (std::exchange(first, false)) give_close();
      };
    EXPECT_EQ(shell::APP_START(options), 0);
    EXPECT_EQ(open_when_given, when == When::NoticeStands ? "" : "BLATTSCHNITT");
    EXPECT_FALSE(close_lost);
    EXPECT_EQ(texts, std::vector<std::string>{"Programm beenden?"});
    EXPECT_EQ(open_when_asked, std::vector<std::string>{"BLATTSCHNITT STEUER"});
    EXPECT_EQ(library::GETINISTRING("Config", "FensOffen", user() + "blattix.ini"), "BLATTSCHNITT STEUER");
  }
}

TEST_F(AppStartTest, InstallersRunOnlyOnAnOpenRegister) {
  EXPECT_EQ(start({"blattix", "service:makedatabase"}), 0);
  EXPECT_EQ(start({"blattix"}), 1);  // no register in the data folder
  EXPECT_EQ(installs, 0);
}

}  // namespace
}  // namespace bx::test
