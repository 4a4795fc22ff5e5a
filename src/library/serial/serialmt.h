#pragma once
// One serial port: opened by its Linux device name (or COM1..COM256 for /dev/ttyS0..255) with
// baud rate, data bits, parity, stop bits and time-outs; read and write with those time-outs;
// the last error as a code and a text; a scan of the ports that open; and an event thread that
// tells a window when characters arrived or the output ran empty.

#include <QEvent>
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

class QObject;
class QSerialPort;

namespace bx::library {

// Event bits of the watch mask.
inline constexpr std::uint32_t EV_RXCHAR = 0x0001;   // a character was received
inline constexpr std::uint32_t EV_TXEMPTY = 0x0004;  // the output queue ran empty

// The notification the event thread posts to its window: WPARAM 1 characters arrived, 4 the
// output ran empty.
class CommNotifyEvent final : public QEvent {
 public:
  static QEvent::Type eventType();
  explicit CommNotifyEvent(unsigned wparam) : QEvent(eventType()), wparam_(wparam) {}
  unsigned WPARAM() const { return wparam_; }

 private:
  unsigned wparam_;
};

// All that the event thread shares with its port object. The port, window and mask do not change
// while the thread runs; the two flags are read afresh on every test.
struct CommEventBlock {
  int port = -1;  // file descriptor of the open port
  QObject* window = nullptr;  // not owned: the window told of events, which outlives the port
  std::uint32_t mask = 0;
  std::atomic<std::uint32_t> stop{0};
  std::atomic<std::uint32_t> taken{0};     // reads of the port's owner that found input
  std::atomic<std::uint32_t> watching{0};  // the thread has taken its first look at the port
  std::atomic<std::uint32_t> ended{1};
};

// The event thread: watches the port until the stop flag is set or the port fails, posting one
// CommNotifyEvent per wake (a received character before an empty output queue). A port that
// cannot be watched ends the thread at once, after the GUI thread has been asked to show the box
// "SetCommMask failed!".
unsigned COMMWATCHPROC(CommEventBlock* block);

class SERIALMT {
 public:
  // INIT: no port is opened. Notifications go to window, which must outlive the event thread.
  explicit SERIALMT(QObject* window = nullptr);
  // Runs DESTROY.
  ~SERIALMT();
  SERIALMT(const SERIALMT&) = delete;
  SERIALMT& operator=(const SERIALMT&) = delete;

  bool CLOSE();
  bool DISABLEEVENTS();
  bool ENABLEEVENTS(std::uint32_t nMask);
  bool FLUSH();
  // Hands out code and text of the last error and clears both.
  int GETERROR(std::string& cDesc);
  bool ISOPEN() const { return _LOPEN; }
  // Time-outs in milliseconds: read interval, read total multiplier and constant, write total
  // multiplier and constant. A failure after the device was opened closes it again.
  bool OPEN(std::string_view cPort = "COM1", long nBaud = 9600, long nByteSize = 8, long nParity = 0,
            long nStopBits = 0, std::uint32_t nReadInterval = 0, std::uint32_t nReadMultiplier = 5,
            std::uint32_t nReadConstant = 100, std::uint32_t nWriteMultiplier = 5,
            std::uint32_t nWriteConstant = 100, long nInQueue = 1024, long nOutQueue = 1024);
  // Reads up to nCount bytes within the read time-outs. All of them: TRUE. Some: FALSE, the
  // buffer holds them. None: TRUE, the buffer unchanged.
  bool READ(std::string& cBuffer, long nCount = 1);
  // Writes all bytes within 1000 ms; what is not written by then is discarded.
  bool WRITE(std::string_view cText);
  std::string ERRORCODE() const { return std::to_string(_NERRORCODE); }
  const std::string& ERRORDESC() const { return _CERRORDESC; }
  long PENDING() const;
  bool SETTIMEOUT(std::uint32_t nReadInterval = 0, std::uint32_t nReadMultiplier = 100,
                  std::uint32_t nReadConstant = 1000, std::uint32_t nWriteMultiplier = 0,
                  std::uint32_t nWriteConstant = 1000);
  bool SETPROTOKOL(long nBaud = 9600, long nByteSize = 8, long nParity = 0, long nStopBits = 0);
  bool SETBUFFERSIZE(long nInQueue = 1024, long nOutQueue = 1024);
  bool ISWRITING() const { return _LWRITING; }
  // The ttyS, ttyUSB and ttyACM devices of the folder that open, in that order and by number.
  std::vector<std::string> FINDALLPORTS(const std::filesystem::path& devices = "/dev");
  // Stops the event thread, closes the port, frees the event block and empties the lists of
  // accepted line settings, so that the object opens no port and starts no thread any more.
  SERIALMT& DESTROY();
  // The finaliser: DESTROY. Safe to call again; the destructor runs it when it was not called.
  SERIALMT& AXIT() { return DESTROY(); }

 private:
  struct Timeouts {
    std::uint32_t read_interval = 0, read_multiplier = 0, read_constant = 0, write_multiplier = 0,
                  write_constant = 0;
  };
  bool fail(std::uint16_t code, std::string desc);
  void clear_error() {
    _NERRORCODE = 0;
    _CERRORDESC.clear();
  }
  // The first of the four line settings that is not accepted, as its index 0..3.
  std::optional<int> refused_setting(long baud, long bits, long parity, long stop) const;
  bool apply_protocol(long baud, long bits, long parity, long stop);

  std::unique_ptr<CommEventBlock> _PEVENTBLOCK;
  std::unique_ptr<QSerialPort> _PPORT;
  Timeouts _PTIMEOUTS;
  QObject* _PWINDOW;  // not owned: the window told of events, which outlives the port
  std::thread thread_;
  bool _LEVENTS = false;
  bool _LOPEN = false;
  bool _LWRITING = false;
  std::uint16_t _NERRORCODE = 0;
  std::string _CERRORDESC;
  std::vector<long> _ABAUDRATES{19200, 9600, 4800, 2400, 1200, 300};
  std::vector<long> _ABYTESIZES{8, 7};
  std::vector<long> _APARITIES{0, 1, 2, 3, 4};
  std::vector<long> _ASTOPBITS{0, 2};
};

// The device a port name stands for: "COMn" (n 1..256, any case, blanks around) is /dev/ttyS<n-1>;
// an absolute path stays; a bare device name gets /dev/ in front. Nothing for anything else.
std::optional<std::string> serial_device_name(std::string_view name);

}  // namespace bx::library
