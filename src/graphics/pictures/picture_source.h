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
#include <QSize>
#include <QString>

#include "graphics/kit/number_variant.h"

namespace bx::platform {
class Dc;
}

namespace bx::graphics {

// A bitmap resource {name or number, module}.
struct BitmapResource {
  std::string name;
  std::string module;  // empty: the program's own
};

// A caller's bitmap object; the picture is copied, the object is never changed. A null pointer
// is the null object.
struct BitmapObject {
  // Not owned: the caller's image, which lives while the call that takes it draws (no pointer is
  // taken of a temporary).
  const QImage* bitmap = nullptr;
};

// A picture source: a text names an existing picture file or, failing that, a bitmap resource
// of the program; a number (any number) is not a picture (the memory device reads 2 as "blank").
using PictureSource = NumberVariant<std::variant<std::monostate, std::string, BitmapResource, BitmapObject, double>>;

// The pixels of a picture file as they stand, in the kit's bitmap format (any format the image
// readers know); nothing when the file is missing or unreadable.
std::optional<QImage> read_picture_file(const std::string& cFile);
// The natural size of a picture on a device of dpi_x x dpi_y dots per inch: its pixels count as
// pixels of a 96-dpi screen; their size in hundredths of a millimetre becomes device pixels
// (each step rounded half away from zero). A 20 x 10 picture is 62 x 31 on a 300-dpi device.
QSize natural_size(QSize pixels, int dpi_x, int dpi_y);

// LOADIMAGEOLE: any picture file that the image readers know, as a bitmap of its natural size for
// the resolution of hDC (natural_size); nothing when the file is missing or unreadable, or hDC is
// null. Sets nWidth and nHeight to that size (for a null hDC the size on a 96-dpi screen; 0 when
// the file gave no picture).
std::optional<QImage> LOADIMAGEOLE(const std::string& cFile, int& nWidth, int& nHeight, platform::Dc* hDC);
// LOADIMAGEAPI: a Windows bitmap file (read as BMP whatever its content looks like), in its own
// pixel size.
std::optional<QImage> LOADIMAGEAPI(const std::string& cFile, int& nWidth, int& nHeight);
// LOADIMAGEUI: the empty loader slot; sets both sizes to 0 and loads nothing.
std::optional<QImage> LOADIMAGEUI(const std::string& cFile, int& nWidth, int& nHeight, platform::Dc* hDC);

// A picture file through the loaders in turn: the picture loader for hDC; for a name whose
// upper-cased form contains ".BMP" the bitmap loader; then, from runtime version 25 on, the
// empty slot.
std::optional<QImage> load_picture_file(const std::string& cFile, platform::Dc* hDC);
// The path of a resource of that kind and name; empty when there is none.
QString resource_path(const char* kind, const std::string& name, const std::string& module = {});
// A bitmap resource; nothing when there is none of that name.
std::optional<QImage> load_bitmap_resource(const BitmapResource& r);
// An icon resource of the program, by name or number; nothing when there is none.
std::optional<QIcon> load_icon_resource(const std::string& name);
// The bitmap of a text, resource or object source, a picture file in its natural size for hDC;
// nothing for every other source and for a source that yields no bitmap. An object's bitmap is
// copied.
std::optional<QImage> load_picture_source(const PictureSource& uSource, platform::Dc* hDC);

// A picture in the kit's bitmap format and resolution.
QImage as_kit_bitmap(const QImage& picture);

}  // namespace bx::graphics
