#include "platform/qt/ui/translation.h"

#include <QLibraryInfo>
#include <QTranslator>

namespace bx::platform {

bool load_qt_german(QTranslator& translator) {
  return translator.load(QStringLiteral("qtbase_de"), QLibraryInfo::path(QLibraryInfo::TranslationsPath));
}

}  // namespace bx::platform
