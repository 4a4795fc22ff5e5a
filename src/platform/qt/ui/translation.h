#pragma once
// Qt's own texts (the standard file, folder, colour, font and print dialogs, the buttons of
// message boxes) in German, as every other text of the program, and the German locale of the
// program's dialogs.

#include <QLocale>

class QTranslator;

namespace bx::platform {

// The locale of the program's dialogs: German, whatever the system's.
QLocale german_locale();

// Loads Qt's German translation (qtbase_de from Qt's translations folder) into `translator`;
// false when it is missing there, and Qt's English texts stay.
bool load_qt_german(QTranslator& translator);

}  // namespace bx::platform
