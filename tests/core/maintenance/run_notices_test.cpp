// What a run of the maintenance mode tells of its own conditions: a user who may not write the
// register folder is told so and who may, and what a run could not remove is named at its end only
// where it is still there.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <string>
#include <thread>

#include "core/maintenance/makedatabase.h"
#include "core/register/open_close.h"
#include "platform/sys/door.h"
#include "platform/sys/error_text.h"
#include "platform/text/cp1252.h"
#include "support/fake_services.h"
#include "support/maintenance_runs.h"
#include "support/paths.h"
#include "support/processes.h"

namespace bx::core {
namespace {

namespace fs = std::filesystem;
using namespace platform::literals;

const std::string kClosing = "\r\nDas Programm wird beendet!";

// Empty source tables and a register folder with its marker.
class RunNotices : public ::testing::Test {
 protected:
  RunNotices() {
    test::write_empty_sources(source_.path());
    std::ofstream(target_.path() / std::string(kTargetMarker)).flush();
  }
  bool run() { return MAKEDATABASE({source_.path(), target_.path(), "BLATTIX"}); }
  fs::path target(const std::string& name) const { return target_.path() / name; }

  test::TempDir source_, target_;
  test::FakeServices ui_;
};

// An ordinary user who may not write the register folder is told that, with the folder's owner,
// group and mode, who may run the maintenance mode there and what he can do instead, before the
// run tries the register's lock; nothing is made there, the lock file included. Such a user was
// once told that the lock file was in the way.
TEST_F(RunNotices, AUserWhoMayNotWriteTheRegisterFolderIsToldWhoMay) {
  if (::geteuid() != 0) GTEST_SKIP() << "a register folder of other users: root only";
  constexpr uid_t kUser = 4242, kOwner = 4243;
  constexpr gid_t kGroup = 4200;
  const struct {
    const char* name;
    uid_t owner;
    gid_t group;
    mode_t mode;
    std::string may;  // who may run the maintenance mode there, and the verb that goes with it
  } cases[] = {
      {"root's folder", 0, 0, 0755, "darf hier nur root"},
      {"another user's folder", kOwner, kOwner, 0755,
       std::string("dürfen hier nur root und "_cp) + platform::user_text(kOwner) + std::string(" (Eigentümer)"_cp)},
      {"a group's folder without the user", 0, kGroup, 02775,
       std::string("dürfen hier nur root und die Mitglieder der "_cp) + platform::group_text(kGroup)},
      {"another user's group folder", kOwner, kGroup, 02775,
       std::string("dürfen hier nur root, "_cp) + platform::user_text(kOwner) + std::string(" (Eigentümer)"_cp) +
           " und die Mitglieder der " + platform::group_text(kGroup)},
  };
  const std::string instead =
      "Wer das nicht darf, bittet einen von ihnen darum oder baut sich ein eigenes Register in einem Ordner, in den er "
      "schreiben darf: in den Quellen des Programms mit BLATTIX_REGISTER_DIR=<eigener Ordner> scripts/register "
      "<Build-Ordner>, und startet BLATTIX dann mit demselben BLATTIX_REGISTER_DIR.";
  // The user reads the folder's marker (the temporary folder above lets every user pass).
  ASSERT_EQ(::chmod(target(std::string(kTargetMarker)).c_str(), 0644), 0);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(::chown(target_.path().c_str(), c.owner, c.group), 0);
    ASSERT_EQ(::chmod(target_.path().c_str(), c.mode), 0);
    test::FakeServices ui;
    bool ok = true;
    ASSERT_EQ(test::run_on_thread_as(kUser, kUser,
                                     [&] {
                                       ok = run();
                                       return 0;
                                     }),
              0);
    EXPECT_FALSE(ok);
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].text, "Zielverzeichnis nicht beschreibbar!\nDer Ordner " + target_.path().string() +
                                    std::string(" gehört "_cp) + platform::user_text(c.owner) + " (" +
                                    platform::group_text(c.group) + ", Rechte " + platform::mode_text(c.mode) + "); " +
                                    platform::user_text(kUser) +
                                    " darf nicht in ihn schreiben. Den Wartungsmodus " + c.may +
                                    std::string(" ausführen.\n"_cp) + instead + kClosing);
    EXPECT_FALSE(fs::exists(target(std::string(kRegisterLock)))) << "the run made its lock file";
  }
}

// Runs `work` on a thread of its own on which the first removal of a folder named `name` (unlinkat
// with AT_REMOVEDIR) fails with `error`, as a disk's error would fail it once; every other call
// goes through. The kernel hands each such call to this thread to answer (a seccomp filter that
// notifies). False where no such filter can be set here.
bool with_first_folder_removal_failing(const std::string& name, int error, const std::function<void()>& work) {
#if defined(__x86_64__)
  constexpr std::uint32_t kArch = AUDIT_ARCH_X86_64;
#elif defined(__aarch64__)
  constexpr std::uint32_t kArch = AUDIT_ARCH_AARCH64;
#else
  return false;
#endif
  const sock_filter filter[] = {
      BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, kArch, 0, 5),
      BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_unlinkat, 0, 3),
      BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, args[2])),
      BPF_JUMP(BPF_JMP | BPF_JSET | BPF_K, AT_REMOVEDIR, 0, 1),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_USER_NOTIF),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
  };
  const sock_fprog program{static_cast<unsigned short>(std::size(filter)), const_cast<sock_filter*>(filter)};
  std::promise<int> listening;
  std::future<int> listener = listening.get_future();
  std::thread worker([&] {
    const int fd = ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0
                       ? static_cast<int>(::syscall(__NR_seccomp, SECCOMP_SET_MODE_FILTER,
                                                    SECCOMP_FILTER_FLAG_NEW_LISTENER, &program))
                       : -1;
    listening.set_value(fd);
    if (fd >= 0) work();
  });
  const int fd = listener.get();
  // The answers, until the worker is gone (the filter with it).
  bool failed_once = false;
  for (pollfd wait{fd, POLLIN, 0}; fd >= 0 && ::poll(&wait, 1, -1) == 1 && (wait.revents & POLLIN) != 0;) {
    seccomp_notif call{};
    if (::ioctl(fd, SECCOMP_IOCTL_NOTIF_RECV, &call) != 0) continue;  // the call went meanwhile
    // The path lies in this process's memory: the worker is a thread of it.
    const std::string path = reinterpret_cast<const char*>(call.data.args[1]);
    const bool fails = !failed_once && fs::path(path).filename() == name;
    failed_once = failed_once || fails;
    seccomp_notif_resp answer{};
    answer.id = call.id;
    answer.error = fails ? -error : 0;
    answer.flags = fails ? 0 : SECCOMP_USER_NOTIF_FLAG_CONTINUE;
    static_cast<void>(::ioctl(fd, SECCOMP_IOCTL_NOTIF_SEND, &answer));
  }
  worker.join();
  if (fd >= 0) ::close(fd);
  return fd >= 0;
}

// A run whose removal of its work folder fails once at its end (with a disk's error, or as if
// busy) warns of the folder only where it is still there at the end, and the next run removes it
// and says so. A run once warned of a work folder that it removed right afterwards.
TEST_F(RunNotices, TheWorkFolderIsNamedAtTheEndOnlyWhereItIsLeft) {
  for (const int error : {EIO, EBUSY}) {
    SCOPED_TRACE(platform::error_text(error));
    ui_.boxes.clear();
    bool ok = false;
    if (!with_first_folder_removal_failing(".makedatabase", error, [&] { ok = run(); }))
      GTEST_SKIP() << "no seccomp filter can be set here to fail a removal";
    EXPECT_TRUE(ok);
    const fs::path work = target(".makedatabase");
    const bool left = fs::exists(fs::symlink_status(work));
    const std::string said = ui_.boxes.empty() ? std::string() : ui_.boxes.back().text;
    const std::string warning = "Der Arbeitsordner " + work.string() +
                                std::string(" ließ sich nicht löschen; der nächste Lauf löscht ihn.\n"_cp) +
                                work.string() + ": " + platform::error_text(error);
    EXPECT_EQ(said.find(warning) != std::string::npos, left)
        << (left ? "the folder is left without a word: " : "a warning of a folder that is gone: ") << said;
    if (!left) continue;
    ui_.boxes.clear();
    EXPECT_TRUE(run());
    EXPECT_FALSE(fs::exists(fs::symlink_status(work)));
    ASSERT_EQ(ui_.boxes.size(), 1u);
    EXPECT_EQ(ui_.boxes[0].text, std::string("Die neuen Tabellen sind eingesetzt.\nEin früherer Lauf hatte seinen "
                                             "Arbeitsordner hinterlassen."_cp) +
                                     kClosing);
  }
}

}  // namespace
}  // namespace bx::core
