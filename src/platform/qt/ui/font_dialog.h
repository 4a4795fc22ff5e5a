#pragma once
// The font choice dialog. Tests install a fake that answers with a chosen font or a cancel.

#include <QFont>
#include <optional>

class QWidget;

namespace bx::platform {

struct FontDialogRequest {
  // The window the dialog stands over (not owned): the caller's, alive while the call that
  // shows the dialog runs, which is as long as the dialog lives.
  QWidget* owner = nullptr;
  QFont initial;                  // the font the dialog opens with
  bool scalable_only = false;     // offer outline (TrueType-like) fonts only
  bool fixed_pitch_only = false;  // offer fixed-pitch fonts only
  int min_points = 4;             // sizes offered, in points
  int max_points = 22;
};

class FontDialog {
 public:
  virtual ~FontDialog() = default;
  // The confirmed font, or nothing when the dialog was cancelled.
  virtual std::optional<QFont> choose(const FontDialogRequest& request) = 0;

  static FontDialog& real();
};

}  // namespace bx::platform
