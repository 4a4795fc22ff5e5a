#include "lists/install.h"

#include <functional>
#include <memory>
#include <string>

#include "lists/windows/list_windows.h"
#include "shell/frame/working_window.h"
#include "shell/main/winshell.h"

namespace bx::lists {

namespace {

template <class Window>
shell::WorkingWindow* make(shell::FrameHost& host) {
  return new Window(host);
}

}  // namespace

// Each window opens once per kind from its menu command, and again at start when it was open.
void install(shell::WINSHELL& shell) {
  auto host = std::make_shared<shell::ShellFrameHost>(shell);
  const auto opener = [&shell, host](const ListMember& member, const std::string& command,
                                     shell::WorkingWindow* (*create)(shell::FrameHost&)) {
    const std::string kind = member.frame.kind;
    const std::function<void()> open = [kind, host, create] {
      shell::open_working_window(kind, [&] { return create(*host); });
    };
    shell.set_opener(kind, open);
    shell.set_command(command, open);
  };
  opener(tk25listeland(), "OEFTK25LISTELAND", make<DTATK25LISTELAND>);
  opener(tk25listeregbez(), "OEFTK25LISTEREGBEZ", make<DTATK25LISTEREGBEZ>);
  opener(tk25listekreis(), "OEFTK25LISTEKREIS", make<DTATK25LISTEKREIS>);
  opener(ortslisteland(), "OEFORTSLISTELAND", make<DTAORTSLISTELAND>);
  opener(ortslisteregbez(), "OEFORTSLISTEREGBEZ", make<DTAORTSLISTEREGBEZ>);
  opener(ortslistekreis(), "OEFORTSLISTEKREIS", make<DTAORTSLISTEKREIS>);
}

}  // namespace bx::lists
