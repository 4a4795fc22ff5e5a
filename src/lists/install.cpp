#include "lists/install.h"

#include <memory>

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
  const auto window = [&shell, host](const ListMember& member, shell::WorkingWindow* (*create)(shell::FrameHost&)) {
    shell.install_window(member.frame.kind, [host, create] { return std::unique_ptr<shell::ChildWindow>(create(*host)); });
  };
  window(tk25listeland(), make<DTATK25LISTELAND>);
  window(tk25listeregbez(), make<DTATK25LISTEREGBEZ>);
  window(tk25listekreis(), make<DTATK25LISTEKREIS>);
  window(ortslisteland(), make<DTAORTSLISTELAND>);
  window(ortslisteregbez(), make<DTAORTSLISTEREGBEZ>);
  window(ortslistekreis(), make<DTAORTSLISTEKREIS>);
}

}  // namespace bx::lists
