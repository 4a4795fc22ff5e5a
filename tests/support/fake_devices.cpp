/*
 * Backs the canvas tests' devices with images whose pixels can be read after drawing.
 */
#include "support/fake_devices.h"

namespace bx::test {

FakeWindow::FakeWindow(QSize client, int toolbar_height, Kind window_kind)
    : toolbar(toolbar_height), kind(window_kind), client_(client), surface_(client) {}

void FakeWindow::resize(QSize client) {
  client_ = client;
  surface_.resize(client);
}

FakeImageDevice::FakeImageDevice(int type, QSize area)
    : type_(type), area_(area), image_(platform::make_dc_image(area)), dc_(image_) {}

void FakeImageDevice::Draw(platform::DrawObject& o) {
  // Only type 1 lends its context for the call; types 2 and 3 offer theirs through bitmap_dc and
  // metafile_dc.
  if (type_ == 1) {
    platform::DrawHandle handle(o, &dc_);
    o.DRAW();
  } else {
    o.DRAW();
  }
}

}  // namespace bx::test
