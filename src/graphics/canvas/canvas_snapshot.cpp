// Taking a snapshot of a canvas and putting it back.

#include "graphics/canvas/canvas_snapshot.h"

#include <memory>

#include "graphics/canvas/graphics.h"
#include "platform/qt/gdi/image_dc.h"

namespace bx::graphics {

namespace {

// Copies a canvas's values, images and layers into a snapshot and writes them back. An image is
// noted only together with its context, and restoring builds both anew. The snapshot itself stays
// unchanged, so it can be put back many times.
std::optional<CanvasImage> image_of(const std::unique_ptr<QImage>& image, const std::unique_ptr<platform::ImageDc>& dc) {
  if (!image || !dc) return std::nullopt;
  return CanvasImage{*image, dc->y_base(), dc->clip(), dc->bk_color()};
}

// Makes the image and its context anew from a noted image, or frees them when none was noted.
void put_back(const std::optional<CanvasImage>& noted, std::unique_ptr<QImage>& image,
              std::unique_ptr<platform::ImageDc>& dc) {
  // The old context is freed before its image, and the new one is made after the new image that it
  // draws on.
  dc.reset();
  image.reset();
  if (!noted) return;
  image = std::make_unique<QImage>(noted->pixels);
  dc = std::make_unique<platform::ImageDc>(*image, noted->y_base);
  if (noted->clip) dc->select_clip_rect(*noted->clip);
  dc->set_bk_color(noted->background);
}

}  // namespace

CanvasSnapshot GRAPHICS::snapshot() const {
  // The casts pick out the two base parts that hold plain values.
  return {static_cast<const CanvasState&>(*this),
          static_cast<const CanvasBinding&>(*this),
          image_of(_PREFRESHBMP, _PREFRESHMEMDC),
          image_of(_PSAVEBMP, _PSAVEMEMDC),
          _OSHAPEHANDLE ? std::optional<ShapeLayersState>(_OSHAPEHANDLE->state()) : std::nullopt,
          random_colour_sequence()};
}

GRAPHICS& GRAPHICS::restore(const CanvasSnapshot& snapshot) {
  if (destroyed()) return *this;
  static_cast<CanvasState&>(*this) = snapshot.drawing;
  static_cast<CanvasBinding&>(*this) = snapshot.binding;
  // The binding restored above holds the size this image was made for, so INTERNSETDEVPAR does not
  // remake it without need.
  put_back(snapshot.refresh, _PREFRESHBMP, _PREFRESHMEMDC);
  put_back(snapshot.save, _PSAVEBMP, _PSAVEMEMDC);
  if (snapshot.layers) shape_handle().restore(*snapshot.layers);
  else _OSHAPEHANDLE.reset();
  set_random_colour_sequence(snapshot.random_colours);
  return *this;
}

}  // namespace bx::graphics
