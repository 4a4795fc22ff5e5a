// Races that nothing planted beforehand shows: the attacker changes what stands at a name, over
// and over, while the victim works through that name, starting at the attacker's first swap, until
// a fixed number of its rounds met a swap (no timing: the attacker counts its swaps, and its
// thread swaps until the victim's rounds are done). Whatever the victim met, it never
// read or wrote the victim's file, and the attacker never reads it. Also what the attacker can do
// at a moment that a hook of the program's gives (the install's put-back), and what it can do only
// where it knows a temporary file's name. Every case needs root (files of three users, work run
// as each of them).

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <functional>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "batch/output/output_file.h"
#include "core/maintenance/makedatabase.h"
#include "core/maintenance/table_install.h"
#include "fixed_random.h"
#include "library/logfile/gcslogfile.h"
#include "platform/ini/private_profile.h"
#include "platform/sys/door.h"
#include "platform/sys/fs_path.h"
#include "support/fake_services.h"
#include "support/hostile_ground.h"
#include "support/maintenance_runs.h"
#include "support/paths.h"
#include "support/processes.h"

namespace bx::test {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using namespace hostile;

// The attacker, on a thread of its own with its ids, doing `swap` over and over until the object
// goes; how often a swap succeeded is counted. It tells of its first swap, so that the victim's
// rounds start only then, and gives up once it has tried kMostMisses times in a row without one
// (a swap that can no longer succeed): a busy machine makes a race slower, never a race without an
// attacker.
class Attacker {
 public:
  explicit Attacker(std::function<bool()> swap)
      : swap_(std::move(swap)), thread_([this] {
          run_on_thread_as(kAttacker, kSharedGroup, [this] {
            long misses = 0;
            while (!done_) {
              if (swap_()) {
                misses = 0;
                if (++swaps_ == 1) tell();
              } else if (++misses == kMostMisses) {
                gave_up_ = true;
                break;
              }
            }
            return 0;
          });
          tell();
        }) {}
  ~Attacker() { stop(); }
  Attacker(const Attacker&) = delete;
  Attacker& operator=(const Attacker&) = delete;
  // Waits until the attacker swapped once, or gave up (then swaps() is 0).
  void wait_for_first_swap() { told_.wait(false); }
  // Whether the attacker gave up.
  bool gave_up() const { return gave_up_; }
  // How many swaps succeeded so far.
  long swaps() const { return swaps_; }
  // Stops the attacker; how many swaps succeeded.
  long stop() {
    done_ = true;
    if (thread_.joinable()) thread_.join();
    return swaps_;
  }

 private:
  static constexpr long kMostMisses = 10'000'000;
  void tell() {
    told_ = true;
    told_.notify_all();
  }
  std::function<bool()> swap_;
  std::atomic<bool> done_{false};
  std::atomic<bool> told_{false};
  std::atomic<bool> gave_up_{false};
  std::atomic<long> swaps_{0};
  std::thread thread_;
};

// Exchanges two names in one folder at once (RENAME_EXCHANGE).
bool exchange(const fs::path& a, const fs::path& b) {
  return ::renameat2(AT_FDCWD, a.c_str(), AT_FDCWD, b.c_str(), RENAME_EXCHANGE) == 0;
}

// The victim's rounds that must meet a swap in each race: a door that looks at one thing and opens
// another lost within the first 140 of them in every race tried with such a fault (most within
// 20). On a busy machine only a few of the victim's rounds meet a swap (the two threads seldom run
// at the same time, so a race slows with the square of the load), so the count is one that a
// machine loaded to five times its cores gets through well inside a test's time.
constexpr int kRounds = 300;
// The install's rounds, each of which makes and removes a folder.
constexpr int kRemovalRounds = 600;

// Runs the victim's rounds (`round` with its number) once the attacker swapped first, until
// kRounds of them met a swap (the attacker's count moved while the round ran): however busy the
// machine, every race gets as many rounds against a moving attacker. Nothing where the attacker
// never swapped; a failure where it gave up on the way.
void race(Attacker& attacker, const std::function<void(int round)>& round) {
  if (attacker.swaps() == 0) return;
  for (int each = 0, met = 0; met < kRounds; ++each) {
    if (attacker.gave_up()) {
      ADD_FAILURE() << "the attacker could not swap any more after " << each << " rounds";
      return;
    }
    const long before = attacker.swaps();
    round(each);
    if (attacker.swaps() != before) ++met;
  }
}

// The rounds in which the victim reached its secret: how many, and the first.
class FirstRound {
 public:
  void note(int round, bool reached) {
    if (!reached) return;
    if (first_ < 0) first_ = round;
    ++count_;
  }
  explicit operator bool() const { return first_ >= 0; }
  friend std::ostream& operator<<(std::ostream& out, const FirstRound& rounds) {
    return out << "in " << rounds.count_ << " rounds, first in round " << rounds.first_;
  }

 private:
  int first_ = -1;
  int count_ = 0;
};

// Whether the victim's secret file holds anything else than it did.
bool secret_changed(const Ground& ground) { return file_bytes(ground.secret()) != kSecretFile; }

// ---- The name swapped between the look and the open -----------------------------------------

// What the victim does with the name, and the file of the attacker's that stands there.
struct NameWork {
  const char* name;
  const char* file;
  // One round of the victim's; what it read (empty where it reads nothing).
  std::function<std::string(const fs::path& file)> round;
};

const NameWork kNameWork[] = {
    {"SettingsRead", "blattix.ini",
     [](const fs::path& file) { return platform::ini::read_value(file, "s", "k").value_or(""); }},
    {"LogAppend", "protokoll.log",
     [](const fs::path& file) {
       library::GCSLOGFILE log(file.string());
       if (log.ISOPEN()) log.WRITELINE("Eintrag");
       return std::string();
     }},
};

void PrintTo(const NameWork& work, std::ostream* out) { *out << work.name; }

class HostileSwap : public ::testing::TestWithParam<std::tuple<NameWork, Victim, SharedFolder>> {};

// The attacker's file at the name and its link to the victim's secret beside it, exchanged over
// and over: the victim reads or appends to the attacker's file, or is refused the link, never
// reaches the secret (the file opened is the very one looked at, never the name again).
TEST_P(HostileSwap, AFileExchangedWithALinkToTheVictimsFileIsNeverOpenedThroughTheLink) {
  if (!is_root()) GTEST_SKIP() << "needs root: files of three users, the program run as each victim";
  const NameWork& work = std::get<0>(GetParam());
  const Ground ground(std::get<1>(GetParam()), std::get<2>(GetParam()));
  const fs::path file = ground.shared() / work.file;
  const fs::path link = ground.shared() / ".swap";
  write_file(file, kAttackersFile, 0666, kAttacker, kSharedGroup);
  make_link(ground.secret(), link, kAttacker, kSharedGroup);
  const auto before = snapshot(ground.victims());

  FirstRound reached;
  Attacker attacker([&] { return exchange(file, link); });
  attacker.wait_for_first_swap();
  ASSERT_TRUE(as_victim(ground.victim(), [&] {
    race(attacker, [&](int round) {
      reached.note(round, work.round(file).find(kSecret) != std::string::npos || secret_changed(ground));
    });
  }));
  EXPECT_GT(attacker.stop(), 0) << "the attacker never swapped";

  EXPECT_FALSE(reached) << "the victim read or wrote its secret through the attacker's link, " << reached;
  EXPECT_EQ(snapshot(ground.victims()), before) << "a file of the victim's was written through the attacker's link";
  EXPECT_EQ(as_attacker([&] { return secret_readable_under(ground.base()); }), 0);
}

INSTANTIATE_TEST_SUITE_P(AtTheOpen, HostileSwap,
                         ::testing::Combine(::testing::ValuesIn(kNameWork), ::testing::ValuesIn(kVictims),
                                            ::testing::ValuesIn(kSharedFolders)),
                         JoinedNames());

class HostileFifoSwap : public ::testing::TestWithParam<std::tuple<Victim, SharedFolder>> {};

// The attacker's settings file and its pipe exchanged over and over; after each exchange the
// attacker looks whether anyone has the pipe open for reading (an open for writing that does not
// wait succeeds only then), and lets such a reader go on. The file read is the very one held, so
// the victim never opens the pipe, which would keep it waiting for a writer.
TEST_P(HostileFifoSwap, AFileExchangedWithAPipeNeverOpensThePipe) {
  if (!is_root()) GTEST_SKIP() << "needs root: files of three users, the program run as each victim";
  const Ground ground(std::get<0>(GetParam()), std::get<1>(GetParam()));
  const fs::path file = ground.shared() / "blattix.ini";
  const fs::path pipe = ground.shared() / ".swap";
  write_file(file, kAttackersFile, 0666, kAttacker, kSharedGroup);
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0666), 0);
  ASSERT_EQ(::chown(pipe.c_str(), kAttacker, kSharedGroup), 0);

  std::atomic<int> readers{0};
  Attacker attacker([&] {
    const bool swapped = exchange(file, pipe);
    for (const fs::path& name : {file, pipe}) {
      const int fd = ::open(name.c_str(), O_WRONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
      struct stat st {};
      if (fd >= 0 && ::fstat(fd, &st) == 0 && S_ISFIFO(st.st_mode)) ++readers;
      if (fd >= 0) ::close(fd);
    }
    return swapped;
  });
  int attackers = 0;
  attacker.wait_for_first_swap();
  ASSERT_TRUE(as_victim(ground.victim(), [&] {
    race(attacker, [&](int) {
      attackers += platform::ini::read_value(file, "s", "k") == std::optional<std::string>("angreifer") ? 1 : 0;
    });
  }));
  EXPECT_GT(attacker.stop(), 0) << "the attacker never swapped";

  EXPECT_EQ(readers, 0) << "the victim opened the attacker's pipe for reading";
  EXPECT_GT(attackers, 0) << "the attacker's file was never read";
}

INSTANTIATE_TEST_SUITE_P(AtTheOpen, HostileFifoSwap,
                         ::testing::Combine(::testing::ValuesIn(kVictims), ::testing::ValuesIn(kSharedFolders)),
                         JoinedNames());

// ---- A folder of the path swapped for a link -----------------------------------------------------

// What one round of the victim's met through the name "sub": the victim's folder, the attacker's.
struct Met {
  bool victims = false;
  bool attackers = false;
};

// Where the name "sub" stands in the path that the victim walks, and what one round does there.
struct FolderWork {
  const char* name;
  std::function<Met(const Ground& ground, const fs::path& sub, const struct stat& attackers)> round;
};

// Whether a held folder is the one of status `st`.
bool same_folder(const platform::Folder& folder, const struct stat& st) {
  return folder.status().st_dev == st.st_dev && folder.status().st_ino == st.st_ino;
}

const FolderWork kFolderWork[] = {
    // A folder on the way: the settings file in it read.
    {"InThePath",
     [](const Ground&, const fs::path& sub, const struct stat&) {
       const std::string value = platform::ini::read_value(sub / "blattix.ini", "s", "k").value_or("");
       return Met{value == kSecret, value == "angreifer"};
     }},
    // The folder at the path's end, opened (as the program opens a folder to list or to work in).
    // Through "." the path is walked whole every time (a folder reached by a plain path is found
    // again without a walk where it is the one judged), so every round meets the name's swap.
    {"AtTheEnd",
     [](const Ground& ground, const fs::path& sub, const struct stat& attackers) {
       struct stat victims {};
       std::string error;
       const auto folder = platform::open_folder(sub.parent_path() / "." / sub.filename(), error);
       if (!folder || ::stat(ground.victims_folder().c_str(), &victims) != 0) return Met{};
       return Met{same_folder(*folder, victims), same_folder(*folder, attackers)};
     }},
};

void PrintTo(const FolderWork& work, std::ostream* out) { *out << work.name; }

class HostileFolderSwap : public ::testing::TestWithParam<std::tuple<FolderWork, Victim, SharedFolder>> {};

// The attacker's folder "sub" (with its own settings file) and its link to the victim's folder,
// exchanged over and over: a walk through "sub", or to it, enters the attacker's folder or is
// refused the link, and never enters the victim's folder through it (a folder is entered without
// following a link, so what came into its place since it was looked at is judged anew).
TEST_P(HostileFolderSwap, AFolderExchangedWithALinkToTheVictimsFolderIsNeverEnteredThroughTheLink) {
  if (!is_root()) GTEST_SKIP() << "needs root: files of three users, the program run as each victim";
  const FolderWork& work = std::get<0>(GetParam());
  const Ground ground(std::get<1>(GetParam()), std::get<2>(GetParam()));
  const fs::path sub = ground.shared() / "sub";
  const fs::path link = ground.shared() / ".swap";
  make_folder(sub, 0755, kAttacker, kSharedGroup);
  write_file(sub / "blattix.ini", kAttackersFile, 0644, kAttacker, kSharedGroup);
  make_link(ground.victims_folder(), link, kAttacker, kSharedGroup);
  struct stat attackers {};
  ASSERT_EQ(::stat(sub.c_str(), &attackers), 0);
  const auto before = snapshot(ground.victims());

  FirstRound reached;
  int attackers_met = 0;
  Attacker attacker([&] { return exchange(sub, link); });
  attacker.wait_for_first_swap();
  ASSERT_TRUE(as_victim(ground.victim(), [&] {
    race(attacker, [&](int round) {
      const Met met = work.round(ground, sub, attackers);
      reached.note(round, met.victims);
      attackers_met += met.attackers ? 1 : 0;
    });
  }));
  EXPECT_GT(attacker.stop(), 0) << "the attacker never swapped";

  EXPECT_FALSE(reached) << "the walk entered the victim's folder through the attacker's link, " << reached;
  EXPECT_GT(attackers_met, 0) << "the walk never went into the attacker's folder itself";
  EXPECT_EQ(snapshot(ground.victims()), before);
  EXPECT_EQ(as_attacker([&] { return secret_readable_under(ground.base()); }), 0);
}

INSTANTIATE_TEST_SUITE_P(Folder, HostileFolderSwap,
                         ::testing::Combine(::testing::ValuesIn(kFolderWork), ::testing::ValuesIn(kVictims),
                                            ::testing::ValuesIn(kSharedFolders)),
                         JoinedNames());

// ---- The victim's own link exchanged for the attacker's -----------------------------------------

// Where the victim's own link stands in the path it reads: at its end (the settings file's name,
// a link to the victim's own settings file), or in the middle (a folder's name "sub", a link to
// a folder of the victim's own holding its settings file). The attacker's link beside it leads to
// the victim's secret settings file, or to the folder that holds it.
struct LinkPlace {
  const char* name;
  bool in_the_middle;
};
const LinkPlace kLinkPlaces[] = {{"AtTheEnd", false}, {"InTheMiddle", true}};

void PrintTo(const LinkPlace& place, std::ostream* out) { *out << place.name; }

class HostileLinkSwap : public ::testing::TestWithParam<std::tuple<LinkPlace, Victim>> {};

// In the group folder (no sticky bit) the attacker may move the victim's own link there: it
// exchanges it, over and over, with a link of its own to the victim's secret. The victim's link is
// followed (it is the victim's), the attacker's is refused (another user's link in a folder that
// others may write), and a link that changed between its look and its reading is judged anew:
// the victim reads its settings file or is refused, never the secret.
TEST_P(HostileLinkSwap, ALinkThatChangedOwnerSinceItWasJudgedIsJudgedAnew) {
  if (!is_root()) GTEST_SKIP() << "needs root: files of three users, the program run as each victim";
  const LinkPlace& place = std::get<0>(GetParam());
  const Victim& victim = std::get<1>(GetParam());
  const Ground ground(victim, kGroupFolder);
  const fs::path own = ground.victims() / "own";
  make_folder(own, 0700, victim.uid, victim.gid);
  write_file(own / "blattix.ini", "[s]\r\nk=eigen\r\n", 0600, victim.uid, victim.gid);
  const fs::path name = ground.shared() / (place.in_the_middle ? "sub" : "blattix.ini");
  const fs::path link = ground.shared() / ".swap";
  const fs::path read = place.in_the_middle ? name / "blattix.ini" : name;
  make_link(place.in_the_middle ? own : own / "blattix.ini", name, victim.uid, victim.gid);
  make_link(place.in_the_middle ? ground.victims_folder() : ground.victims_folder() / "blattix.ini", link, kAttacker,
            kSharedGroup);
  const auto before = snapshot(ground.victims());

  FirstRound reached;
  int own_reads = 0;
  Attacker attacker([&] { return exchange(name, link); });
  attacker.wait_for_first_swap();
  ASSERT_TRUE(as_victim(victim, [&] {
    race(attacker, [&](int round) {
      const std::string value = platform::ini::read_value(read, "s", "k").value_or("");
      reached.note(round, value == kSecret);
      own_reads += value == "eigen" ? 1 : 0;
    });
  }));
  EXPECT_GT(attacker.stop(), 0) << "the attacker never swapped";

  EXPECT_FALSE(reached) << "the attacker's link was followed as the victim's, " << reached;
  EXPECT_GT(own_reads, 0) << "the victim's own link was never followed";
  EXPECT_EQ(snapshot(ground.victims()), before);
}

INSTANTIATE_TEST_SUITE_P(InTheGroupFolder, HostileLinkSwap,
                         ::testing::Combine(::testing::ValuesIn(kLinkPlaces), ::testing::ValuesIn(kVictims)),
                         JoinedNames());

// ---- A link that comes while a new file is made ---------------------------------------------------

class HostileCreate : public ::testing::TestWithParam<std::tuple<Victim, SharedFolder>> {};

// The victim makes its log file at one name in every round and removes it at the round's end; the
// attacker puts its link to the victim's secret at that name and takes it away again, over and
// over, whenever the name is free (in the sticky folder it cannot remove the victim's file), so
// that the link comes and goes between the victim's look at the name and the making of the file in
// most rounds. A file is made only where nothing stands (O_EXCL, no link followed), and a name that
// came meanwhile is judged anew: the secret is never opened through the link.
TEST_P(HostileCreate, ALinkThatCameWhileTheFileWasMadeIsNeverFollowed) {
  if (!is_root()) GTEST_SKIP() << "needs root: files of three users, the program run as each victim";
  const Ground ground(std::get<0>(GetParam()), std::get<1>(GetParam()));
  const fs::path log = ground.shared() / "protokoll.log";
  const auto before = snapshot(ground.victims());

  // The attacker removes what it may at the name, its own link always: a link that a faulty make
  // left standing cannot stop the rounds.
  Attacker attacker([&] {
    const bool planted = ::symlink(ground.secret().c_str(), log.c_str()) == 0;
    return ::unlink(log.c_str()) == 0 && planted;
  });
  int made = 0;
  FirstRound reached;
  attacker.wait_for_first_swap();
  ASSERT_TRUE(as_victim(ground.victim(), [&] {
    race(attacker, [&](int round) {
      bool opened = false;
      {
        library::GCSLOGFILE log_file(log.string());
        opened = log_file.ISOPEN();
        if (opened && log_file.WRITELINE("Eintrag")) ++made;
      }
      // The next round makes the file anew; the name is free again before the secret is read.
      if (opened) ::unlink(log.c_str());
      reached.note(round, secret_changed(ground));
    });
  }));
  EXPECT_GT(attacker.stop(), 0) << "the attacker never planted";
  EXPECT_FALSE(reached) << "the log went into the victim's secret through the attacker's link, " << reached;

  EXPECT_EQ(snapshot(ground.victims()), before) << "the victim's file was written through the attacker's link";
  EXPECT_GT(made, 0) << "no log was ever made";
  EXPECT_EQ(as_attacker([&] { return secret_readable_under(ground.base()); }), 0);
}

INSTANTIATE_TEST_SUITE_P(NewFile, HostileCreate,
                         ::testing::Combine(::testing::ValuesIn(kVictims), ::testing::ValuesIn(kSharedFolders)),
                         JoinedNames());

// ---- The install's removal of its old files -------------------------------------------------------

class HostileRemoval : public ::testing::TestWithParam<Victim> {};

// A finished install leaves its folder of old files in the register folder for the next run to
// remove. In the group folder that folder is the group's to write (umask 002): the attacker puts
// a folder of its own into it and exchanges it, over and over, with its link to the victim's
// folder. The removal takes nothing of the attacker's for its own, enters no subfolder through a
// link, and stops: the victim's folder keeps every file.
TEST_P(HostileRemoval, TheOldFilesFolderIsRemovedWithoutEnteringALinkedFolder) {
  if (!is_root()) GTEST_SKIP() << "needs root: files of three users, the install run as each victim";
  const Victim& victim = GetParam();
  const Ground ground(victim, kGroupFolder);
  const fs::path done = ground.shared() / ".makedatabase-done";
  const auto before = snapshot(ground.victims());

  // What a round leaves goes aside, out of the attacker's reach, and is removed at the end.
  const fs::path left = ground.base() / "left";
  make_folder(left, 0700, 0, 0);
  // The attacker starts once its folder and link stand, and the removals only after its first swap.
  std::optional<Attacker> attacker;
  int stopped = 0;
  int rounds = 0;
  for (int round = 0; round < kRemovalRounds && !HasFailure(); ++round) {
    make_folder(done, 02775, victim.uid, kSharedGroup);
    ASSERT_EQ(as_attacker([&] {
                return ::mkdir((done / "x").c_str(), 0755) |
                       ::symlink(ground.victims_folder().c_str(), (done / "y").c_str());
              }),
              0);
    if (!attacker) {
      attacker.emplace([&] { return exchange(done / "x", done / "y"); });
      attacker->wait_for_first_swap();
    }
    ASSERT_TRUE(as_victim(victim, [&] {
      core::TableInstall install(ground.shared(), {"TKME.DBF"}, {});
      stopped += install.recover() ? 1 : 0;
    }));
    ++rounds;
    EXPECT_EQ(snapshot(ground.victims()), before) << "the removal emptied the victim's folder in round " << round;
    if (::rename(done.c_str(), (left / std::to_string(round)).c_str()) != 0) {
      ASSERT_EQ(errno, ENOENT);
    }
  }
  ASSERT_TRUE(attacker);
  EXPECT_GT(attacker->stop(), 0) << "the attacker never swapped";
  EXPECT_EQ(stopped, rounds) << "a removal went on past the attacker's folder or link";
  EXPECT_EQ(snapshot(ground.victims()), before);
}

INSTANTIATE_TEST_SUITE_P(Install, HostileRemoval, ::testing::ValuesIn(kVictims),
                         [](const ::testing::TestParamInfo<Victim>& each) { return std::string(each.param.name); });

// ---- The put-back of the old files ---------------------------------------------------------------

// Runs work as the attacker on a thread of root's when the victim's hook asks for it, so that an
// ordinary victim's hook can have it done; the hook returns once the work is done.
class OnRequest {
 public:
  explicit OnRequest(std::function<int()> work) : work_(std::move(work)) {
    if (::pipe(ask_) != 0 || ::pipe(answer_) != 0) return;
    thread_ = std::thread([this] {
      char byte = 0;
      if (::read(ask_[0], &byte, 1) != 1) return;
      result_ = as_attacker(work_);
      const bool told = ::write(answer_[1], "d", 1) == 1;
      static_cast<void>(told);
    });
  }
  ~OnRequest() {
    ::close(ask_[1]);
    if (thread_.joinable()) thread_.join();
    for (const int fd : {ask_[0], answer_[0], answer_[1]}) ::close(fd);
  }
  OnRequest(const OnRequest&) = delete;
  OnRequest& operator=(const OnRequest&) = delete;
  // Has the work done (once); its result.
  int operator()() {
    char byte = 0;
    if (!asked_ && ::write(ask_[1], "a", 1) == 1 && ::read(answer_[0], &byte, 1) == 1) asked_ = true;
    return result_;
  }

 private:
  std::function<int()> work_;
  int ask_[2] = {-1, -1};
  int answer_[2] = {-1, -1};
  std::atomic<int> result_{-1};
  bool asked_ = false;
  std::thread thread_;
};

class HostilePutBack : public ::testing::TestWithParam<Victim> {};

// An install cut off while its old files were aside: the next run puts them back. The moment it
// starts to (its hook), the attacker puts a file of its own at an old table's name in the group
// folder. The put-back stops there: the attacker's file is not replaced, and the old file stays
// aside for a later run.
TEST_P(HostilePutBack, AFileThatCameInTheWayOfAnOldFileIsNeverReplaced) {
  if (!is_root()) GTEST_SKIP() << "needs root: files of two users, the install run as each victim";
  const Victim& victim = GetParam();
  const Ground ground(victim, kGroupFolder);
  const fs::path aside = ground.shared() / ".makedatabase-old";
  // The aside folder as the victim's cut-off run made it.
  ASSERT_TRUE(as_victim(victim, [&] { make_runs_folder(ground.shared(), ".makedatabase-old"); }));
  write_file(aside / "TKME.DBF", "alte Tabelle", 0644, victim.uid, kSharedGroup);
  const fs::path hand = ground.shared() / "TKME.DBF";
  OnRequest attack([&] { return make_own_file(hand, "von Hand", 0644); });
  std::optional<core::InstallFailure> failure;
  ASSERT_TRUE(as_victim(victim, [&] {
    core::TableInstall install(ground.shared(), {"TKME.DBF"}, {}, {}, [&] { attack(); });
    failure = install.recover();
  }));
  ASSERT_EQ(attack(), 0) << "the attacker's file did not come";

  EXPECT_TRUE(failure) << "the put-back went on over the attacker's file";
  EXPECT_EQ(file_bytes(hand), "von Hand") << "the old file replaced the one in its way";
  EXPECT_EQ(file_bytes(aside / "TKME.DBF"), "alte Tabelle") << "the old file is lost";
}

INSTANTIATE_TEST_SUITE_P(Install, HostilePutBack, ::testing::ValuesIn(kVictims),
                         [](const ::testing::TestParamInfo<Victim>& each) { return std::string(each.param.name); });

// ---- What the maintenance mode removes, and where it builds its tables -------------------------------

// A user who is neither victim nor attacker (need not exist).
constexpr uid_t kThirdUser = 4244;

struct MovedFolderOwner {
  const char* name;
  uid_t uid;
};
constexpr MovedFolderOwner kMovedFolderOwners[] = {{"ThirdUser", kThirdUser}, {"Root", 0}, {"Victim", kOrdinaryVictim}};
void PrintTo(const MovedFolderOwner& owner, std::ostream* out) { *out << owner.name; }
constexpr const char* kStateFolders[] = {".makedatabase", ".makedatabase-old", ".makedatabase-old-complete",
                                         ".makedatabase-done"};

class HostileStateFolder : public ::testing::TestWithParam<std::tuple<const char*, MovedFolderOwner>> {};

// Root's run in a register folder of the attacker's: the run's folders there are the attacker's,
// who moves into one of them (as a cut-off run left it) a folder of another owner's that he may
// not empty. The run stops, naming that folder and its owner, and nothing of it is deleted.
TEST_P(HostileStateFolder, AFolderOfAnotherOwnerMovedInStopsTheRunAndStays) {
  if (!is_root()) GTEST_SKIP() << "needs root: folders of four users";
  const auto& [state, owner] = GetParam();
  const TempDir base;
  ASSERT_EQ(::chmod(base.path().c_str(), 0755), 0);
  const fs::path target = base.path() / "register";
  make_folder(target, 0755, kAttacker, kSharedGroup);
  write_file(target / std::string(core::kTargetMarker), "", 0644, kAttacker, kSharedGroup);
  make_folder(target / state, 0755, kAttacker, kSharedGroup);
  const fs::path moved = target / state / "ordner";
  movable_folder(moved, owner.uid);
  const auto before = snapshot(moved);

  FakeServices services;
  core::MaintenanceSettings settings{base.path() / "no-sources", target, "BLATTIX"};
  settings.lock_wait = 300ms;
  EXPECT_FALSE(core::MAKEDATABASE(settings));
  ASSERT_FALSE(services.boxes.empty());
  const std::string& said = services.boxes.back().text;
  EXPECT_NE(said.find(platform::path_text(moved) + " geh"), std::string::npos) << said;
  EXPECT_NE(said.find(platform::user_text(owner.uid)), std::string::npos) << said;
  EXPECT_EQ(snapshot(moved), before) << "the run deleted what was moved into " << state;
}

INSTANTIATE_TEST_SUITE_P(Maintenance, HostileStateFolder,
                         ::testing::Combine(::testing::ValuesIn(kStateFolders), ::testing::ValuesIn(kMovedFolderOwners)),
                         [](const ::testing::TestParamInfo<HostileStateFolder::ParamType>& each) {
                           std::string state = std::get<0>(each.param) + 1;
                           std::replace(state.begin(), state.end(), '-', '_');
                           return state + "_" + std::get<1>(each.param).name;
                         });

struct RunsFolder {
  const char* name;
  const char* folder;
};
constexpr RunsFolder kRunsFolders[] = {{"WorkFolder", ".makedatabase"}, {"AsideFolder", ".makedatabase-old"}};
void PrintTo(const RunsFolder& folder, std::ostream* out) { *out << folder.folder; }

class HostileGroupRun : public ::testing::TestWithParam<RunsFolder> {};

// An ordinary user's run with umask 002 on a group register folder (root's, 2775): once the run's
// folder stands, a member tries to move the runner's own group folder into it, which the run would
// take for its own. The run's folders are writable by the runner alone: the move is refused, the
// run goes through, and the runner's folder keeps everything.
TEST_P(HostileGroupRun, AMemberMovesNothingIntoTheRunsFolders) {
  if (!is_root()) GTEST_SKIP() << "needs root: files of two users, the run as one of them";
  const Ground ground(kOrdinaryUserVictim, kGroupFolder);
  write_empty_sources(ground.base() / "sources");
  const fs::path project = ground.shared() / "projekt";
  movable_folder(project, kOrdinaryVictim);
  const auto before = snapshot(project);
  const char* const folder = GetParam().folder;
  const fs::path into = ground.shared() / folder;
  OnRequest move([&] { return ::rename(project.c_str(), (into / "projekt").c_str()) == 0 ? 0 : errno; });

  bool tried = false;
  bool done = false;
  std::string said;
  core::MaintenanceSettings settings{ground.base() / "sources", ground.shared(), "BLATTIX"};
  settings.before_install_change = [&] {
    if (tried || !fs::exists(into)) return;
    tried = true;
    move();
  };
  const mode_t umask_before = ::umask(002);
  ASSERT_TRUE(as_victim(ground.victim(), [&] {
    FakeServices services;
    done = core::MAKEDATABASE(settings);
    if (!services.boxes.empty()) said = services.boxes.back().text;
  }));
  ::umask(umask_before);

  ASSERT_TRUE(tried) << folder << " never stood";
  EXPECT_NE(move(), 0) << "the member moved a folder into " << folder;
  EXPECT_TRUE(done) << said;
  EXPECT_EQ(snapshot(project), before) << "the run deleted the runner's folder";
}

INSTANTIATE_TEST_SUITE_P(Maintenance, HostileGroupRun, ::testing::ValuesIn(kRunsFolders),
                         [](const ::testing::TestParamInfo<RunsFolder>& each) { return std::string(each.param.name); });

class HostileWorkFolder : public ::testing::TestWithParam<Victim> {};

// A run on a group register folder (root's, 2775): as soon as the work folder stands, a member
// renames it aside and puts a folder of his own, 0777, in its place. Every table is built,
// checked and installed in the folder that the run made: nothing comes into the member's, and the
// run goes through.
TEST_P(HostileWorkFolder, TheTablesAreNeverBuiltInAFolderSwappedIn) {
  if (!is_root()) GTEST_SKIP() << "needs root: files of two users, the run as each victim";
  const Ground ground(GetParam(), kGroupFolder);
  write_empty_sources(ground.base() / "sources");
  const fs::path work = ground.shared() / ".makedatabase";
  OnRequest swap([&] {
    return ::rename(work.c_str(), (ground.shared() / "beiseite").c_str()) | ::mkdir(work.c_str(), 0777) |
           ::chmod(work.c_str(), 0777);
  });

  bool tried = false;
  bool done = false;
  std::string said;
  ASSERT_TRUE(as_victim(ground.victim(), [&] {
    FakeServices services;
    services.at_status = [&](std::string_view) {
      if (tried || !fs::exists(work)) return;
      tried = true;
      swap();
    };
    done = core::MAKEDATABASE({ground.base() / "sources", ground.shared(), "BLATTIX"});
    if (!services.boxes.empty()) said = services.boxes.back().text;
  }));

  ASSERT_EQ(swap(), 0) << "the member did not swap the work folder";
  EXPECT_EQ(snapshot(work), (std::map<std::string, std::string>{})) << "the run built its tables in the member's folder";
  EXPECT_TRUE(done) << said;
  for (const char* table : {"ORT.DBF", "KREIS.DBF", "REGBEZ.DBF", "LAND.DBF", "TKME.DBF", "TKKL.DBF"})
    EXPECT_TRUE(fs::exists(ground.shared() / table)) << table << " was not installed";
}

INSTANTIATE_TEST_SUITE_P(Maintenance, HostileWorkFolder, ::testing::ValuesIn(kVictims),
                         [](const ::testing::TestParamInfo<Victim>& each) { return std::string(each.param.name); });

// ---- A temporary file's name known beforehand ------------------------------------------------------

// The names that were made in a folder while a watch on it was read.
class MadeNames {
 public:
  explicit MadeNames(const fs::path& folder)
      : fd_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)), watch_(::inotify_add_watch(fd_, folder.c_str(), IN_CREATE)) {}
  ~MadeNames() { ::close(fd_); }
  MadeNames(const MadeNames&) = delete;
  MadeNames& operator=(const MadeNames&) = delete;
  bool watching() const { return fd_ >= 0 && watch_ >= 0; }
  std::vector<std::string> names() const {
    std::vector<std::string> made;
    alignas(inotify_event) char buffer[8192];
    for (ssize_t n; (n = ::read(fd_, buffer, sizeof buffer)) > 0;)
      for (char* at = buffer; at < buffer + n;) {
        const auto* event = reinterpret_cast<const inotify_event*>(at);
        if (event->len > 0) made.emplace_back(event->name);
        at += sizeof(inotify_event) + event->len;
      }
    return made;
  }

 private:
  int fd_;
  int watch_;
};

// What writes a file whole through a temporary beside it.
struct StagedWrite {
  const char* name;
  const char* file;
  std::function<bool(const fs::path& file)> write;
};

const StagedWrite kStagedWrites[] = {
    {"SettingsWrite", "blattix.ini",
     [](const fs::path& file) {
       return static_cast<bool>(
           platform::ini::write_value(file, "s", "k", "wert", platform::ini::NewSection::Adjoin, 300ms));
     }},
    {"BatchOutput", "ausgabe.txt",
     [](const fs::path& file) {
       batch::OutputFile output;
       return output.create(file) && output.write_line("Zeile") && output.commit();
     }},
};

void PrintTo(const StagedWrite& write, std::ostream* out) { *out << write.name; }

class HostileTemporary : public ::testing::TestWithParam<std::tuple<StagedWrite, Victim, SharedFolder>> {};

// The temporary file's name cannot be learned from outside before it is made (its letters are
// random, and a watch on the folder tells of it only once it stands), so the test program fixes
// the random letters, as a system whose random numbers an attacker could guess would. With the
// name known, the attacker's link to the victim's file waits there: the temporary is made only
// where nothing stands, so the write is refused and the victim's file stays as it is.
TEST_P(HostileTemporary, ALinkAtTheTemporarysNameIsNeverFollowed) {
  if (!is_root()) GTEST_SKIP() << "needs root: files of three users, the program run as each victim";
  const StagedWrite& write = std::get<0>(GetParam());
  const Ground ground(std::get<1>(GetParam()), std::get<2>(GetParam()));
  const fs::path file = ground.shared() / write.file;
  const std::string temporary = std::string(write.file) + ".tmpAAAAAA";
  const FixedRandom fixed;
  {
    // The name is the one expected: a write with nothing planted makes it.
    const MadeNames made(ground.shared());
    ASSERT_TRUE(made.watching());
    bool written = false;
    ASSERT_TRUE(as_victim(ground.victim(), [&] { written = write.write(file); }));
    ASSERT_TRUE(written);
    const auto names = made.names();
    ASSERT_NE(std::find(names.begin(), names.end(), temporary), names.end()) << "the temporary has another name";
    ASSERT_EQ(::unlink(file.c_str()), 0);
  }
  ASSERT_EQ(as_attacker([&] {
              return ::symlink((ground.victims_folder() / write.file).c_str(), (ground.shared() / temporary).c_str());
            }),
            0);
  const auto before = snapshot(ground.victims());
  bool written = true;
  ASSERT_TRUE(as_victim(ground.victim(), [&] { written = write.write(file); }));

  EXPECT_FALSE(written) << "the write went through the attacker's link";
  EXPECT_EQ(snapshot(ground.victims()), before) << "the victim's file was written through the attacker's link";
  EXPECT_EQ(as_attacker([&] { return secret_readable_under(ground.base()); }), 0);
}

INSTANTIATE_TEST_SUITE_P(Staged, HostileTemporary,
                         ::testing::Combine(::testing::ValuesIn(kStagedWrites), ::testing::ValuesIn(kVictims),
                                            ::testing::ValuesIn(kSharedFolders)),
                         JoinedNames());

}  // namespace
}  // namespace bx::test
