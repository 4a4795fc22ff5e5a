/*
 * Turns an errno value into a German reason by looking it up in a fixed table, with a numbered
 * fallback for the rest. It keeps no changing state and never reads errno itself.
 */
#include "platform/sys/error_text.h"

#include <cerrno>
#include <string_view>

#include "platform/text/cp1252.h"

namespace bx::platform {

using namespace literals;

// The caller passes the number, so it must save errno before another call can overwrite it. In the
// table, texts with an umlaut or ß carry _cp, while pure ASCII ones need no conversion.
std::string error_text(int errnum) {
  struct Text {
    int errnum;
    // The texts are string literals: the table is static.
    std::string_view text;
  };
  // The failures that opening, reading, writing, renaming and making folders meet.
  static constexpr Text kTexts[] = {
      {EACCES, "keine Berechtigung"},
      {EPERM, "Vorgang nicht erlaubt"},
      {ENOENT, "Datei oder Ordner nicht vorhanden"},
      {ENOTDIR, "ein Teil des Pfads ist kein Ordner"},
      {EISDIR, "ist ein Ordner"},
      {EEXIST, "ist schon vorhanden"},
      {ENOTEMPTY, "Ordner ist nicht leer"},
      {ENOSPC, "kein Speicherplatz mehr auf dem Datenträger"_cp},
      {EDQUOT, "Speicherkontingent erschöpft"_cp},
      {EFBIG, "Datei zu groß"_cp},
      {EROFS, "Dateisystem nur lesbar"},
      {EIO, "Ein-/Ausgabefehler"},
      {ENAMETOOLONG, "Name zu lang"},
      {ELOOP, "zu viele symbolische Verknüpfungen"_cp},
      {EMFILE, "zu viele offene Dateien"},
      {ENFILE, "zu viele offene Dateien im System"},
      {EBUSY, "Gerät oder Datei belegt"_cp},
      {ETXTBSY, "Programmdatei belegt"},
      {EXDEV, "Verschieben zwischen Dateisystemen nicht möglich"_cp},
      {ENOMEM, "zu wenig Speicher"},
      {EINVAL, "ungültiges Argument"_cp},
      {ENXIO, "Gerät nicht vorhanden"_cp},
      {ENODEV, "Gerät nicht vorhanden"_cp},
      {ESTALE, "Netzwerkdatei nicht mehr gültig"_cp},
      {ETIMEDOUT, "Zeitüberschreitung"_cp},
      {EAGAIN, "vorübergehend nicht verfügbar"_cp},
      {EINTR, "unterbrochen"},
      {EOPNOTSUPP, "Vorgang wird nicht unterstützt"_cp},  // also ENOTSUP
  };
  // The first matching row wins, so a second row for an equal number, such as ENOTSUP beside
  // EOPNOTSUPP on Linux, would never be reached.
  for (const Text& t : kTexts)
    if (t.errnum == errnum) return std::string(t.text);
  // Zero has no row either and gives "Systemfehler 0", so the result is never empty.
  return "Systemfehler " + std::to_string(errnum);
}

}  // namespace bx::platform
