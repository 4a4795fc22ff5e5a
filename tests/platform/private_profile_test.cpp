#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <functional>

#include <sys/stat.h>

#include "support/change_lock.h"
#include "platform/ini/private_profile.h"
#include "platform/sys/file_lock.h"
#include "support/deadline.h"
#include "support/file_state.h"
#include "support/paths.h"
#include "support/processes.h"

using namespace bx::platform;
using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace {

TEST(PrivateProfile, LookUpsInMemory) {
  const std::string_view ini =
      "; Kommentar\r\n"
      "vorab=1\r\n"
      "  [ Config ]  \r\n"
      "Farbe = rot \r\n"
      "leer=\r\n"
      "ohne Gleichheitszeichen\r\n"
      "[Maske]\n"
      "Farbe=blau\n"
      "[config]\r\n"
      "Farbe=gruen\r\n";
  EXPECT_EQ(ini::find_section_names(ini), (std::vector<std::string>{"Config", "Maske", "config"}));
  EXPECT_EQ(ini::find_value(ini, "CONFIG", "farbe"), "rot");  // the first of two equal names
  EXPECT_EQ(ini::find_value(ini, "Config", "leer"), "");
  EXPECT_EQ(ini::find_value(ini, "Config", "ohne Gleichheitszeichen"), std::nullopt);
  EXPECT_EQ(ini::find_value(ini, "Maske", "Farbe"), "blau");
  EXPECT_EQ(ini::find_value(ini, "", "vorab"), std::nullopt);  // lines before any section belong to none
  EXPECT_EQ(ini::find_value("", "Config", "Farbe"), std::nullopt);
  EXPECT_EQ(ini::find_value("[Config", "Config", "x"), std::nullopt);
  EXPECT_EQ(ini::find_value("[Config\r\nx=1", "Config", "x"), "1");
}

// Refusals name the entry, with line breaks and zero bytes shown as \r, \n and \0.
TEST(PrivateProfile, NamesThatWouldBreakTheLinesAreRefused) {
  bx::test::TempDir dir;
  const auto file = dir.path() / "x.ini";
  const struct {
    const char* section;
    const char* key;
    std::string_view value;
    const char* named;  // the entry as the message names it
  } cases[] = {
      {"", "k", "v", "\x84" "k" "\x93 im Abschnitt []"},
      {"  ", "k", "v", "\x84" "k" "\x93 im Abschnitt [  ]"},
      {"a]b", "k", "v", "\x84" "k" "\x93 im Abschnitt [a]b]"},
      {"a\nb", "k", "v", "\x84" "k" "\x93 im Abschnitt [a\\nb]"},
      {"s", "", "v", "\x84" "" "\x93 im Abschnitt [s]"},
      {"s", "a=b", "v", "\x84" "a=b" "\x93 im Abschnitt [s]"},
      {"s", "[k", "v", "\x84" "[k" "\x93 im Abschnitt [s]"},
      {"s", "k\r", "v", "\x84" "k\\r" "\x93 im Abschnitt [s]"},
      {"s", "k", "v\r\nx", "\x84" "k" "\x93 im Abschnitt [s]"},
      {"s", "k", std::string_view("v\0w", 3), "\x84" "k" "\x93 im Abschnitt [s]"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.named);
    const auto status = ini::write_value(file, c.section, c.key, c.value);
    EXPECT_FALSE(status.ok());
    EXPECT_TRUE(status.error().ends_with(std::string(" (Schl\xFCssel ") + c.named + ")")) << status.error();
    EXPECT_NE(status.error().find(file.string()), std::string::npos) << status.error();
  }
  EXPECT_FALSE(std::filesystem::exists(file));
  EXPECT_TRUE(ini::write_value(file, "s", "k", "v = w; [x]").ok());
  EXPECT_EQ(ini::read_value(file, "s", "k"), "v = w; [x]");
}

// Several keys in one pass land where single writes one after another put them; a key that
// would break the lines is left out and named, and the others are written all the same.
TEST(PrivateProfile, SeveralKeysInOnePass) {
  bx::test::TempDir dir;
  const auto one_by_one = dir.path() / "einzeln.ini";
  const auto batch = dir.path() / "zusammen.ini";
  for (const auto& file : {one_by_one, batch}) std::ofstream(file, std::ios::binary) << "[Config]\r\nb=alt\r\n\r\n[Maske]\r\nx=1\r\n";
  const std::vector<ini::Entry> entries = {{"a", "1"}, {"b", "2"}, {"c", "3"}, {"a", "4"}};
  for (const auto& e : entries) ASSERT_TRUE(ini::write_value(one_by_one, "Config", e.key, e.value).ok());
  ASSERT_TRUE(ini::write_values(batch, "Config", entries).ok());
  EXPECT_EQ(bx::test::file_bytes(batch), bx::test::file_bytes(one_by_one));
  EXPECT_EQ(bx::test::file_bytes(batch), "[Config]\r\nb=2\r\na=4\r\nc=3\r\n\r\n[Maske]\r\nx=1\r\n");

  const auto status = ini::write_values(batch, "Config", {{"d", "5"}, {"e", "zwei\nZeilen"}, {"f", "6"}});
  EXPECT_FALSE(status.ok());
  EXPECT_EQ(status.error(), "Ein Wert mit Zeilenumbruch kann nicht in " + batch.string() +
                                " gespeichert werden (Schl\xFCssel \x84" "e\x93 im Abschnitt [Config])");
  EXPECT_EQ(ini::read_value(batch, "Config", "d"), "5");
  EXPECT_EQ(ini::read_value(batch, "Config", "e"), std::nullopt);
  EXPECT_EQ(ini::read_value(batch, "Config", "f"), "6");
}

// The Windows placement of a new section: set off by an empty line unless the file has no
// section yet or a section whose name contains the new one.
TEST(PrivateProfile, ANewSectionIsSetOffUnlessItsNameIsContainedInAnother) {
  const struct {
    const char* before;
    const char* after;
  } cases[] = {
      {"", "[Config]\r\nk=v\r\n"},
      {"; nur ein Kommentar\r\n", "; nur ein Kommentar\r\n[Config]\r\nk=v\r\n"},
      {"[Maske]\r\nx=1\r\n", "[Maske]\r\nx=1\r\n\r\n[Config]\r\nk=v\r\n"},
      {"[Config2]\r\nx=1\r\n", "[Config2]\r\nx=1\r\n[Config]\r\nk=v\r\n"},
      {"[config]\r\nx=1\r\n", "[config]\r\nx=1\r\nk=v\r\n"},  // present: names compare without case
      {"[Maske]\r\nx=1\r\n\r\n", "[Maske]\r\nx=1\r\n\r\n[Config]\r\nk=v\r\n"},
  };
  bx::test::TempDir dir;
  const auto file = dir.path() / "x.ini";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.before);
    std::ofstream(file, std::ios::binary) << c.before;
    ASSERT_TRUE(ini::write_value(file, "Config", "k", "v", ini::NewSection::AfterBlankLineUnlessNamed).ok());
    EXPECT_EQ(bx::test::file_bytes(file), c.after);
  }
}

// Programs writing one file at once, each its own keys, key by key or all in one pass: no key of
// any of them is lost.
TEST(PrivateProfile, ProgramsWritingAtOnceLoseNoKey) {
  constexpr int kPrograms = 4;
  constexpr int kKeys = 12;
  constexpr int kRounds = 5;
  bx::test::TempDir dir;
  const auto file = dir.path() / "blattix.ini";
  const auto key = [](int program, int k) { return "P" + std::to_string(program) + "K" + std::to_string(k); };
  for (int round = 0; round < kRounds; ++round) {
    SCOPED_TRACE(round);
    std::filesystem::remove(file);
    std::vector<std::function<int()>> programs;
    for (int p = 0; p < kPrograms; ++p) {
      programs.push_back([&, p] {
        // Even programs write key by key, odd ones all keys in one pass, into sections of their own
        // and into one they share.
        std::vector<ini::Entry> entries;
        for (int k = 0; k < kKeys; ++k) entries.push_back({key(p, k), std::to_string(round)});
        const std::string own = "Programm" + std::to_string(p);
        for (const char* section : {"Config", own.c_str()}) {
          if (p % 2 == 1) {
            if (!ini::write_values(file, section, entries).ok()) return 1;
            continue;
          }
          for (const auto& e : entries)
            if (!ini::write_value(file, section, e.key, e.value).ok()) return 1;
        }
        return 0;
      });
    }
    ASSERT_TRUE(bx::test::run_together(programs));
    for (int p = 0; p < kPrograms; ++p)
      for (int k = 0; k < kKeys; ++k) {
        EXPECT_EQ(ini::read_value(file, "Config", key(p, k)), std::to_string(round)) << key(p, k);
        EXPECT_EQ(ini::read_value(file, "Programm" + std::to_string(p), key(p, k)), std::to_string(round)) << key(p, k);
      }
    EXPECT_EQ(ini::section_names(file).size(), std::size_t{kPrograms + 1});
  }
  // Only the file and its lock file remain: no temporary file is left behind.
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir.path())) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"blattix.ini", "blattix.ini.lock"}));
}

// Deleting a file that is missing is no failure; a lock file that cannot be made stops a write
// with its name.
TEST(PrivateProfile, RemovingAndTheLockFile) {
  bx::test::TempDir dir;
  const auto file = dir.path() / "blattix.ini";
  ASSERT_TRUE(ini::write_value(file, "Copyright", "Version", "BLATTIX 22.10").ok());
  EXPECT_EQ(bx::test::lock_path_of(file), dir.path() / "blattix.ini.lock");
  EXPECT_TRUE(ini::remove_file(file).ok());
  EXPECT_FALSE(std::filesystem::exists(file));
  EXPECT_TRUE(ini::remove_file(file).ok());

  const auto nowhere = dir.path() / "fehlt" / "blattix.ini";
  const auto status = ini::write_value(nowhere, "Copyright", "Version", "x");
  EXPECT_FALSE(status.ok());
  EXPECT_EQ(status.error(), nowhere.string() + ": Datei oder Ordner nicht vorhanden");
}

// A settings file made read-only is not replaced, by root neither: the write is refused with the
// file and the reason, key by key or in one pass, and the file stays as it was.
TEST(PrivateProfile, ASettingsFileMadeReadOnlyIsRefusedAndLeftAsItIs) {
  bx::test::TempDir dir;
  const auto file = dir.path() / "blattix.ini";
  ASSERT_TRUE(ini::write_value(file, "Config", "Farbe", "rot").ok());
  fs::permissions(file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  const bx::test::FileState before = bx::test::file_state(file);
  const std::string refusal = file.string() + " kann nicht geschrieben werden: schreibgesch\xFCtzt";
  EXPECT_EQ(ini::write_value(file, "Config", "Farbe", "blau").error(), refusal);
  EXPECT_EQ(ini::write_values(file, "Maske", {{"a", "1"}, {"b", "2"}}).error(), refusal);
  EXPECT_EQ(bx::test::file_state(file), before);
}

// Removing a settings file honours what writing it honours: a file made read-only (root too),
// one behind a link made read-only and what is no regular file are refused, naming the file at
// the link's end and the reason, and nothing is removed, the link neither.
TEST(PrivateProfile, RemovingRefusesWhatAWriteWouldNotReplace) {
  bx::test::TempDir dir;
  const auto file = dir.path() / "blattix.ini";
  const auto target = dir.path() / "dotfiles" / "blattix.ini";
  const auto read_only = [](const fs::path& f) {
    ASSERT_TRUE(ini::write_value(f, "Copyright", "Version", "BLATTIX 22.10").ok());
    fs::permissions(f, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
  };
  const std::string protected_file = "kann nicht gel\xF6scht werden: schreibgesch\xFCtzt";
  const struct {
    const char* name;
    std::function<void()> make;
    fs::path refused;  // the file the refusal names
    std::string reason;
  } cases[] = {
      {"read-only file", [&] { read_only(file); }, file, protected_file},
      {"link to a read-only file",
       [&] {
         fs::create_directories(target.parent_path());
         read_only(target);
         fs::create_symlink(target, file);
       },
       target, protected_file},
      {"empty folder", [&] { fs::create_directory(file); }, file, "keine gew\xF6hnliche Datei"},
      {"link to a pipe",
       [&] {
         ASSERT_EQ(::mkfifo((dir.path() / "pipe").c_str(), 0644), 0);
         fs::create_symlink(dir.path() / "pipe", file);
       },
       dir.path() / "pipe", "keine gew\xF6hnliche Datei"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(file);
    fs::remove_all(target.parent_path());
    c.make();
    // A temporary file that a cut-off write of the refused file left.
    const fs::path leftover = c.refused.string() + ".tmpk3Xb9Q";
    std::ofstream(leftover) << "[Config]\r\n";
    const auto before = fs::status(c.refused).type();
    const bx::test::Deadline deadline(std::string("removing a ") + c.name);
    const std::string error = ini::remove_file(file).error();
    EXPECT_TRUE(error.starts_with(c.refused.string())) << error;
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    EXPECT_EQ(fs::status(c.refused).type(), before);
    if (c.reason == protected_file) {
      EXPECT_EQ(ini::read_value(c.refused, "Copyright", "Version"), "BLATTIX 22.10");
    }
    EXPECT_TRUE(fs::exists(fs::symlink_status(file)));
    EXPECT_TRUE(fs::exists(leftover)) << "a refused removal removes nothing";
  }
}

// What another user is told about root's lock file `lock` with mode `mode` that it may not write.
std::string refused_lock(const fs::path& lock, const char* mode) {
  return "Sperrfehler " + lock.string() + ": die Sperrdatei geh\xF6rt Benutzer \x84root\x93 (Rechte " + mode +
         ") und ist f\xFCr Benutzer \x84nobody\x93 nicht beschreibbar; sperren kann sie nur, wer sie schreiben darf. "
         "Abhilfe: ihr Eigent\xFCmer entfernt sie oder gibt allen, die die Datei daneben \xE4ndern, Schreibrecht auf "
         "sie (chmod)";
}

// The shared settings file of a network installation: a lock file that one user made does not
// keep another user from writing or removing a settings file that user may write; one the other
// user may not write is refused, for removal too (even from a folder that user may write), and
// stays as it is. A lock file that the other user may only read (as an older version made it) is
// refused to that user, naming it, and to its owner as well, and left as it is (in a folder that
// others may write it could be a file of the owner's moved in from elsewhere), until its owner
// sets its mode right as the refusal says.
TEST(PrivateProfile, AnotherUserChangesOnlyASharedFileThatUserMayWrite) {
  if (!bx::test::can_switch_user()) GTEST_SKIP() << "a second user needs a test run as root";
  bx::test::TempDir dir;
  fs::permissions(dir.path(), fs::perms::all);
  const auto file = dir.path() / "blattix.ini";
  ASSERT_TRUE(ini::write_value(file, "Copyright", "Version", "BLATTIX 23.01").ok());
  const auto lock = bx::test::lock_path_of(file);
  EXPECT_EQ(fs::status(lock).permissions(), fs::perms(0666)) << "everyone may replace files in the folder";
  fs::permissions(lock, fs::perms(0644));
  // 0 when the other user's change ended with the expected error ("" for none); its outcome on
  // stderr otherwise.
  const auto other_user = [](const std::function<WriteStatus()>& change, const std::string& expected_error) {
    return bx::test::run_as_other_user([&change, &expected_error] {
      const auto status = change();
      if (status.error() == expected_error) return 0;
      std::fprintf(stderr, "%s\n", status.ok() ? "done" : status.error().c_str());
      return 1;
    });
  };
  const auto write = [&file] { return ini::write_value(file, "Copyright", "Version", "BLATTIX 23.02"); };
  const auto remove = [&file] { return ini::remove_file(file); };
  EXPECT_EQ(other_user(write, refused_lock(lock, "0644")), 0);
  const std::string owners = ini::write_value(file, "Copyright", "Version", "BLATTIX 23.01").error();
  EXPECT_TRUE(owners.starts_with("Sperrfehler " + lock.string() +
                                 ": die Sperrdatei geh\xF6rt Benutzer \x84root\x93 (Rechte 0644) und ist auch f\xFCr "
                                 "Benutzer lesbar, die sie nicht schreiben d\xFCrfen"))
      << owners;
  EXPECT_EQ(fs::status(lock).permissions(), fs::perms(0644)) << "the owner's change set a file right it cannot show is its own";
  fs::permissions(lock, fs::perms(0666));
  ASSERT_TRUE(ini::write_value(file, "Copyright", "Version", "BLATTIX 23.01").ok());

  const bx::test::FileState before = bx::test::file_state(file);
  EXPECT_EQ(other_user(write, file.string() + " kann nicht geschrieben werden: keine Berechtigung"), 0);
  EXPECT_EQ(other_user(remove, file.string() + " kann nicht gel\xF6scht werden: keine Berechtigung"), 0);
  EXPECT_EQ(bx::test::file_state(file), before);

  fs::permissions(file, fs::perms::others_write, fs::perm_options::add);
  EXPECT_EQ(other_user(write, ""), 0);
  EXPECT_EQ(ini::read_value(file, "Copyright", "Version"), "BLATTIX 23.02");
  EXPECT_EQ(other_user(remove, ""), 0);
  EXPECT_FALSE(fs::exists(file));
}

// In a folder with the sticky bit (1777) a lock file of a third user (4242, neither the folder's
// owner nor the one who changes the file) is never taken, whoever may write it: anyone may make
// that name there first. So the refusal of one the user may not write advises its removal, not a
// wider mode, which once left the user refused all the same.
TEST(PrivateProfile, AThirdUsersLockFileInAStickyFolderIsToBeRemovedNotOpened) {
  if (!bx::test::can_switch_user()) GTEST_SKIP() << "a second user needs a test run as root";
  bx::test::TempDir dir;
  ASSERT_EQ(::chmod(dir.path().c_str(), 01777), 0);
  const auto file = dir.path() / "blattix.ini";
  const auto lock = bx::test::lock_path_of(file);
  std::ofstream(lock).close();
  ASSERT_EQ(::chown(lock.c_str(), 4242, 4242), 0);
  ASSERT_EQ(::chmod(lock.c_str(), 0600), 0);
  int out[2];
  ASSERT_EQ(::pipe(out), 0);
  // What the other user's change of the settings says.
  const auto said = [&] {
    const int status = bx::test::run_as_other_user([&] {
      const auto written = ini::write_value(file, "Copyright", "Version", "BLATTIX 23.02");
      const std::string& error = written.error();
      return ::write(out[1], error.data(), error.size()) == static_cast<ssize_t>(error.size()) ? 0 : 1;
    });
    std::string text(4096, '\0');
    const ssize_t n = status == 0 ? ::read(out[0], text.data(), text.size()) : -1;
    text.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
    return text;
  };
  const std::string first = said();
  EXPECT_EQ(first, "Sperrfehler " + lock.string() +
                       ": die Sperrdatei geh\xF6rt Benutzer Nr. 4242 (Rechte 0600) und ist f\xFCr Benutzer \x84nobody\x93 "
                       "nicht beschreibbar; sperren kann sie nur, wer sie schreiben darf. Abhilfe: ihr Eigent\xFCmer, der "
                       "Eigent\xFCmer des Ordners oder root entfernt sie");
  ASSERT_EQ(::chmod(lock.c_str(), 0666), 0);
  const std::string second = said();
  EXPECT_TRUE(second.starts_with("Sperrfehler " + lock.string() + ": die Sperrdatei geh\xF6rt Benutzer Nr. 4242 (Rechte "
                                 "0666), weder Benutzer \x84nobody\x93 noch dem Eigent\xFCmer des Ordners"))
      << second;
  ::close(out[0]);
  ::close(out[1]);
  EXPECT_FALSE(fs::exists(file));
}

// The names in a folder, sorted.
std::vector<std::string> names_in(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// In a shared folder another user links the settings file to a file in a folder that only root
// may read, or to a file that does not exist there yet: root's write follows neither link. It is
// refused with the link and its owner, and nothing changes: not the file behind the link, not
// that folder (no lock file, no new file), not the shared folder (no lock file, no temporary
// file). The lock and the plain write refuse the link alike.
TEST(PrivateProfile, ALinkThatAnotherUserPlantedInASharedFolderIsNotFollowed) {
  if (!bx::test::can_switch_user()) GTEST_SKIP() << "a second user needs a test run as root";
  const struct {
    const char* name;
    fs::perms folder;
  } folders[] = {
      {"everyone may write, sticky bit", fs::perms::all | fs::perms::sticky_bit},
      {"the other user's group may write", fs::perms(0775)},
  };
  for (const auto& f : folders) {
    SCOPED_TRACE(f.name);
    bx::test::TempDir dir;
    fs::permissions(dir.path(), fs::perms(0755));
    const fs::path secret = dir.path() / "geheim";
    fs::create_directory(secret);
    fs::permissions(secret, fs::perms::owner_all);
    std::ofstream(secret / "blattix.ini", std::ios::binary) << "[Geheim]\r\nx=1\r\n";
    const bx::test::FileState before = bx::test::file_state(secret / "blattix.ini");
    const fs::path shared = dir.path() / "gemeinsam";
    fs::create_directory(shared);
    ASSERT_EQ(::chown(shared.c_str(), ::geteuid(), bx::test::kOtherUser), 0);
    fs::permissions(shared, f.folder);
    ASSERT_EQ(bx::test::run_as_other_user([&] {
                return ::symlink((secret / "blattix.ini").c_str(), (shared / "blattix.ini").c_str()) == 0 &&
                               ::symlink((secret / "neu.ini").c_str(), (shared / "neu.ini").c_str()) == 0
                           ? 0
                           : 1;
              }),
              0);
    for (const char* name : {"blattix.ini", "neu.ini"}) {
      SCOPED_TRACE(name);
      const fs::path link = shared / name;
      const std::string refusal =
          link.string() + ": fremde Verkn\xFCpfung (Benutzer \x84nobody\x93) in gemeinsamem Ordner";
      EXPECT_EQ(ini::write_value(link, "Config", "Farbe", "rot").error(), refusal);
      EXPECT_EQ(ini::write_values(link, "Config", {{"a", "1"}, {"b", "2"}}).error(), refusal);
      EXPECT_EQ(write_file_atomically(link, "[Config]\r\n").error(), refusal);
      std::string error;
      EXPECT_FALSE(bx::test::change_lock(link, error));
      EXPECT_EQ(error, refusal);
    }
    EXPECT_EQ(bx::test::file_state(secret / "blattix.ini"), before);
    EXPECT_EQ(names_in(secret), std::vector<std::string>{"blattix.ini"});
    EXPECT_EQ(names_in(shared), (std::vector<std::string>{"blattix.ini", "neu.ini"}));
  }
}

// A shared settings file in a folder with the sticky bit: only the file's owner may replace it
// there, and so only the owner may write its lock file: another user's write is refused naming
// the lock file, its owner and mode, and the file stays as it is (a folder that the users' group
// may write, without the sticky bit, is the one that serves them all).
TEST(PrivateProfile, AnotherUsersWriteInAStickyFolderSaysWhyItFails) {
  if (!bx::test::can_switch_user()) GTEST_SKIP() << "a second user needs a test run as root";
  bx::test::TempDir dir;
  fs::permissions(dir.path(), fs::perms::all | fs::perms::sticky_bit);
  const auto file = dir.path() / "blattix.ini";
  ASSERT_TRUE(ini::write_value(file, "Copyright", "Version", "BLATTIX 23.01").ok());
  fs::permissions(file, fs::perms(0666));
  const bx::test::FileState before = bx::test::file_state(file);
  EXPECT_EQ(bx::test::run_as_other_user([&file] {
              const auto status = ini::write_value(file, "Copyright", "Version", "BLATTIX 23.02");
              // Only the file's owner may replace it here, and so only the owner may lock it.
              const std::string expected = refused_lock(bx::test::lock_path_of(file), "0600");
              if (status.error() == expected) return 0;
              std::fprintf(stderr, "%s\n", status.ok() ? "written" : status.error().c_str());
              return 1;
            }),
            0);
  EXPECT_EQ(bx::test::file_state(file), before);
  EXPECT_EQ(names_in(dir.path()), (std::vector<std::string>{"blattix.ini", "blattix.ini.lock"}));
}

// A writable settings file in a folder that its user may not write cannot be replaced there:
// whether the lock file is missing (it cannot be made) or there (the temporary file cannot be
// made), the message names the folder as what cannot be written.
TEST(PrivateProfile, AFolderThatTheUserMayNotWriteIsNamed) {
  for (const bool lock_file_there : {false, true}) {
    SCOPED_TRACE(lock_file_there ? "lock file there" : "no lock file");
    bx::test::TempDir dir;
    fs::permissions(dir.path(), fs::perms(0755));
    const fs::path folder = dir.path() / "nur lesbar";
    fs::create_directory(folder);
    const auto file = folder / "blattix.ini";
    ASSERT_TRUE(ini::write_value(file, "Config", "Farbe", "rot").ok());
    fs::permissions(file, fs::perms(0666));
    if (lock_file_there) {
      fs::permissions(bx::test::lock_path_of(file), fs::perms(0666));
    } else {
      fs::remove(bx::test::lock_path_of(file));
    }
    fs::permissions(folder, fs::perms(0555));
    const bx::test::FileState before = bx::test::file_state(file);
    const std::string folder_named = "der Ordner " + folder.string() + " ist nicht beschreibbar (keine Berechtigung)";
    const std::string expected = lock_file_there ? file.string() + " kann nicht geschrieben werden: " + folder_named
                                                 : "Sperrfehler " + bx::test::lock_path_of(file).string() + ": " + folder_named;
    const auto write = [&] {
      const auto status = ini::write_value(file, "Config", "Farbe", "blau");
      if (status.error() == expected) return 0;
      std::fprintf(stderr, "%s\n", status.ok() ? "written" : status.error().c_str());
      return 1;
    };
    // Root, whom no permission keeps from writing a folder, takes the other user's part.
    EXPECT_EQ(bx::test::can_switch_user() ? bx::test::run_as_other_user(write) : write(), 0);
    EXPECT_EQ(bx::test::file_state(file), before);
    fs::permissions(folder, fs::perms(0755));
  }
}

// Settings kept in a dotfiles folder behind a symbolic link: every write reaches the file at the
// end of the link, which keeps its link; the lock beside that file guards both names. Deleting
// the settings keeps the link, and the next write makes its file again.
TEST(PrivateProfile, ASettingsFileBehindASymbolicLinkStaysALink) {
  bx::test::TempDir dir;
  fs::create_directories(dir.path() / "dotfiles");
  fs::create_directories(dir.path() / "home");
  const auto target = dir.path() / "dotfiles" / "blattix.ini";
  const auto link = dir.path() / "home" / "blattix.ini";
  fs::create_symlink("../dotfiles/blattix.ini", link);

  for (const char* value : {"rot", "blau"}) {
    ASSERT_TRUE(ini::write_value(link, "Config", "Farbe", value).ok());
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(ini::read_value(target, "Config", "Farbe"), value);
  }
  EXPECT_TRUE(fs::exists(bx::test::lock_path_of(target)));
  EXPECT_FALSE(fs::exists(bx::test::lock_path_of(link)));
  {
    std::string error;
    const auto held = bx::test::change_lock(target, error);
    ASSERT_TRUE(held) << error;
    EXPECT_FALSE(ini::write_value(link, "Config", "Farbe", "gruen", ini::NewSection::Adjoin, 10ms).ok());
  }

  ASSERT_TRUE(ini::remove_file(link).ok());
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_FALSE(fs::exists(target));
  ASSERT_TRUE(ini::write_value(link, "Copyright", "Version", "BLATTIX 23.02").ok());
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(bx::test::file_bytes(target), "[Copyright]\r\nVersion=BLATTIX 23.02\r\n");
}

// A program that holds the lock and never lets go (stopped in a debugger, on a frozen network
// file system) makes a write fail after a bounded wait, naming the lock file and that another
// program holds it; the file stays as it is.
TEST(PrivateProfile, AWriteWaitsForAnotherProgramsLockOnlyABoundedTime) {
  bx::test::TempDir dir;
  const auto file = dir.path() / "blattix.ini";
  ASSERT_TRUE(ini::write_value(file, "Config", "Farbe", "rot").ok());
  const bx::test::FileState before = bx::test::file_state(file);
  std::string error;
  const auto held = bx::test::change_lock(file, error);
  ASSERT_TRUE(held) << error;
  const auto status = ini::write_value(file, "Config", "Farbe", "blau", ini::NewSection::Adjoin, 100ms);
  EXPECT_EQ(status.error(),
            "Sperrfehler " + bx::test::lock_path_of(file).string() + ": ein anderes Programm h\xE4lt die Sperre");
  EXPECT_EQ(bx::test::file_state(file), before);
}

// Writes that were cut off (a killed program) leave their temporary files; the next write of the
// file removes them under its lock, and nothing else.
TEST(PrivateProfile, AWriteRemovesTheTemporariesThatCutOffWritesLeft) {
  bx::test::TempDir dir;
  const auto file = dir.path() / "blattix.ini";
  for (const char* name : {"blattix.ini.tmpk3Xb9Q", "blattix.ini.tmp0aZ9zA", "blattix.lst.tmpk3Xb9Q",
                           "blattix.ini.tmpk3Xb9", "blattix.ini.bak"})
    std::ofstream(dir.path() / name) << "[Config]\r\n";
  ASSERT_TRUE(ini::write_value(file, "Config", "Farbe", "rot").ok());
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir.path())) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"blattix.ini", "blattix.ini.bak", "blattix.ini.lock",
                                             "blattix.ini.tmpk3Xb9", "blattix.lst.tmpk3Xb9Q"}));
}

}  // namespace
