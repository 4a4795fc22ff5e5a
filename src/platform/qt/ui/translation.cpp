/*
 * Loads Qt's German texts into the caller's translator, which takes effect only once installed on
 * the application.
 */
#include "platform/qt/ui/translation.h"

#include <QLibraryInfo>
#include <QTranslator>

namespace bx::platform {

QLocale german_locale() { return QLocale(QLocale::German, QLocale::Germany); }

bool load_qt_german(QTranslator& translator) {
  return translator.load(QStringLiteral("qtbase_de"), QLibraryInfo::path(QLibraryInfo::TranslationsPath));
}

}  // namespace bx::platform
