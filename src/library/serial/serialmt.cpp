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

#include "platform/text/blanks.h"
#include "platform/text/cp1252.h"

namespace bx::library {

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kWriteWaitMs = 1000;
constexpr auto kWatchTick = std::chrono::milliseconds(5);
constexpr std::uint32_t kNoWait = std::numeric_limits<std::uint32_t>::max();

// Queue sizes: negative means the default 1024, anything smaller than 16 becomes 16.
long queue_size(long n) { return n < 0 ? 1024 : std::max(n, 16L); }

bool is_digit(char c) { return c >= '0' && c <= '9'; }

bool member(const std::vector<long>& values, long v) { return std::find(values.begin(), values.end(), v) != values.end(); }

QSerialPort::Parity parity_of(long code) {
  static constexpr std::array<QSerialPort::Parity, 5> kParities = {QSerialPort::NoParity, QSerialPort::OddParity,
                                                                   QSerialPort::EvenParity, QSerialPort::MarkParity,
                                                                   QSerialPort::SpaceParity};
  return kParities.at(static_cast<std::size_t>(code));
}

}  // namespace

QEvent::Type CommNotifyEvent::eventType() {
  static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
  return type;
}

std::optional<std::string> serial_device_name(std::string_view name) {
  const std::string trimmed = platform::all_trim(name);
  const std::string upper = platform::cp1252_upper(trimmed).substr(0, 6);
  if (upper.starts_with("COM")) {
    const std::string digits = upper.substr(3);
    if (digits.empty() || !std::all_of(digits.begin(), digits.end(), is_digit))
      return std::nullopt;
    const int n = std::stoi(digits);
    if (n < 1 || n > 256) return std::nullopt;
    return "/dev/ttyS" + std::to_string(n - 1);
  }
  if (trimmed.empty()) return std::nullopt;
  if (trimmed.starts_with('/')) return trimmed;
  if (trimmed.find('/') == std::string::npos && trimmed != "." && trimmed != "..") return "/dev/" + trimmed;
  return std::nullopt;
}

unsigned COMMWATCHPROC(CommEventBlock* block) {
  int queued = 0;
  int outgoing = 0;
  std::uint32_t taken = block->taken.load();
  // A port that cannot be watched ends the thread at once.
  bool watching = ::ioctl(block->port, FIONREAD, &queued) == 0 && ::ioctl(block->port, TIOCOUTQ, &outgoing) == 0;
  block->watching.store(1);  // from here on every arrival is seen
  while (watching && block->stop.load() == 0) {
    // With the input queue empty the thread waits for input; the port's owner may read it away
    // before the queue is looked at, so the wake itself counts as arrival.
    bool arrived = false;
    if (queued == 0) {
      pollfd p{block->port, POLLIN, 0};
      const int r = ::poll(&p, 1, static_cast<int>(kWatchTick.count()));
      if (r < 0 && errno != EINTR) break;
      if ((p.revents & (POLLERR | POLLNVAL)) != 0) break;  // the port failed
      arrived = r > 0 && (p.revents & POLLIN) != 0;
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
    if (now_queued > queued || (arrived && now_queued == 0) || now_taken != taken) events |= EV_RXCHAR;
    taken = now_taken;
    if (outgoing > 0 && now_outgoing == 0) events |= EV_TXEMPTY;
    queued = now_queued;
    outgoing = now_outgoing;
    if (block->stop.load() != 0) break;
    events &= block->mask;
    const unsigned wparam = (events & EV_RXCHAR) != 0 ? 1 : (events & EV_TXEMPTY) != 0 ? 4 : 0;
    if (wparam != 0 && block->window != nullptr)
      QCoreApplication::postEvent(block->window, new CommNotifyEvent(wparam));  // Qt takes the event
  }
  block->ended.store(1);
  return 0;
}

SERIALMT::SERIALMT(QObject* window)
    : pEventBlock_(std::make_unique<CommEventBlock>()), pPort_(std::make_unique<QSerialPort>()), pWindow_(window) {
  // The port reads on the GUI thread too, and may take input away before the event thread sees
  // it queued: every such read counts as an arrival for the thread.
  QObject::connect(pPort_.get(), &QSerialPort::readyRead, [block = pEventBlock_.get()] { block->taken.fetch_add(1); });
}

SERIALMT::~SERIALMT() { CLOSE(); }

bool SERIALMT::fail(std::uint16_t code, std::string desc) {
  nErrorCode_ = code;
  cErrorDesc_ = std::move(desc);
  return false;
}

int SERIALMT::GETERROR(std::string& cDesc) {
  cDesc = cErrorDesc_;
  const int code = nErrorCode_;
  clear_error();
  return code;
}

std::optional<int> SERIALMT::refused_setting(long baud, long bits, long parity, long stop) const {
  if (!member(aBaudRates_, baud)) return 0;
  if (!member(aByteSizes_, bits)) return 1;
  if (!member(aParities_, parity)) return 2;
  if (!member(aStopBits_, stop)) return 3;
  return std::nullopt;
}

bool SERIALMT::apply_protocol(long baud, long bits, long parity, long stop) {
  return pPort_->setBaudRate(static_cast<qint32>(baud)) &&
         pPort_->setDataBits(bits == 7 ? QSerialPort::Data7 : QSerialPort::Data8) &&
         pPort_->setParity(parity_of(parity)) &&
         pPort_->setStopBits(stop == 2 ? QSerialPort::TwoStop : QSerialPort::OneStop);
}

bool SERIALMT::OPEN(std::string_view cPort, long nBaud, long nByteSize, long nParity, long nStopBits,
                    std::uint32_t nReadInterval, std::uint32_t nReadMultiplier, std::uint32_t nReadConstant,
                    std::uint32_t nWriteMultiplier, std::uint32_t nWriteConstant, long nInQueue, long nOutQueue) {
  static const std::array<const char*, 4> kRefused = {"Open Baudrate", "Open ByteSize", "Open Parity", "Open StopBits"};
  clear_error();
  const auto device = serial_device_name(cPort);
  if (!device) return fail(2, "Open Port");
  if (const auto refused = refused_setting(nBaud, nByteSize, nParity, nStopBits))
    return fail(2, kRefused[static_cast<std::size_t>(*refused)]);
  timeouts_ = {nReadInterval, nReadMultiplier, nReadConstant, nWriteMultiplier, nWriteConstant};
  const long in_queue = queue_size(nInQueue);
  static_cast<void>(nOutQueue);  // the port's output queue grows as needed
  // A port that is still open is closed first, so that no handle is ever left behind.
  CLOSE();
  pPort_->setPortName(QString::fromStdString(*device));
  if (!pPort_->open(QIODevice::ReadWrite)) return fail(2, "Open CreateFile");
  lOpen_ = true;
  pPort_->setReadBufferSize(in_queue);
  const char* failed = nullptr;
  if (!pPort_->clear(QSerialPort::AllDirections))
    failed = "Open PurgeComm";
  else if (!apply_protocol(nBaud, nByteSize, nParity, nStopBits))
    failed = "Open SetCommState";
  if (failed != nullptr) {
    // The port opened but cannot be used: it is released again at once.
    pPort_->close();
    lOpen_ = false;
    return fail(2, failed);
  }
  return true;
}

bool SERIALMT::READ(std::string& cBuffer, long nCount) {
  clear_error();
  if (nCount < 0) return fail(3, "Read MemAlloc");
  if (!lOpen_) return fail(3, "Read ReadFile");
  if (nCount == 0) return true;
  const auto count = static_cast<std::size_t>(nCount);
  const Timeouts& t = timeouts_;
  const bool immediate = t.read_interval == kNoWait && t.read_multiplier == 0 && t.read_constant == 0;
  const bool total_limit = t.read_multiplier != 0 || t.read_constant != 0;
  const auto total = std::chrono::milliseconds(static_cast<std::uint64_t>(t.read_multiplier) * count + t.read_constant);
  const auto start = Clock::now();
  std::string got;
  for (;;) {
    const auto take = std::min<qint64>(pPort_->bytesAvailable(), static_cast<qint64>(count - got.size()));
    if (take > 0) got += pPort_->read(take).toStdString();
    if (got.size() == count || immediate) break;
    int wait = -1;  // without time-outs a read waits for its bytes
    if (total_limit) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(total - (Clock::now() - start)).count();
      if (left <= 0) break;
      wait = static_cast<int>(std::min<long long>(left, std::numeric_limits<int>::max()));
    }
    if (t.read_interval != 0 && t.read_interval != kNoWait && !got.empty()) {
      const int interval = static_cast<int>(std::min<std::uint32_t>(t.read_interval, std::numeric_limits<int>::max()));
      wait = wait < 0 ? interval : std::min(wait, interval);
    }
    if (!pPort_->waitForReadyRead(wait)) {
      if (pPort_->error() != QSerialPort::NoError && pPort_->error() != QSerialPort::TimeoutError) {
        pPort_->clearError();
        return fail(3, "Read GetOverlappedResult");
      }
      pPort_->clearError();
      break;
    }
  }
  if (got.empty()) return true;
  cBuffer = std::move(got);
  if (cBuffer.size() < count) return fail(3, "Read Mem2String");
  return true;
}

bool SERIALMT::WRITE(std::string_view cText) {
  lWriting_ = true;
  clear_error();
  bool ok = true;
  if (!lOpen_ || pPort_->write(cText.data(), static_cast<qint64>(cText.size())) < 0) {
    ok = fail(4, "Write WriteFile");
  } else {
    const auto deadline = Clock::now() + std::chrono::milliseconds(kWriteWaitMs);
    while (pPort_->bytesToWrite() > 0) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
      if (left <= 0) break;
      pPort_->waitForBytesWritten(static_cast<int>(left));
    }
    pPort_->clearError();
    if (pPort_->bytesToWrite() > 0) {
      // Not written in time: the rest is discarded rather than sent at some later moment.
      pPort_->clear(QSerialPort::Output);
      ok = fail(4, "Write incomplete");
    }
  }
  lWriting_ = false;
  return ok;
}

bool SERIALMT::FLUSH() {
  if (!lOpen_ || !pPort_->clear(QSerialPort::AllDirections)) return fail(5, "PurgeComm");
  return true;
}

long SERIALMT::PENDING() const {
  if (!lOpen_) return 0;
  int queued = 0;
  if (::ioctl(pPort_->handle(), FIONREAD, &queued) != 0) queued = 0;
  return static_cast<long>(pPort_->bytesAvailable()) + queued;
}

bool SERIALMT::CLOSE() {
  if (!lOpen_) return true;
  if (lEvents_) DISABLEEVENTS();
  if (!pPort_->clear(QSerialPort::AllDirections)) return fail(6, "PurgeComm");
  pPort_->close();
  lOpen_ = false;
  return true;
}

bool SERIALMT::SETTIMEOUT(std::uint32_t nReadInterval, std::uint32_t nReadMultiplier, std::uint32_t nReadConstant,
                          std::uint32_t nWriteMultiplier, std::uint32_t nWriteConstant) {
  clear_error();
  if (!lOpen_) return fail(10, "SetTimeOut Port not open");
  timeouts_ = {nReadInterval, nReadMultiplier, nReadConstant, nWriteMultiplier, nWriteConstant};
  return true;
}

bool SERIALMT::SETPROTOKOL(long nBaud, long nByteSize, long nParity, long nStopBits) {
  static const std::array<const char*, 4> kRefused = {"SetProtokol Baudrate", "SetProtokol ByteSize",
                                                      "SetProtokol Parity", "SetProtokol StopBits"};
  clear_error();
  if (const auto refused = refused_setting(nBaud, nByteSize, nParity, nStopBits))
    return fail(9, kRefused[static_cast<std::size_t>(*refused)]);
  if (!lOpen_) return fail(9, "SetProtokol Port not open");
  if (!apply_protocol(nBaud, nByteSize, nParity, nStopBits)) return fail(9, "SetProtokol SetCommState");
  return true;
}

bool SERIALMT::SETBUFFERSIZE(long nInQueue, long nOutQueue) {
  clear_error();
  static_cast<void>(nOutQueue);  // the port's output queue grows as needed
  if (!lOpen_) return fail(11, "setBufferSize Port not open");
  pPort_->setReadBufferSize(queue_size(nInQueue));
  return true;
}

bool SERIALMT::ENABLEEVENTS(std::uint32_t nMask) {
  if (lEvents_) return false;
  CommEventBlock& block = *pEventBlock_;
  block.port = lOpen_ ? pPort_->handle() : -1;
  block.window = pWindow_;
  block.mask = nMask;
  block.stop.store(0);
  block.watching.store(0);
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
  lEvents_ = true;
  return lEvents_;
}

bool SERIALMT::DISABLEEVENTS() {
  if (!lEvents_) return true;
  pEventBlock_->stop.store(1);
  thread_.join();
  lEvents_ = false;
  return true;
}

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
      if (!digits.empty() && digits.size() < 6 && std::all_of(digits.begin(), digits.end(), is_digit))
        candidates.push_back({static_cast<int>(family), std::stol(digits), entry.path().string()});
    }
  }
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
