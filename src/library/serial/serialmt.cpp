/*
 * Drives one serial port through QSerialPort and watches it from a second thread. OPEN checks name
 * and line settings, then opens, purges and configures the device; READ and WRITE block the caller
 * within their time limits, and failures go through fail, to be collected with GETERROR.
 * ENABLEEVENTS starts COMMWATCHPROC on the raw file descriptor, and the thread posts a
 * CommNotifyEvent to the window. Port object and thread share only the CommEventBlock, so the
 * thread has to be joined before the descriptor is closed or the block freed; CLOSE and DESTROY
 * keep that order.
 */
#include "library/serial/serialmt.h"

#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>

#include <QCoreApplication>
#include <QSerialPort>
#include <algorithm>
#include <cerrno>
#include <array>
#include <chrono>
#include <limits>
#include <system_error>

#include "library/msgbox/msg_strings.h"
#include "library/msgbox/textboxmb.h"
#include "platform/text/blanks.h"
#include "platform/text/cp1252.h"

namespace bx::library {

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kWriteWaitMs = 1000;
// Bounds each wait of the event thread, and so also how long DISABLEEVENTS waits for it to see the
// stop flag.
constexpr auto kWatchTick = std::chrono::milliseconds(5);
// As a read interval, with multiplier and constant both 0, this makes READ return at once with
// what is there.
constexpr std::uint32_t kNoWait = std::numeric_limits<std::uint32_t>::max();

// Queue sizes: negative means the default 1024, anything smaller than 16 becomes 16.
long queue_size(long n) { return n < 0 ? 1024 : std::max(n, 16L); }

// Compares plain characters because std::isdigit is undefined for negative char values, which
// CP1252 letters can have.
bool is_digit(char c) { return c >= '0' && c <= '9'; }

bool member(const std::vector<long>& values, long v) { return std::find(values.begin(), values.end(), v) != values.end(); }

// Told from the event thread, shown on the GUI thread: a box without owner with an OK button.
void report_unwatched_port() {
  QCoreApplication* app = QCoreApplication::instance();
  if (app == nullptr) return;
  // Queued rather than blocking: the GUI thread may be joining the event thread in DISABLEEVENTS,
  // and each would then wait for the other.
  QMetaObject::invokeMethod(app, [] {
    TextBoxArgs args;
    args.caption = "CommWatchProc Error";
    args.text = "SetCommMask failed!";
    args.buttons[0] = static_cast<int>(IDOK);
    TEXTBOXMB box(nullptr, std::move(args));
    box.SHOW();
  }, Qt::QueuedConnection);
}

// The code is used as an index, so it must be 0 to 4; at() throws otherwise. Callers pass it
// through refused_setting first.
QSerialPort::Parity parity_of(long code) {
  static constexpr std::array<QSerialPort::Parity, 5> kParities = {QSerialPort::NoParity, QSerialPort::OddParity,
                                                                   QSerialPort::EvenParity, QSerialPort::MarkParity,
                                                                   QSerialPort::SpaceParity};
  return kParities.at(static_cast<std::size_t>(code));
}

}  // namespace

QEvent::Type CommNotifyEvent::eventType() {
  // Registered once and kept, since each registration yields a new number; the static's
  // initialisation is thread-safe, and events are created on the event thread.
  static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
  return type;
}

// For example " com12 " becomes "COM12", its digits give 12, and the result is "/dev/ttyS11".
// Whatever starts with COM is decided in that branch: "COMX" yields nothing instead of
// "/dev/COMX".
std::optional<std::string> serial_device_name(std::string_view name) {
  const std::string trimmed = platform::all_trim(name);
  const std::string upper = platform::cp1252_upper(trimmed).substr(0, 6);
  if (upper.starts_with("COM")) {
    const std::string digits = upper.substr(3);
    if (digits.empty() || !std::all_of(digits.begin(), digits.end(), is_digit))
      return std::nullopt;
    // At most three digits remain after the cut to six characters, so stoi cannot overflow.
    const int n = std::stoi(digits);
    if (n < 1 || n > 256) return std::nullopt;
    return "/dev/ttyS" + std::to_string(n - 1);
  }
  if (trimmed.empty()) return std::nullopt;
  if (trimmed.starts_with('/')) return trimmed;
  // A relative name containing a slash is refused, as are the two directory names.
  if (trimmed.find('/') == std::string::npos && trimmed != "." && trimmed != "..") return "/dev/" + trimmed;
  return std::nullopt;
}

unsigned COMMWATCHPROC(CommEventBlock* block) {
  int queued = 0;
  int outgoing = 0;
  // The baseline for the owner's reads; a later difference means that input came and was taken
  // between two looks.
  std::uint32_t taken = block->taken.load();
  // A port that cannot be watched ends the thread at once.
  bool watching = ::ioctl(block->port, FIONREAD, &queued) == 0 && ::ioctl(block->port, TIOCOUTQ, &outgoing) == 0;
  block->watching.store(1);  // from here on every arrival is seen
  if (!watching) report_unwatched_port();
  while (watching && block->stop.load() == 0) {
    // With the input queue empty the thread waits for input; the port's owner may read it away
    // before the queue is looked at, so the wake itself counts as arrival.
    bool arrived = false;
    // poll would return at once while input is still queued, so it is used only on an empty queue;
    // otherwise the thread sleeps one tick.
    if (queued == 0) {
      pollfd p{block->port, POLLIN, 0};
      const int r = ::poll(&p, 1, static_cast<int>(kWatchTick.count()));
      // An interrupted poll leaves revents at 0 and simply counts as a tick without input.
      if (r < 0 && errno != EINTR) break;
      if ((p.revents & (POLLERR | POLLNVAL)) != 0) break;  // the port failed
      arrived = r > 0 && (p.revents & POLLIN) != 0;
      // A hung-up descriptor makes poll return immediately; the sleep keeps the loop from
      // spinning.
      if ((p.revents & POLLHUP) != 0) std::this_thread::sleep_for(kWatchTick);
    } else {
      std::this_thread::sleep_for(kWatchTick);
    }
    int now_queued = 0;
    int now_outgoing = 0;
    if (::ioctl(block->port, FIONREAD, &now_queued) != 0 || ::ioctl(block->port, TIOCOUTQ, &now_outgoing) != 0)
      break;
    const std::uint32_t now_taken = block->taken.load();
    std::uint32_t events = 0;
    // Three signs of input: the queue grew, poll woke for bytes that are already gone, or the
    // owner has read since the last pass.
    if (now_queued > queued || (arrived && now_queued == 0) || now_taken != taken) events |= EV_RXCHAR;
    taken = now_taken;
    // Only the change from a filled to an empty output queue counts, so an idle port does not
    // report it on every pass.
    if (outgoing > 0 && now_outgoing == 0) events |= EV_TXEMPTY;
    queued = now_queued;
    outgoing = now_outgoing;
    if (block->stop.load() != 0) break;
    events &= block->mask;
    // One notification per pass, with input first: if both bits survive the mask the window gets 1
    // and no 4; with a mask of 4 alone it gets 4.
    const unsigned wparam = (events & EV_RXCHAR) != 0 ? 1 : (events & EV_TXEMPTY) != 0 ? 4 : 0;
    if (wparam != 0 && block->window != nullptr)
      QCoreApplication::postEvent(block->window, new CommNotifyEvent(wparam));  // Qt takes the event
  }
  block->ended.store(1);
  return 0;
}

SERIALMT::SERIALMT(QObject* window)
    : _PEVENTBLOCK(std::make_unique<CommEventBlock>()), _PPORT(std::make_unique<QSerialPort>()), _PWINDOW(window) {
  // The port reads on the GUI thread too, and may take input away before the event thread sees
  // it queued: every such read counts as an arrival for the thread.
  QObject::connect(_PPORT.get(), &QSerialPort::readyRead, [block = _PEVENTBLOCK.get()] { block->taken.fetch_add(1); });
}

SERIALMT::~SERIALMT() { DESTROY(); }

// Runs again without effect on the block, because the flags are then false and reset() accepts an
// empty pointer. With the lists empty, a later OPEN with a valid name stops at "Open Baudrate".
SERIALMT& SERIALMT::DESTROY() {
  // The thread also stops when no port is open (it may run on a closed port): it must not
  // outlive the block it reads.
  if (_LEVENTS) DISABLEEVENTS();
  if (_LOPEN) CLOSE();
  // No thread reads the block any more, and the port no longer counts its reads in it.
  QObject::disconnect(_PPORT.get(), &QSerialPort::readyRead, nullptr, nullptr);
  _PEVENTBLOCK.reset();
  _ABAUDRATES.clear();
  _ABYTESIZES.clear();
  _APARITIES.clear();
  _ASTOPBITS.clear();
  return *this;
}

// Returns false so that a caller can record the error and leave in one statement. The code tells
// the operation: 2 OPEN, 3 READ, 4 WRITE, 5 FLUSH, 6 CLOSE, 8 ENABLEEVENTS, 9 SETPROTOKOL, 10
// SETTIMEOUT, 11 SETBUFFERSIZE.
bool SERIALMT::fail(std::uint16_t code, std::string desc) {
  _NERRORCODE = code;
  _CERRORDESC = std::move(desc);
  return false;
}

int SERIALMT::GETERROR(std::string& cDesc) {
  cDesc = _CERRORDESC;
  const int code = _NERRORCODE;
  clear_error();
  return code;
}

// The index must match the order of the kRefused texts in OPEN and SETPROTOKOL: 9600 baud with 6
// bits gives 1, hence "Open ByteSize".
std::optional<int> SERIALMT::refused_setting(long baud, long bits, long parity, long stop) const {
  if (!member(_ABAUDRATES, baud)) return 0;
  if (!member(_ABYTESIZES, bits)) return 1;
  if (!member(_APARITIES, parity)) return 2;
  if (!member(_ASTOPBITS, stop)) return 3;
  return std::nullopt;
}

// Stops at the first setting the port refuses. The values must have passed refused_setting, since
// any bits but 7 mean 8 and any stop code but 2 means one stop bit.
bool SERIALMT::apply_protocol(long baud, long bits, long parity, long stop) {
  return _PPORT->setBaudRate(static_cast<qint32>(baud)) &&
         _PPORT->setDataBits(bits == 7 ? QSerialPort::Data7 : QSerialPort::Data8) &&
         _PPORT->setParity(parity_of(parity)) &&
         _PPORT->setStopBits(stop == 2 ? QSerialPort::TwoStop : QSerialPort::OneStop);
}

bool SERIALMT::OPEN(std::string_view cPort, long nBaud, long nByteSize, long nParity, long nStopBits,
                    std::uint32_t nReadInterval, std::uint32_t nReadMultiplier, std::uint32_t nReadConstant,
                    std::uint32_t nWriteMultiplier, std::uint32_t nWriteConstant, long nInQueue, long nOutQueue) {
  static const std::array<const char*, 4> kRefused = {"Open Baudrate", "Open ByteSize", "Open Parity", "Open StopBits"};
  clear_error();
  const auto device = serial_device_name(cPort);
  if (!device) return fail(2, "Open Port");
  // Name and settings are checked before CLOSE, so a call with bad arguments leaves a port that is
  // already open alone.
  if (const auto refused = refused_setting(nBaud, nByteSize, nParity, nStopBits))
    return fail(2, kRefused[static_cast<std::size_t>(*refused)]);
  _PTIMEOUTS = {nReadInterval, nReadMultiplier, nReadConstant, nWriteMultiplier, nWriteConstant};
  const long in_queue = queue_size(nInQueue);
  static_cast<void>(nOutQueue);  // the port's output queue grows as needed
  // A port that is still open is closed first, so that no handle is ever left behind.
  CLOSE();
  _PPORT->setPortName(QString::fromStdString(*device));
  if (!_PPORT->open(QIODevice::ReadWrite)) return fail(2, "Open CreateFile");
  _LOPEN = true;
  // queue_size gives at least 16, which matters because Qt takes a read buffer size of 0 as
  // unlimited.
  _PPORT->setReadBufferSize(in_queue);
  const char* failed = nullptr;
  if (!_PPORT->clear(QSerialPort::AllDirections))
    failed = "Open PurgeComm";
  else if (!apply_protocol(nBaud, nByteSize, nParity, nStopBits))
    failed = "Open SetCommState";
  if (failed != nullptr) {
    // The port opened but cannot be used: it is released again at once.
    _PPORT->close();
    _LOPEN = false;
    return fail(2, failed);
  }
  return true;
}

// Collects bytes in a local string until the count is reached or a time limit ends the wait;
// cBuffer is assigned only at the end, so a port error leaves it unchanged.
bool SERIALMT::READ(std::string& cBuffer, long nCount) {
  clear_error();
  if (nCount < 0) return fail(3, "Read MemAlloc");
  if (!_LOPEN) return fail(3, "Read ReadFile");
  if (nCount == 0) return true;
  const auto count = static_cast<std::size_t>(nCount);
  const Timeouts& t = _PTIMEOUTS;
  const bool immediate = t.read_interval == kNoWait && t.read_multiplier == 0 && t.read_constant == 0;
  const bool total_limit = t.read_multiplier != 0 || t.read_constant != 0;
  // Widened before multiplying so that the product does not wrap at 32 bits. With multiplier 5 and
  // constant 100, a read of 20 bytes may take 200 ms.
  const auto total = std::chrono::milliseconds(static_cast<std::uint64_t>(t.read_multiplier) * count + t.read_constant);
  const auto start = Clock::now();
  std::string got;
  for (;;) {
    const auto take = std::min<qint64>(_PPORT->bytesAvailable(), static_cast<qint64>(count - got.size()));
    if (take > 0) got += _PPORT->read(take).toStdString();
    if (got.size() == count || immediate) break;
    int wait = -1;  // without time-outs a read waits for its bytes
    if (total_limit) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(total - (Clock::now() - start)).count();
      if (left <= 0) break;
      wait = static_cast<int>(std::min<long long>(left, std::numeric_limits<int>::max()));
    }
    // The interval limits the gap between arrivals, so it applies only once a byte is there. With
    // 50 ms of the total left and an interval of 20, the wait is 20 ms.
    if (t.read_interval != 0 && t.read_interval != kNoWait && !got.empty()) {
      const int interval = static_cast<int>(std::min<std::uint32_t>(t.read_interval, std::numeric_limits<int>::max()));
      wait = wait < 0 ? interval : std::min(wait, interval);
    }
    if (!_PPORT->waitForReadyRead(wait)) {
      // A time-out is a normal end and keeps the bytes gathered so far; any other error fails the
      // read.
      if (_PPORT->error() != QSerialPort::NoError && _PPORT->error() != QSerialPort::TimeoutError) {
        _PPORT->clearError();
        return fail(3, "Read GetOverlappedResult");
      }
      _PPORT->clearError();
      break;
    }
  }
  if (got.empty()) return true;
  cBuffer = std::move(got);
  if (cBuffer.size() < count) return fail(3, "Read Mem2String");
  return true;
}

bool SERIALMT::WRITE(std::string_view cText) {
  _LWRITING = true;
  clear_error();
  bool ok = true;
  if (!_LOPEN || _PPORT->write(cText.data(), static_cast<qint64>(cText.size())) < 0) {
    ok = fail(4, "Write WriteFile");
  } else {
    // One deadline covers all rounds: after 300 ms the next wait gets at most 700 ms. Success is
    // judged by the bytes left, not by what a wait returns.
    const auto deadline = Clock::now() + std::chrono::milliseconds(kWriteWaitMs);
    while (_PPORT->bytesToWrite() > 0) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
      if (left <= 0) break;
      _PPORT->waitForBytesWritten(static_cast<int>(left));
    }
    // A wait that timed out leaves its error in the port object, where a later READ would look at
    // it.
    _PPORT->clearError();
    if (_PPORT->bytesToWrite() > 0) {
      // Not written in time: the rest is discarded rather than sent at some later moment.
      _PPORT->clear(QSerialPort::Output);
      ok = fail(4, "Write incomplete");
    }
  }
  _LWRITING = false;
  return ok;
}

bool SERIALMT::FLUSH() {
  if (!_LOPEN || !_PPORT->clear(QSerialPort::AllDirections)) return fail(5, "PurgeComm");
  return true;
}

// Input lies in two places, in Qt's read buffer and still in the driver: 3 bytes there and 5 here
// make 8. If the driver cannot be asked, its share counts as 0.
long SERIALMT::PENDING() const {
  if (!_LOPEN) return 0;
  int queued = 0;
  if (::ioctl(_PPORT->handle(), FIONREAD, &queued) != 0) queued = 0;
  return static_cast<long>(_PPORT->bytesAvailable()) + queued;
}

bool SERIALMT::CLOSE() {
  if (!_LOPEN) return true;
  // The thread polls the raw descriptor, whose number the system may give to another file once it
  // is closed.
  if (_LEVENTS) DISABLEEVENTS();
  if (!_PPORT->clear(QSerialPort::AllDirections)) return fail(6, "PurgeComm");
  _PPORT->close();
  _LOPEN = false;
  return true;
}

bool SERIALMT::SETTIMEOUT(std::uint32_t nReadInterval, std::uint32_t nReadMultiplier, std::uint32_t nReadConstant,
                          std::uint32_t nWriteMultiplier, std::uint32_t nWriteConstant) {
  clear_error();
  if (!_LOPEN) return fail(10, "SetTimeOut Port not open");
  _PTIMEOUTS = {nReadInterval, nReadMultiplier, nReadConstant, nWriteMultiplier, nWriteConstant};
  return true;
}

bool SERIALMT::SETPROTOKOL(long nBaud, long nByteSize, long nParity, long nStopBits) {
  static const std::array<const char*, 4> kRefused = {"SetProtokol Baudrate", "SetProtokol ByteSize",
                                                      "SetProtokol Parity", "SetProtokol StopBits"};
  clear_error();
  // Checked before the open state, so a bad value is named even on a closed port.
  if (const auto refused = refused_setting(nBaud, nByteSize, nParity, nStopBits))
    return fail(9, kRefused[static_cast<std::size_t>(*refused)]);
  if (!_LOPEN) return fail(9, "SetProtokol Port not open");
  if (!apply_protocol(nBaud, nByteSize, nParity, nStopBits)) return fail(9, "SetProtokol SetCommState");
  return true;
}

bool SERIALMT::SETBUFFERSIZE(long nInQueue, long nOutQueue) {
  clear_error();
  static_cast<void>(nOutQueue);  // the port's output queue grows as needed
  if (!_LOPEN) return fail(11, "setBufferSize Port not open");
  _PPORT->setReadBufferSize(queue_size(nInQueue));
  return true;
}

// A second call while events are on returns false without recording an error; DISABLEEVENTS has to
// come first, also to change the mask.
bool SERIALMT::ENABLEEVENTS(std::uint32_t nMask) {
  if (_LEVENTS) return false;
  // After DESTROY there is no block for a thread to watch with.
  if (!_PEVENTBLOCK) return fail(8, "CreateThread");
  CommEventBlock& block = *_PEVENTBLOCK;
  // On a closed port the thread gets -1, fails its first look and ends, yet events count as
  // enabled until DISABLEEVENTS joins it.
  block.port = _LOPEN ? _PPORT->handle() : -1;
  block.window = _PWINDOW;
  block.mask = nMask;
  block.stop.store(0);
  block.watching.store(0);
  // Must be 0 before the start: the block begins with 1, which would end the wait below before the
  // thread has looked at the port.
  block.ended.store(0);
  try {
    thread_ = std::thread(COMMWATCHPROC, &block);
  } catch (const std::system_error&) {
    block.ended.store(1);
    return fail(8, "CreateThread");
  }
  // Returns once the thread watches the port (or has ended), so nothing that arrives after this
  // call goes unnoticed.
  while (block.watching.load() == 0 && block.ended.load() == 0) std::this_thread::yield();
  _LEVENTS = true;
  return _LEVENTS;
}

bool SERIALMT::DISABLEEVENTS() {
  if (!_LEVENTS) return true;
  _PEVENTBLOCK->stop.store(1);
  // Needed even if the thread has already ended by itself, because destroying or reassigning a
  // joinable std::thread terminates the program.
  thread_.join();
  _LEVENTS = false;
  return true;
}

// Tries each candidate with OPEN's default settings on this object's own port, so a port in use
// here is given up for the scan. A folder that cannot be opened yields an empty list.
std::vector<std::string> SERIALMT::FINDALLPORTS(const std::filesystem::path& devices) {
  static constexpr std::array<std::string_view, 3> kFamilies = {"ttyS", "ttyUSB", "ttyACM"};
  struct Candidate {
    int family;  // index in kFamilies
    long number;
    std::string path;
  };
  std::vector<Candidate> candidates;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(devices, ec)) {
    const std::string name = entry.path().filename().string();
    for (std::size_t family = 0; family < kFamilies.size(); ++family) {
      if (!name.starts_with(kFamilies[family])) continue;
      const std::string digits = name.substr(kFamilies[family].size());
      // Fewer than six digits keep stol in range, and names such as "ttyS" or "ttySAC0" drop out.
      if (!digits.empty() && digits.size() < 6 && std::all_of(digits.begin(), digits.end(), is_digit))
        candidates.push_back({static_cast<int>(family), std::stol(digits), entry.path().string()});
    }
  }
  // Sorted by number rather than by text, so that ttyS10 comes after ttyS9.
  std::sort(candidates.begin(), candidates.end(),
            [](const Candidate& a, const Candidate& b) { return std::tie(a.family, a.number) < std::tie(b.family, b.number); });
  std::vector<std::string> ports;
  for (const Candidate& c : candidates) {
    if (!OPEN(c.path)) continue;
    ports.push_back(c.path);
    CLOSE();
  }
  return ports;
}

}  // namespace bx::library
