#include "platform/qt/ui/font_dialog.h"

#include <QFontDialog>
#include <algorithm>

#include "platform/qt/ui/qt_dialog_rules.h"

namespace bx::platform {

namespace {
class QtFontDialog final : public FontDialog {
 public:
  std::optional<QFont> choose(const FontDialogRequest& request) override {
    QFontDialog dialog(request.initial, request.owner);
    // Qt's own dialog, in the program's language, wherever a desktop offers one of its own.
    QFontDialog::FontDialogOptions options = QFontDialog::DontUseNativeDialog;
    if (request.scalable_only) options |= QFontDialog::ScalableFonts;
    if (request.fixed_pitch_only) options |= QFontDialog::MonospacedFonts;
    dialog.setOptions(options);
    const QtDialogRules rules;
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    QFont font = dialog.selectedFont();
    // The dialog cannot narrow its size list; a size outside the offered range is brought back into it.
    if (font.pointSize() > 0)
      font.setPointSize(std::clamp(font.pointSize(), request.min_points, request.max_points));
    return font;
  }
};
}  // namespace

FontDialog& FontDialog::real() {
  static QtFontDialog instance;
  return instance;
}

}  // namespace bx::platform
