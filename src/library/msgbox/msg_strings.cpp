#include "library/msgbox/msg_strings.h"

#include <QTranslator>
#include <array>
#include <utility>

#include "platform/qt/qtext.h"
#include "platform/qt/ui/translation.h"

namespace bx::library {

namespace {

// The source texts under which Qt translates its standard buttons.
constexpr std::array<std::pair<int, const char*>, 8> kSources = {{{IDYES, "&Yes"},
                                                                 {IDNO, "&No"},
                                                                 {IDCANCEL, "Cancel"},
                                                                 {IDOK, "OK"},
                                                                 {IDABORT, "Abort"},
                                                                 {IDRETRY, "Retry"},
                                                                 {IDIGNORE, "Ignore"},
                                                                 {IDHELP, "Help"}}};

std::size_t slot(int id) { return static_cast<std::size_t>(id == IDHELP ? 7 : id - 1); }

// Learns all eight captions; without the translation file they stay Qt's English ones.
void learn(std::array<std::string, 8>& cache) {
  QTranslator german;
  const bool loaded = platform::load_qt_german(german);
  for (const auto& [id, source] : kSources) {
    QString text = loaded ? german.translate("QPlatformTheme", source) : QString();
    if (text.isEmpty()) text = QString::fromLatin1(source);
    text.remove(QLatin1Char('&'));
    cache[slot(id)] = platform::from_qstring(text);
  }
}

}  // namespace

std::string GETMSGSTRING(int id) {
  // Learned once per run; kept for the whole run.
  static std::array<std::string, 8> cache;
  if (cache[slot(IDNO)].empty()) learn(cache);
  switch (id) {
    case IDOK:
    case IDCANCEL:
    case IDABORT:
    case IDRETRY:
    case IDIGNORE:
    case IDYES:
    case IDNO:
    case IDHELP: return cache[slot(id)];
    default: return {};
  }
}

}  // namespace bx::library
