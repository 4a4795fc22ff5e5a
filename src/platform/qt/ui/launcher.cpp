/*
 * Runs other programs through QProcess, either detached or waited for with their output collected.
 * Strings are converted to Qt's form on the way in and back on the way out.
 */
#include "platform/qt/ui/launcher.h"

#include <QProcess>
#include <QStandardPaths>
#include <QStringList>

#include "platform/qt/qtext.h"
#include "platform/qt/ui/service.h"

namespace bx::platform {

namespace {

constexpr int kOutputTimeoutMs = 5000;

QStringList arguments(const std::vector<std::string>& args) {
  QStringList list;
  for (const std::string& a : args) list << to_qstring(a);
  return list;
}

class QtLauncher final : public Launcher {
 public:
  bool start(const std::string& program, const std::vector<std::string>& args) override {
    // Detached, so the started program can outlive this one.
    return QProcess::startDetached(to_qstring(program), arguments(args));
  }

  std::optional<std::string> output(const std::string& program, const std::vector<std::string>& args) override {
    QProcess process;
    process.start(to_qstring(program), arguments(args));
    if (!process.waitForStarted(kOutputTimeoutMs)) return std::nullopt;
    // Starting and finishing each have their own 5000 ms, so a call can block for about ten
    // seconds before the kill.
    if (!process.waitForFinished(kOutputTimeoutMs)) {
      process.kill();
      process.waitForFinished();
      return std::nullopt;
    }
    // A crash or non-zero exit code discards whatever was written.
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) return std::nullopt;
    return from_qstring(QString::fromLocal8Bit(process.readAllStandardOutput()));
  }

  std::string find_program(const std::string& name) override {
    return from_qstring(QStandardPaths::findExecutable(to_qstring(name)));
  }
};

}  // namespace

Launcher& Launcher::real() {
  static QtLauncher launcher;
  return launcher;
}

// True means only that xdg-open started, not that the target was opened.
bool desktop_open(const std::string& target) { return ui<Launcher>().start("xdg-open", {target}); }

}  // namespace bx::platform
