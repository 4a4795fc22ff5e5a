/*
 * Writes the canvas picture as a PNG file below the build folder.
 */
#include "canvas_probe.h"

#include <filesystem>

namespace bx::test {

void ProbeCanvas::save_for_review(const std::string& name) const {
  const std::filesystem::path folder = std::filesystem::path(BLATTIX_BINARY_DIR) / "sheetviews";
  // QImage::save creates no folders, so this comes first.
  std::filesystem::create_directories(folder);
  device.image().save(QString::fromStdString((folder / (name + ".png")).string()));
}

}  // namespace bx::test
