// The X server's state as the tests on a real X server ask for it (tests/smoke/x_session.sh), from
// one process that stays connected for the whole session: each question is a line on its input,
// each answer one line on its output. A busy machine starts a process slowly, and the tests' waits
// ask the server thousands of times; asked here, a question costs a round trip to the server
// instead of a process of xprop, xwininfo or xdotool. The answers are those of the tools they
// replace, so the scripts compare them as before:
//   active                 the active window (_NET_ACTIVE_WINDOW) as "0x..." ("0x0" for none), or
//                          nothing where the window manager names none
//   desktops               the number of desktops (_NET_NUMBER_OF_DESKTOPS)
//   pointer                the pointer's place "x y"
//   visible <pattern>      the last shown window whose name matches the extended regular
//                          expression, case ignored, in the order of xdotool search --onlyvisible
//                          --name (the window tree depth first)
//   framed_window <pattern>  the last such window that is framed (see framed)
//   viewable <window>      1 where the window is shown, else 0
//   framed <window>        1 where it is shown, inside a frame (its parent is not the root window)
//                          and the frame's extents are set, else 0
//   client <window>        its client area on the screen "x y w h", y from the upper edge (as
//                          xwininfo's absolute upper-left corner and size); nothing where it is gone
//   frame <window>         its outer geometry, frame included, "x y w h" ("no frame" while the
//                          frame's extents are not set)
//   geometry <window>...   each window's client area and frame extents, for comparing before and
//                          after
//   popup                  the shown window that the window manager does not frame (a child of
//                          the root window with a class) and that is neither a tool tip nor one of
//                          openbox's own: the program's popup menu, the last of them
//   input_time             the latest input time the program has noted (_NET_WM_USER_TIME of the
//                          active window and of the unframed windows, or of the window that their
//                          _NET_WM_USER_TIME_WINDOW names), 0 where none
// A window is given as a number (decimal or 0x...). Errors of windows that went meanwhile are
// taken as their absence. The process ends at the end of its input or when the server goes.
//   blattix-xquery

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <regex.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Errors of requests on windows that are gone are answered as their absence: noted, not fatal.
bool request_failed = false;
int note_error(Display*, XErrorEvent*) {
  request_failed = true;
  return 0;
}

struct XFreeDeleter {
  void operator()(void* data) const {
    if (data != nullptr) XFree(data);
  }
};
template <typename T>
using XPointer = std::unique_ptr<T, XFreeDeleter>;

struct DisplayCloser {
  void operator()(Display* display) const { XCloseDisplay(display); }
};

class Server {
 public:
  explicit Server(Display* display)
      : display_(display),
        root_(XDefaultRootWindow(display)),
        active_(atom("_NET_ACTIVE_WINDOW")),
        desktops_(atom("_NET_NUMBER_OF_DESKTOPS")),
        extents_(atom("_NET_FRAME_EXTENTS")),
        user_time_(atom("_NET_WM_USER_TIME")),
        user_time_window_(atom("_NET_WM_USER_TIME_WINDOW")),
        window_type_(atom("_NET_WM_WINDOW_TYPE")),
        tooltip_(atom("_NET_WM_WINDOW_TYPE_TOOLTIP")) {}

  std::string answer(const std::string& line) {
    std::istringstream words(line);
    std::string command;
    words >> command;
    std::string rest;
    std::getline(words >> std::ws, rest);
    if (command == "active") return active();
    if (command == "desktops") return numbers(root_, desktops_);
    if (command == "pointer") return pointer();
    if (command == "visible") return last(shown_named(rest));
    if (command == "framed_window") return framed_window(rest);
    if (command == "viewable") return viewable(window_of(rest)) ? "1" : "0";
    if (command == "framed") return framed(window_of(rest)) ? "1" : "0";
    if (command == "client") return client(window_of(rest));
    if (command == "frame") return frame(window_of(rest));
    if (command == "geometry") return geometry(rest);
    if (command == "popup") return popup();
    if (command == "input_time") return std::to_string(input_time());
    return "unknown question: " + command;
  }

 private:
  Atom atom(const char* name) { return XInternAtom(display_, name, False); }

  static Window window_of(const std::string& text) { return std::strtoul(text.c_str(), nullptr, 0); }
  static std::string hex(Window window) {
    char text[32];
    std::snprintf(text, sizeof text, "0x%lx", window);
    return text;
  }
  static std::string last(const std::vector<Window>& windows) {
    return windows.empty() ? std::string() : hex(windows.back());
  }

  // The 32-bit values of a property (CARDINAL, WINDOW, ATOM); none where it is not set.
  std::optional<std::vector<unsigned long>> values(Window window, Atom property) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* raw = nullptr;
    request_failed = false;
    const int status = XGetWindowProperty(display_, window, property, 0, 1024, False, AnyPropertyType, &type,
                                          &format, &count, &after, &raw);
    const XPointer<unsigned char> data(raw);
    if (status != Success || request_failed || type == None || format != 32) return std::nullopt;
    const auto* longs = reinterpret_cast<const unsigned long*>(data.get());
    return std::vector<unsigned long>(longs, longs + count);
  }
  std::string numbers(Window window, Atom property) {
    const auto found = values(window, property);
    if (!found || found->empty()) return {};
    std::string text;
    for (const unsigned long value : *found) {
      if (!text.empty()) text += ' ';
      text += std::to_string(value);
    }
    return text;
  }

  std::optional<XWindowAttributes> attributes(Window window) {
    XWindowAttributes attributes{};
    request_failed = false;
    if (window == None || XGetWindowAttributes(display_, window, &attributes) == 0 || request_failed)
      return std::nullopt;
    return attributes;
  }
  bool viewable(Window window) {
    const auto found = attributes(window);
    return found && found->map_state == IsViewable;
  }

  // The window's parent and children as the server tells them; nothing where the window is gone.
  struct Family {
    Window parent = None;
    std::vector<Window> children;
  };
  std::optional<Family> family(Window window) {
    Window root = None;
    Family found;
    Window* raw = nullptr;
    unsigned int count = 0;
    request_failed = false;
    if (XQueryTree(display_, window, &root, &found.parent, &raw, &count) == 0 || request_failed)
      return std::nullopt;
    const XPointer<Window> list(raw);
    found.children.assign(list.get(), list.get() + count);
    return found;
  }
  std::vector<Window> children(Window window) {
    auto found = family(window);
    return found ? std::move(found->children) : std::vector<Window>{};
  }
  std::optional<Window> parent(Window window) {
    const auto found = family(window);
    if (!found) return std::nullopt;
    return found->parent;
  }
  // Every window below `window`, depth first, each before its children.
  void tree(Window window, std::vector<Window>& all) {
    for (const Window child : children(window)) {
      all.push_back(child);
      tree(child, all);
    }
  }

  // The window's name (WM_NAME) as its bytes.
  std::string name(Window window) {
    XTextProperty text{};
    request_failed = false;
    if (XGetWMName(display_, window, &text) == 0 || request_failed) return {};
    const XPointer<unsigned char> value(text.value);
    if (text.value == nullptr || text.format != 8) return {};
    return std::string(reinterpret_cast<const char*>(text.value), text.nitems);
  }
  // The window's class hint, name and class; none where it has none.
  std::optional<std::pair<std::string, std::string>> class_hint(Window window) {
    XClassHint hint{};
    request_failed = false;
    if (XGetClassHint(display_, window, &hint) == 0 || request_failed) return std::nullopt;
    const XPointer<char> res_name(hint.res_name);
    const XPointer<char> res_class(hint.res_class);
    return std::make_pair(std::string(hint.res_name != nullptr ? hint.res_name : ""),
                          std::string(hint.res_class != nullptr ? hint.res_class : ""));
  }

  std::vector<Window> shown_named(const std::string& pattern) {
    regex_t expression;
    if (regcomp(&expression, pattern.c_str(), REG_EXTENDED | REG_ICASE | REG_NOSUB) != 0) return {};
    std::vector<Window> all;
    tree(root_, all);
    std::vector<Window> found;
    for (const Window window : all)
      if (viewable(window) && regexec(&expression, name(window).c_str(), 0, nullptr, 0) == 0) found.push_back(window);
    regfree(&expression);
    return found;
  }

  // The shown children of the root window with a class: what the window manager does not frame.
  std::vector<Window> unframed() {
    std::vector<Window> found;
    for (const Window window : children(root_)) {
      const auto hint = class_hint(window);
      if (viewable(window) && hint && !hint->second.empty()) found.push_back(window);
    }
    return found;
  }

  std::string active() {
    const auto found = values(root_, active_);
    if (!found || found->empty()) return {};
    return hex(found->front());
  }

  std::string pointer() {
    Window root = None;
    Window child = None;
    int x = 0;
    int y = 0;
    int wx = 0;
    int wy = 0;
    unsigned int mask = 0;
    if (XQueryPointer(display_, root_, &root, &child, &x, &y, &wx, &wy, &mask) == 0) return {};
    return std::to_string(x) + " " + std::to_string(y);
  }

  bool framed(Window window) {
    if (!viewable(window)) return false;
    const auto above = parent(window);
    if (!above || *above == root_ || *above == None) return false;
    const auto found = values(window, extents_);
    return found && !found->empty();
  }
  std::string framed_window(const std::string& pattern) {
    std::vector<Window> found;
    for (const Window window : shown_named(pattern))
      if (framed(window)) found.push_back(window);
    return last(found);
  }

  std::optional<std::vector<int>> client_area(Window window) {
    const auto found = attributes(window);
    if (!found) return std::nullopt;
    int x = 0;
    int y = 0;
    Window child = None;
    request_failed = false;
    if (XTranslateCoordinates(display_, window, found->root, -found->border_width, -found->border_width, &x, &y,
                              &child) == 0 ||
        request_failed)
      return std::nullopt;
    return std::vector<int>{x, y, found->width, found->height};
  }
  std::string client(Window window) {
    const auto area = client_area(window);
    if (!area) return {};
    const auto& a = *area;
    return std::to_string(a[0]) + " " + std::to_string(a[1]) + " " + std::to_string(a[2]) + " " +
           std::to_string(a[3]);
  }
  std::string frame(Window window) {
    const auto area = client_area(window);
    const auto found = values(window, extents_);
    if (!area || !found || found->size() < 4) return "no frame";
    const auto& a = *area;
    const auto& e = *found;
    const long left = static_cast<long>(e[0]);
    const long right = static_cast<long>(e[1]);
    const long top = static_cast<long>(e[2]);
    const long bottom = static_cast<long>(e[3]);
    return std::to_string(a[0] - left) + " " + std::to_string(a[1] - top) + " " + std::to_string(a[2] + left + right) +
           " " + std::to_string(a[3] + top + bottom);
  }
  std::string geometry(const std::string& windows) {
    std::istringstream each(windows);
    std::string text;
    std::string id;
    while (each >> id) {
      const Window window = window_of(id);
      text += id + " " + client(window) + " " + numbers(window, extents_) + ";";
    }
    return text;
  }

  std::string popup() {
    std::vector<Window> found;
    for (const Window window : unframed()) {
      const auto types = values(window, window_type_);
      bool tooltip = false;
      if (types)
        for (const unsigned long type : *types) tooltip = tooltip || type == tooltip_;
      const auto hint = class_hint(window);
      const bool openbox = hint && (hint->first.rfind("OPENBOX", 0) == 0 || hint->second.rfind("OPENBOX", 0) == 0);
      if (!tooltip && !openbox) found.push_back(window);
    }
    return last(found);
  }

  unsigned long input_time() {
    std::vector<Window> windows = unframed();
    const auto focused = values(root_, active_);
    if (focused && !focused->empty()) windows.insert(windows.begin(), focused->front());
    unsigned long latest = 0;
    for (const Window window : windows) {
      Window holder = window;
      if (const auto named = values(window, user_time_window_); named && !named->empty()) holder = named->front();
      if (const auto time = values(holder, user_time_); time && !time->empty() && time->front() > latest)
        latest = time->front();
    }
    return latest;
  }

  Display* display_;
  Window root_;
  Atom active_;
  Atom desktops_;
  Atom extents_;
  Atom user_time_;
  Atom user_time_window_;
  Atom window_type_;
  Atom tooltip_;
};

}  // namespace

int main() {
  const std::unique_ptr<Display, DisplayCloser> display(XOpenDisplay(nullptr));
  if (!display) {
    std::cerr << "blattix-xquery: no connection to the X server " << (std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "")
              << "\n";
    return 1;
  }
  XSetErrorHandler(note_error);
  Server server(display.get());
  for (std::string line; std::getline(std::cin, line);) std::cout << server.answer(line) << std::endl;
  return 0;
}
