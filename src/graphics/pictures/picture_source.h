#pragma once
// Where a picture comes from, and the loaders that turn picture files into bitmaps.
//
// A bitmap of the drawing kit is a QImage in the kit's image format (platform::kDcImageFormat)
// at 96 dots per inch. Resources of the program are Qt resources ":/<kind>/<name>" (kinds
// "bitmaps", "icons", "cursors"); a resource of another module is ":/<module>/<kind>/<name>".
// Resource names match without regard to case.

#include <optional>
#include <string>
#include <variant>

#include <QIcon>
#include <QImage>
#include <QString>

namespace bx::graphics {

// A bitmap resource {name or number, module}.
struct BitmapResource {
  std::string name;
  std::string module;  // empty: the program's own
};

// A caller's bitmap object; the picture is copied, the object is never changed. A null pointer
// is the null object.
struct BitmapObject {
  const QImage* bitmap = nullptr;
};

// A picture source: a text names an existing picture file or, failing that, a bitmap resource
// of the program; a number is not a picture (the memory device reads 2 as "blank").
using PictureSource = std::variant<std::monostate, std::string, BitmapResource, BitmapObject, double>;

// LOADIMAGEOLE: any picture file that the image readers know, as a bitmap of its own pixel size;
// nothing when the file is missing or unreadable. Sets nWidth and nHeight (0 on failure).
std::optional<QImage> LOADIMAGEOLE(const std::string& cFile, int& nWidth, int& nHeight);
// LOADIMAGEAPI: a Windows bitmap file (read as BMP whatever its content looks like).
std::optional<QImage> LOADIMAGEAPI(const std::string& cFile, int& nWidth, int& nHeight);
// LOADIMAGEUI: the empty loader slot; sets both sizes to 0 and loads nothing.
std::optional<QImage> LOADIMAGEUI(const std::string& cFile, int& nWidth, int& nHeight);

// A picture file through the loaders in turn: the picture loader; for a name whose upper-cased
// form contains ".BMP" the bitmap loader; then, from runtime version 25 on, the empty slot.
std::optional<QImage> load_picture_file(const std::string& cFile);
// The path of a resource of that kind and name; empty when there is none.
QString resource_path(const char* kind, const std::string& name, const std::string& module = {});
// A bitmap resource; nothing when there is none of that name.
std::optional<QImage> load_bitmap_resource(const BitmapResource& r);
// An icon resource of the program, by name or number; nothing when there is none.
std::optional<QIcon> load_icon_resource(const std::string& name);
// The bitmap of a text, resource or object source; nothing for every other source and for a
// source that yields no bitmap. An object's bitmap is copied.
std::optional<QImage> load_picture_source(const PictureSource& uSource);

// A picture in the kit's bitmap format and resolution.
QImage as_kit_bitmap(const QImage& picture);

}  // namespace bx::graphics
