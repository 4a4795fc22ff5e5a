#include "library/serial/serialmt.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDialog>
#include <chrono>
#include <filesystem>
#include <thread>

#include "support/paths.h"
#include "support/fake_ui.h"
#include "support/qt_app.h"

namespace bx::library {
namespace {

using namespace std::chrono_literals;

// A pseudo-terminal pair: the port object opens the terminal side by name, the test speaks
// through the other side.
class Pty {
 public:
  Pty() {
    char name[256] = {};
    if (openpty(&master_, &slave_, name, nullptr, nullptr) == 0) name_ = name;
    if (master_ >= 0) fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
  }
  ~Pty() {
    if (master_ >= 0) close(master_);
    if (slave_ >= 0) close(slave_);
  }
  Pty(const Pty&) = delete;
  Pty& operator=(const Pty&) = delete;

  const std::string& name() const { return name_; }
  int slave() const { return slave_; }
  void send(std::string_view bytes) const { ASSERT_EQ(write(master_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size())); }
  // What has arrived on the test's side so far, waiting up to 2 s for the first byte.
  std::string receive() const {
    pollfd p{master_, POLLIN, 0};
    poll(&p, 1, 2000);
    std::string out;
    char buf[4096];
    for (ssize_t n; (n = read(master_, buf, sizeof buf)) > 0;) out.append(buf, static_cast<std::size_t>(n));
    return out;
  }

 private:
  int master_ = -1;
  int slave_ = -1;
  std::string name_;
};

std::size_t open_descriptors() {
  std::size_t n = 0;
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator("/proc/self/fd")) ++n;
  return n;
}

class SerialTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::qt_app();
    ASSERT_FALSE(pty_.name().empty());
  }
  Pty pty_;
};

TEST(SerialDeviceName, PortNamesBecomeDevices) {
  const std::pair<const char*, std::optional<std::string>> cases[] = {
      {" com07", "/dev/ttyS6"},   {"COM1", "/dev/ttyS0"},     {"COM256", "/dev/ttyS255"},
      {"ttyUSB0", "/dev/ttyUSB0"}, {"/dev/pts/7", "/dev/pts/7"}, {"COM", std::nullopt},
      {"COM0", std::nullopt},      {"COM257", std::nullopt},    {"COM1A", std::nullopt},
      {"", std::nullopt},          {"dev/ttyS0", std::nullopt}, {"..", std::nullopt},
  };
  for (const auto& [name, device] : cases) EXPECT_EQ(serial_device_name(name), device) << name;
}

TEST(SerialRefusals, OpenRefusesBadArgumentsBeforeTouchingAnyDevice) {
  struct Case {
    const char* port;
    long baud, bits, parity, stop;
    const char* desc;
  };
  const Case cases[] = {
      {"COM0", 9600, 8, 0, 0, "Open Port"},       {"COM1", 14400, 8, 0, 0, "Open Baudrate"},
      {"COM1", 9600, 6, 0, 0, "Open ByteSize"},   {"COM1", 9600, 8, 5, 0, "Open Parity"},
      {"COM1", 9600, 8, 0, 1, "Open StopBits"},   {"/nonexistent/tty", 9600, 8, 0, 0, "Open CreateFile"},
      {"/dev/null", 9600, 8, 0, 0, "Open CreateFile"},
  };
  test::qt_app();
  SERIALMT port;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.desc);
    const std::size_t fds = open_descriptors();
    EXPECT_FALSE(port.OPEN(c.port, c.baud, c.bits, c.parity, c.stop));
    EXPECT_FALSE(port.ISOPEN());
    EXPECT_EQ(open_descriptors(), fds);  // a failed open keeps no handle
    EXPECT_EQ(port.ERRORCODE(), "2");
    EXPECT_EQ(port.ERRORDESC(), c.desc);
  }
  std::string desc;
  EXPECT_EQ(port.GETERROR(desc), 2);
  EXPECT_EQ(desc, "Open CreateFile");
  EXPECT_EQ(port.GETERROR(desc), 0);
  EXPECT_EQ(desc, "");
  EXPECT_EQ(port.ERRORCODE(), "0");
}

TEST(SerialRefusals, SettersNeedAnOpenPort) {
  test::qt_app();
  SERIALMT port;
  EXPECT_FALSE(port.SETTIMEOUT());
  EXPECT_EQ(port.ERRORDESC(), "SetTimeOut Port not open");
  EXPECT_EQ(port.ERRORCODE(), "10");
  EXPECT_FALSE(port.SETBUFFERSIZE());
  EXPECT_EQ(port.ERRORDESC(), "setBufferSize Port not open");
  EXPECT_EQ(port.ERRORCODE(), "11");
  EXPECT_FALSE(port.SETPROTOKOL(9600, 9));  // the arguments are checked first
  EXPECT_EQ(port.ERRORDESC(), "SetProtokol ByteSize");
  EXPECT_FALSE(port.SETPROTOKOL());
  EXPECT_EQ(port.ERRORDESC(), "SetProtokol Port not open");
  EXPECT_EQ(port.ERRORCODE(), "9");
  std::string buffer = "kept";
  EXPECT_FALSE(port.READ(buffer, 3));
  EXPECT_EQ(port.ERRORDESC(), "Read ReadFile");
  EXPECT_FALSE(port.WRITE("x"));
  EXPECT_EQ(port.ERRORDESC(), "Write WriteFile");
  EXPECT_EQ(buffer, "kept");
  EXPECT_EQ(port.PENDING(), 0);
  EXPECT_TRUE(port.CLOSE());  // nothing open: TRUE, the earlier error stays
  EXPECT_EQ(port.ERRORDESC(), "Write WriteFile");
}

TEST_F(SerialTest, BytesCrossAtTheSetLineParameters) {
  SERIALMT port;
  ASSERT_TRUE(port.OPEN(pty_.name(), 4800, 8, 0, 2)) << port.ERRORDESC();
  termios tio{};
  ASSERT_EQ(tcgetattr(pty_.slave(), &tio), 0);
  EXPECT_EQ(cfgetospeed(&tio), static_cast<speed_t>(B4800));
  EXPECT_EQ(tio.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
  EXPECT_FALSE(tio.c_cflag & PARENB);
  EXPECT_TRUE(tio.c_cflag & CSTOPB);

  ASSERT_TRUE(port.WRITE("hello\r\n"));
  EXPECT_EQ(pty_.receive(), "hello\r\n");

  pty_.send("world");
  std::string buffer;
  EXPECT_TRUE(port.READ(buffer, 5));
  EXPECT_EQ(buffer, "world");
  EXPECT_EQ(port.ERRORCODE(), "0");

  ASSERT_TRUE(port.SETPROTOKOL(19200, 8, 0, 0));
  ASSERT_EQ(tcgetattr(pty_.slave(), &tio), 0);
  EXPECT_EQ(cfgetospeed(&tio), static_cast<speed_t>(B19200));
  EXPECT_FALSE(tio.c_cflag & CSTOPB);
  // A pseudo-terminal always carries eight bits without parity: the device refuses the change.
  EXPECT_FALSE(port.SETPROTOKOL(19200, 7, 2, 0));
  EXPECT_EQ(port.ERRORDESC(), "SetProtokol SetCommState");
  EXPECT_TRUE(port.ISOPEN());

  pty_.send("abc");
  // The terminal passes the characters on when the kernel gets round to it: a busy machine can
  // take its time.
  for (int i = 0; i < 1000 && port.PENDING() < 3; ++i) std::this_thread::sleep_for(10ms);
  EXPECT_EQ(port.PENDING(), 3);
  EXPECT_TRUE(port.FLUSH());
  EXPECT_EQ(port.PENDING(), 0);
  EXPECT_TRUE(port.CLOSE());
  EXPECT_FALSE(port.ISOPEN());
}

TEST_F(SerialTest, AnOpenThatFailsAfterTheDeviceOpenedReleasesIt) {
  SERIALMT port;
  const std::size_t fds = open_descriptors();
  EXPECT_FALSE(port.OPEN(pty_.name(), 9600, 7, 2));  // the pseudo-terminal refuses 7E
  EXPECT_EQ(port.ERRORDESC(), "Open SetCommState");
  EXPECT_FALSE(port.ISOPEN());
  EXPECT_EQ(open_descriptors(), fds);
  EXPECT_TRUE(port.OPEN(pty_.name()));  // neither handle nor lock was left behind
}

TEST_F(SerialTest, AReadTimeOutReturnsWhatArrived) {
  SERIALMT port;
  ASSERT_TRUE(port.OPEN(pty_.name()));
  ASSERT_TRUE(port.SETTIMEOUT(0, 0, 200));
  pty_.send("1234");
  std::string buffer = "old";
  EXPECT_FALSE(port.READ(buffer, 10));
  EXPECT_EQ(buffer, "1234");
  EXPECT_EQ(port.ERRORCODE(), "3");
  EXPECT_EQ(port.ERRORDESC(), "Read Mem2String");

  buffer = "old";
  EXPECT_TRUE(port.READ(buffer, 10));  // nothing arrived: no error, the buffer unchanged
  EXPECT_EQ(buffer, "old");
  EXPECT_EQ(port.ERRORDESC(), "");
}

TEST_F(SerialTest, AWriteThatCannotCompleteIsDiscardedAndThePortStaysUsable) {
  SERIALMT port;
  ASSERT_TRUE(port.OPEN(pty_.name()));
  // Nobody reads the other side: a megabyte cannot pass within the write's second.
  EXPECT_FALSE(port.WRITE(std::string(1 << 20, 'x')));
  EXPECT_EQ(port.ERRORCODE(), "4");
  EXPECT_EQ(port.ERRORDESC(), "Write incomplete");
  EXPECT_FALSE(port.ISWRITING());
  pty_.receive();  // drain what got through
  ASSERT_TRUE(port.WRITE("ok"));
  EXPECT_EQ(pty_.receive(), "ok");  // the rest of the failed write never follows
}

class Recorder : public QObject {
 public:
  bool event(QEvent* e) override {
    if (e->type() != CommNotifyEvent::eventType()) return QObject::event(e);
    notes.push_back(static_cast<CommNotifyEvent*>(e)->WPARAM());
    return true;
  }
  // Handles events until a notification has come, for at most 5 s.
  bool wait_for_note() {
    for (int i = 0; i < 500 && notes.empty(); ++i) {
      QCoreApplication::processEvents();
      std::this_thread::sleep_for(10ms);
    }
    return !notes.empty();
  }
  std::vector<unsigned> notes;
};

TEST_F(SerialTest, TheEventThreadTellsTheWindowThatCharactersArrived) {
  Recorder window;
  SERIALMT port(&window);
  ASSERT_TRUE(port.OPEN(pty_.name()));
  ASSERT_TRUE(port.ENABLEEVENTS(EV_RXCHAR | EV_TXEMPTY));
  EXPECT_FALSE(port.ENABLEEVENTS(EV_RXCHAR));  // one thread at a time
  pty_.send("z");
  ASSERT_TRUE(window.wait_for_note());
  EXPECT_EQ(window.notes.front(), 1u);
  EXPECT_TRUE(port.DISABLEEVENTS());
  EXPECT_TRUE(port.DISABLEEVENTS());
  QCoreApplication::processEvents();
  window.notes.clear();
  pty_.send("y");
  std::this_thread::sleep_for(50ms);
  QCoreApplication::processEvents();
  EXPECT_TRUE(window.notes.empty());  // a stopped thread posts nothing
  ASSERT_TRUE(port.ENABLEEVENTS(EV_TXEMPTY));
  EXPECT_TRUE(port.CLOSE());  // stops the thread first
}

TEST(SerialEvents, AThreadWithoutAPortEndsAtOnceAndSaysSo) {
  test::qt_app();
  test::FakeModalDialogs dialogs;
  std::vector<std::string> boxes;
  dialogs.answer = [&boxes](QDialog& d) {
    boxes.push_back(d.windowTitle().toStdString());
    d.done(1);
    return 1;
  };
  SERIALMT port;
  EXPECT_TRUE(port.ENABLEEVENTS(EV_RXCHAR));  // the thread reports its failure itself
  EXPECT_TRUE(port.DISABLEEVENTS());
  EXPECT_TRUE(boxes.empty()) << "the box is shown on the GUI thread";
  QCoreApplication::processEvents();
  EXPECT_EQ(boxes, std::vector<std::string>{"CommWatchProc Error"});
}

TEST_F(SerialTest, DestroyStopsTheThreadClosesThePortAndOpensNoOtherOne) {
  test::FakeModalDialogs dialogs;
  {
    // An object destroyed while its thread runs on a closed port takes the thread with it.
    SERIALMT unopened;
    EXPECT_TRUE(unopened.ENABLEEVENTS(EV_RXCHAR));
  }
  QCoreApplication::processEvents();

  SERIALMT port;
  ASSERT_TRUE(port.OPEN(pty_.name()));
  ASSERT_TRUE(port.ENABLEEVENTS(EV_RXCHAR));
  EXPECT_EQ(&port.DESTROY(), &port);
  EXPECT_FALSE(port.ISOPEN());
  EXPECT_TRUE(port.DISABLEEVENTS()) << "no thread runs any more";
  EXPECT_FALSE(port.OPEN(pty_.name()));
  EXPECT_EQ(port.ERRORDESC(), "Open Baudrate");
  // The event block went too: no thread starts any more.
  EXPECT_FALSE(port.ENABLEEVENTS(EV_RXCHAR));
  EXPECT_EQ(port.ERRORDESC(), "CreateThread");
  EXPECT_EQ(port.ERRORCODE(), "8");
  // The finaliser releases the same, also a second time.
  EXPECT_EQ(&port.AXIT(), &port);
  SERIALMT finalised;
  ASSERT_TRUE(finalised.OPEN(pty_.name()));
  ASSERT_TRUE(finalised.ENABLEEVENTS(EV_RXCHAR));
  finalised.AXIT();
  EXPECT_FALSE(finalised.ISOPEN());
  EXPECT_TRUE(finalised.DISABLEEVENTS()) << "no thread runs any more";
}

TEST(SerialScan, ListsThePortsThatOpenInOrder) {
  test::qt_app();
  Pty a;
  Pty b;
  test::TempDir dev;
  std::filesystem::create_symlink(a.name(), dev.path() / "ttyS3");
  std::filesystem::create_symlink(b.name(), dev.path() / "ttyS1");
  std::filesystem::create_symlink("/nonexistent", dev.path() / "ttyUSB0");
  std::filesystem::create_symlink("/dev/null", dev.path() / "ttyACM2");
  std::filesystem::create_symlink(a.name(), dev.path() / "ttySX");
  std::filesystem::create_symlink(a.name(), dev.path() / "modem");
  SERIALMT port;
  const std::vector<std::string> expected = {(dev.path() / "ttyS1").string(), (dev.path() / "ttyS3").string()};
  EXPECT_EQ(port.FINDALLPORTS(dev.path()), expected);
  EXPECT_FALSE(port.ISOPEN());
  EXPECT_EQ(port.ERRORDESC(), "Open CreateFile");  // that of the last device tried
  EXPECT_TRUE(port.OPEN(expected[0]));             // the scan left the ports free
}

}  // namespace
}  // namespace bx::library
