#pragma once
// The screen image of a window device: what the widget's paintEvent shows, and the pass-1
// context drawing objects paint on. Owned by the window.

#include <QImage>
#include <QSize>

#include "platform/qt/gdi/image_dc.h"

namespace bx::graphics {

class ScreenSurface {
 public:
  explicit ScreenSurface(QSize size = {1, 1});
  ScreenSurface(const ScreenSurface&) = delete;
  ScreenSurface& operator=(const ScreenSurface&) = delete;

  // A new image of the given size (at least 1 x 1), filled white; the context keeps its state.
  void resize(QSize size);
  const QImage& image() const { return image_; }
  QSize size() const { return image_.size(); }
  platform::ImageDc& dc() { return dc_; }

 private:
  QImage image_;
  platform::ImageDc dc_;
};

}  // namespace bx::graphics
