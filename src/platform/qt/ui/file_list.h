#pragma once
// The file list of the program's file and folder dialogs: German dates, sizes and file types
// whatever the system's locale, and columns that open wide enough for what they show.

#include <QString>

class QFileDialog;

namespace bx::platform {

// The size column's text of a file of `bytes` bytes: "0 Bytes", "1 Byte", "1.023 Bytes",
// "1,50 KiB", "2,00 MiB", ... (German number form, binary units from 1024 bytes on).
QString german_file_size(qint64 bytes);

// Makes `dialog` Qt's own (not the desktop's) with the German locale. Its file list writes dates,
// sizes and file types the German way and widens its size, type and date columns (and the dialog
// with them, as far as the screen allows) to their contents as the folder is read; a column the
// user has resized keeps its width.
void use_german_file_list(QFileDialog& dialog);

}  // namespace bx::platform
