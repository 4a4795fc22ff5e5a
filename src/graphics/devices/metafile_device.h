#pragma once
// GENHMETAFILE: a drawing device without a window that records what its canvas draws into a
// vector picture file. The records are kept as a Qt picture (QPicture), the platform's vector
// picture format here; they reach the file, whole or not at all, when the device is finished.

#include <memory>
#include <optional>
#include <string>

#include <QPainter>
#include <QPicture>
#include <QSize>

#include "graphics/canvas/graphics.h"
#include "graphics/devices/canvas_device.h"
#include "platform/qt/gdi/image_dc.h"

namespace bx::graphics {

class GENHMETAFILE : public CanvasDevice {
 public:
  // INIT: cFile (empty: "pinselwk.emf" in the working folder); nWidth x nHeight the picture's
  // size in millimetres (both above 0, else 500 x 500 pixels and a frame taken from what is
  // drawn); cDescription a title or "application;title" (left out: "Enhanced Meta File"). When
  // the file's folder cannot be written there is no recording context and drawing has no
  // effect. lPaint sends PAINTNEW; a subclass that overrides PAINT passes false and calls
  // PAINTNEW itself.
  explicit GENHMETAFILE(std::string cFile = {}, double nWidth = 0, double nHeight = 0,
                        const std::optional<std::string>& cDescription = {}, bool lPaint = true);
  // DESTROY when it was not called before.
  ~GENHMETAFILE() override;
  GENHMETAFILE(const GENHMETAFILE&) = delete;
  GENHMETAFILE& operator=(const GENHMETAFILE&) = delete;

  // Finishes the file (see finish) and frees the canvas's resources; afterwards the canvas draws
  // nothing. A second DESTROY does nothing.
  GENHMETAFILE& DESTROY();

  virtual GENHMETAFILE& PAINT() { return *this; }
  GENHMETAFILE& PAINTNEW();

  // Ends the recording and writes the file; true when it was written. Later drawing has no
  // effect. Called by DESTROY when not called before.
  bool finish();

  GRAPHICS& graphics() { return *_OGRAPHICS; }
  const std::string& file() const { return file_; }
  // The description's application part ("Tessaly" or "Tessaly / A") and title.
  const std::string& application() const { return application_; }
  const std::string& title() const { return title_; }
  // The frame in hundredths of a millimetre of a picture of fixed size.
  std::optional<QSize> frame() const { return frame_; }

  // CanvasDevice
  int device_type() const override { return 3; }
  QSize CANVASAREA() const override { return {_NMETAWIDTH, _NMETAHEIGHT}; }
  void Draw(platform::DrawObject& o) override { o.DRAW(); }
  platform::Dc* metafile_dc() override { return _PMETAFILEDC.get(); }

 private:
  std::string file_;
  std::string application_;
  std::string title_;
  std::optional<QSize> frame_;
  int _NMETAWIDTH = 500;
  int _NMETAHEIGHT = 500;
  QPicture picture_;
  std::unique_ptr<QPainter> painter_;
  std::unique_ptr<platform::PainterDc> _PMETAFILEDC;
  std::unique_ptr<GRAPHICS> _OGRAPHICS;
};

// Reads a picture file written by GENHMETAFILE; nothing when it is missing or unreadable.
std::optional<QPicture> load_metafile(const std::string& cFile);

}  // namespace bx::graphics
