/*
 * Resolves a picture source to a bitmap in the kit's format. load_picture_source chooses between
 * file, resource and caller's object; files go through the loaders in turn, resources through
 * resource_path. Decoding ends in read_with, which converts the image and reports its size, and
 * LOADIMAGEOLE then stretches the result to the device's resolution. Failure is an empty optional
 * throughout, and the loaders set their size outputs to 0 before they try anything.
 */
#include "graphics/pictures/picture_source.h"

#include <cstdint>
#include <filesystem>
#include <system_error>

#include <QBuffer>
#include <QByteArray>
#include <QDir>
#include <QImageReader>

#include "graphics/globals.h"
#include "graphics/pictures/picture_transforms.h"
#include "platform/qt/gdi/image_dc.h"
#include "platform/qt/qtext.h"
#include "platform/sys/atomic_file.h"
#include "platform/sys/fs_path.h"
#include "platform/text/cp1252.h"

namespace bx::graphics {

namespace {

// The error-code overload turns a failed query into "no file" instead of an exception. A folder
// does not count as a file.
bool file_exists(const std::string& cFile) {
  std::error_code ec;
  return !cFile.empty() && std::filesystem::is_regular_file(platform::fs_path(cFile), ec);
}

std::optional<QImage> read_with(QImageReader& reader, int& nWidth, int& nHeight) {
  nWidth = 0;
  nHeight = 0;
  // Orientation notes in the file's metadata are not applied; the pixels stay as stored.
  reader.setAutoTransform(false);
  QImage img = reader.read();
  if (img.isNull()) return std::nullopt;
  img = as_kit_bitmap(img);
  nWidth = img.width();
  nHeight = img.height();
  return img;
}

// A picture of the program's resources (":/...").
std::optional<QImage> read_resource(const QString& path, int& nWidth, int& nHeight) {
  QImageReader reader(path);
  return read_with(reader, nWidth, nHeight);
}

// A picture file (CP1252 name): its bytes read whole through the door (a pipe, device or folder
// in its place is refused without being opened) and decoded from memory, so that Qt never opens
// the name itself.
std::optional<QImage> read_file_with(const std::string& cFile, const char* format, int& nWidth, int& nHeight) {
  nWidth = 0;
  nHeight = 0;
  std::string bytes;
  if (!platform::read_file(platform::fs_path(cFile), bytes)) return std::nullopt;
  QByteArray raw = QByteArray::fromStdString(bytes);
  // The byte array has its own copy, so this one is released before decoding needs memory for the
  // pixels.
  bytes = std::string();
  // The buffer refers to raw and the reader to the buffer, so they must be declared in this order
  // and outlive the read.
  QBuffer buffer(&raw);
  if (!buffer.open(QIODevice::ReadOnly)) return std::nullopt;
  QImageReader reader(&buffer, format);
  return read_with(reader, nWidth, nHeight);
}

// MulDiv: a * b / c rounded half away from zero.
int mul_div(std::int64_t a, std::int64_t b, std::int64_t c) {
  if (c == 0) return 0;
  const std::int64_t n = a * b;
  return static_cast<int>((n >= 0 ? n + c / 2 : n - c / 2) / c);
}

// A picture's pixels count as pixels of a screen of this resolution; its size is taken in
// hundredths of a millimetre on the way to a device's pixels.
constexpr int kScreenDpi = 96;
constexpr int kHimetricPerInch = 2540;

}  // namespace

// Rounding twice is part of the result: 20 pixels become 529 hundredths of a millimetre, then 62
// pixels at 300 dpi, where a single step of 62.5 would round to 63.
QSize natural_size(QSize pixels, int dpi_x, int dpi_y) {
  const int hm_w = mul_div(pixels.width(), kHimetricPerInch, kScreenDpi);
  const int hm_h = mul_div(pixels.height(), kHimetricPerInch, kScreenDpi);
  return {mul_div(hm_w, dpi_x, kHimetricPerInch), mul_div(hm_h, dpi_y, kHimetricPerInch)};
}

std::optional<QImage> read_picture_file(const std::string& cFile) {
  if (!file_exists(cFile)) return std::nullopt;
  int w = 0, h = 0;
  return read_file_with(cFile, nullptr, w, h);
}

QImage as_kit_bitmap(const QImage& picture) {
  QImage img = picture.convertToFormat(platform::kDcImageFormat);
  // A one-pixel device image serves as the model for the resolution, so loaded pictures carry the
  // same value as images made for drawing.
  const QImage model = platform::make_dc_image({1, 1});
  img.setDotsPerMeterX(model.dotsPerMeterX());
  img.setDotsPerMeterY(model.dotsPerMeterY());
  return img;
}

std::optional<QImage> LOADIMAGEOLE(const std::string& cFile, int& nWidth, int& nHeight, platform::Dc* hDC) {
  nWidth = 0;
  nHeight = 0;
  const std::optional<QImage> picture = read_picture_file(cFile);
  if (!picture) return std::nullopt;
  const QSize size = hDC != nullptr ? natural_size(picture->size(), hDC->logical_dpi_x(), hDC->logical_dpi_y())
                                    : natural_size(picture->size(), kScreenDpi, kScreenDpi);
  nWidth = size.width();
  nHeight = size.height();
  // The sizes are already set here, so a caller without a device context still learns the natural
  // size although it gets no bitmap. The second test catches a picture that rounds to nothing at a
  // low resolution.
  if (hDC == nullptr || size.width() < 1 || size.height() < 1) return std::nullopt;
  return stretch_picture(*picture, size);
}

std::optional<QImage> LOADIMAGEAPI(const std::string& cFile, int& nWidth, int& nHeight) {
  nWidth = 0;
  nHeight = 0;
  if (!file_exists(cFile)) return std::nullopt;
  return read_file_with(cFile, "bmp", nWidth, nHeight);
}

std::optional<QImage> LOADIMAGEUI(const std::string&, int& nWidth, int& nHeight, platform::Dc*) {
  nWidth = 0;
  nHeight = 0;
  return std::nullopt;
}

// Without a device context the first loader always yields nothing, so only a name containing
// ".BMP" can still give a picture, then in its own pixel size. The sizes are dropped; callers read
// them from the image.
std::optional<QImage> load_picture_file(const std::string& cFile, platform::Dc* hDC) {
  int w = 0, h = 0;
  if (auto img = LOADIMAGEOLE(cFile, w, h, hDC)) return img;
  if (platform::cp1252_upper(cFile).find(".BMP") != std::string::npos) {
    if (auto img = LOADIMAGEAPI(cFile, w, h)) return img;
  }
  if (nUIVersion >= 25) return LOADIMAGEUI(cFile, w, h, hDC);
  return std::nullopt;
}

// Lists the folder and compares names, because Qt's own resource lookup distinguishes case. The
// returned path carries the stored spelling. The name must match in full, including any extension.
QString resource_path(const char* kind, const std::string& name, const std::string& module) {
  if (name.empty()) return {};
  QString folder = QStringLiteral(":/");
  if (!module.empty()) folder += platform::to_qstring(module) + QLatin1Char('/');
  folder += QLatin1String(kind);
  const QString wanted = platform::to_qstring(name);
  const QDir dir(folder);
  for (const QString& entry : dir.entryList(QDir::Files))
    if (entry.compare(wanted, Qt::CaseInsensitive) == 0) return dir.filePath(entry);
  return {};
}

std::optional<QImage> load_bitmap_resource(const BitmapResource& r) {
  const QString path = resource_path("bitmaps", r.name, r.module);
  if (path.isEmpty()) return std::nullopt;
  int w = 0, h = 0;
  return read_resource(path, w, h);
}

std::optional<QIcon> load_icon_resource(const std::string& name) {
  const QString path = resource_path("icons", name);
  if (path.isEmpty()) return std::nullopt;
  // Decodes the picture once as a test, so an unreadable one gives nothing rather than an icon
  // without an image.
  if (QImageReader(path).read().isNull()) return std::nullopt;
  return QIcon(path);
}

std::optional<QImage> load_picture_source(const PictureSource& uSource, platform::Dc* hDC) {
  if (const auto* text = std::get_if<std::string>(&uSource)) {
    // An existing file decides the matter: if it cannot be loaded, no resource of the same name is
    // tried.
    if (file_exists(*text)) return load_picture_file(*text, hDC);
    return load_bitmap_resource({*text, {}});
  }
  if (const auto* res = std::get_if<BitmapResource>(&uSource)) return load_bitmap_resource(*res);
  if (const auto* obj = std::get_if<BitmapObject>(&uSource)) {
    // A null object and an image without pixels are treated alike, before the pointer is used for
    // the conversion.
    if (obj->bitmap == nullptr || obj->bitmap->isNull()) return std::nullopt;
    return as_kit_bitmap(*obj->bitmap);
  }
  return std::nullopt;
}

}  // namespace bx::graphics
