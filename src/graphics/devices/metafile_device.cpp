/*
 * Records what the canvas draws into a QPicture and writes that picture to disk once, at the end.
 * The constructor settles description, size and file, opens a painter on the picture if the folder
 * allows it, and then makes the canvas; finish closes the painter, saves the picture to memory and
 * hands the bytes to an atomic write. The painter's existence is the shared state: while it is
 * there the recording is open, and without it finish does nothing and returns false.
 */
#include "graphics/devices/metafile_device.h"

#include <filesystem>
#include <system_error>

#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <unistd.h>

#include "graphics/kit/kit.h"
#include "platform/sys/atomic_file.h"
#include "platform/sys/fs_path.h"

namespace bx::graphics {

namespace {

// The kit counts a screen as 96 dots per inch.
constexpr double kPixelsPerMm = 96.0 / 25.4;

// A bare file name has an empty parent path, so "." stands in for it. A path that is itself a
// folder is refused, while a file that does not exist yet passes.
bool folder_writable(const std::filesystem::path& file) {
  std::filesystem::path folder = file.parent_path();
  if (folder.empty()) folder = ".";
  std::error_code ec;
  return std::filesystem::is_directory(folder, ec) && ::access(folder.c_str(), W_OK) == 0 &&
         !std::filesystem::is_directory(file, ec);
}

}  // namespace

GENHMETAFILE::GENHMETAFILE(std::string cFile, double nWidth, double nHeight,
                           const std::optional<std::string>& uDescription, bool lPaint)
    : file_(cFile.empty() ? platform::path_text(std::filesystem::current_path() / "pinselwk.emf") : std::move(cFile)) {
  const std::string cDescription = uDescription.value_or("Enhanced Meta File");
  // Only the first semicolon splits: "A;B;C" gives application part A and title "B;C".
  if (const auto semi = cDescription.find(';'); semi != std::string::npos) {
    application_ = "Tessaly / " + cDescription.substr(0, semi);
    title_ = cDescription.substr(semi + 1);
  } else {
    application_ = "Tessaly";
    title_ = cDescription;
  }
  // The sides are tested times 100 because the frame is kept in hundredths of a millimetre and
  // must not saturate. A side of 100 mm gives 377.95, so 378 pixels, and 10000 in the frame; 0.1
  // mm rounds to 0 pixels and is raised to 1.
  if (nWidth > 0 && nHeight > 0 && convertible(nWidth * 100.0) && convertible(nHeight * 100.0)) {
    _NMETAWIDTH = std::max(whole(kPixelsPerMm * nWidth), 1);
    _NMETAHEIGHT = std::max(whole(kPixelsPerMm * nHeight), 1);
    frame_ = QSize(whole(nWidth * 100.0), whole(nHeight * 100.0));
  }
  if (folder_writable(platform::fs_path(file_))) {
    painter_ = std::make_unique<QPainter>();
    if (painter_->begin(&picture_)) {
      _PMETAFILEDC = std::make_unique<platform::PainterDc>(*painter_, _NMETAHEIGHT - 1);
    } else {
      painter_.reset();
    }
  }
  _OGRAPHICS = std::make_unique<GRAPHICS>(*this, _NMETAWIDTH, _NMETAHEIGHT);
  // While this constructor runs, the virtual PAINT resolves to the empty one of this class, not to
  // a subclass's.
  if (lPaint) PAINTNEW();
}

GENHMETAFILE::~GENHMETAFILE() { DESTROY(); }

GENHMETAFILE& GENHMETAFILE::DESTROY() {
  finish();
  _OGRAPHICS->DESTROY();
  return *this;
}

GENHMETAFILE& GENHMETAFILE::PAINTNEW() {
  if (_OGRAPHICS->begin_repaint()) PAINT();
  return *this;
}

bool GENHMETAFILE::finish() {
  if (!painter_) return false;
  // The context was built on the painter, so it goes first.
  _PMETAFILEDC.reset();
  // A picture of fixed size keeps its whole area as frame.
  if (frame_) picture_.setBoundingRect(QRect(0, 0, _NMETAWIDTH, _NMETAHEIGHT));
  const bool ended = painter_->end();
  // Dropped before any of the later returns, so a failed save or write is not tried again by
  // DESTROY.
  painter_.reset();
  QByteArray bytes;
  QBuffer buffer(&bytes);
  if (!ended || !buffer.open(QIODevice::WriteOnly) || !picture_.save(&buffer)) return false;
  return platform::write_file_atomically(platform::fs_path(file_),
                                         std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())))
      .ok();
}

std::optional<QPicture> load_metafile(const std::string& cFile) {
  std::string bytes;
  if (cFile.empty() || !platform::read_file(platform::fs_path(cFile), bytes)) return std::nullopt;
  QByteArray raw(bytes.data(), static_cast<qsizetype>(bytes.size()));
  QBuffer buffer(&raw);
  if (!buffer.open(QIODevice::ReadOnly)) return std::nullopt;
  QPicture picture;
  if (!picture.load(&buffer)) return std::nullopt;
  return picture;
}

}  // namespace bx::graphics
