#pragma once
// A launcher for tests: records every program start and answers the output queries and program
// look-ups as the test says; nothing is started.

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/qt/ui/launcher.h"
#include "platform/qt/ui/service.h"

namespace bx::test {

class FakeLauncher final : public platform::Launcher {
 public:
  struct Start {
    std::string program;
    std::vector<std::string> args;
    friend bool operator==(const Start&, const Start&) = default;
  };

  bool start(const std::string& program, const std::vector<std::string>& args) override {
    starts.push_back({program, args});
    return start_ok;
  }
  std::optional<std::string> output(const std::string& program, const std::vector<std::string>&) override {
    const auto it = outputs.find(program);
    if (it == outputs.end()) return std::nullopt;
    return it->second;
  }
  std::string find_program(const std::string& name) override {
    const auto it = programs.find(name);
    return it == programs.end() ? std::string() : it->second;
  }

  // The arguments of the starts of one program.
  std::vector<std::vector<std::string>> args_of(const std::string& program) const {
    std::vector<std::vector<std::string>> out;
    for (const Start& s : starts)
      if (s.program == program) out.push_back(s.args);
    return out;
  }

  std::vector<Start> starts;
  bool start_ok = true;
  std::map<std::string, std::string> outputs;   // program -> its standard output
  std::map<std::string, std::string> programs;  // name -> full path

 private:
  platform::ScopedService<platform::Launcher> scope_{*this};
};

}  // namespace bx::test
