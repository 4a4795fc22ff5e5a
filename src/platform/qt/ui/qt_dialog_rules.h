#pragma once
// What the program does to the dialogs of Qt's own that it opens (the file, folder, colour, font
// and print dialogs) and to each box or dialog that one opens in turn: every such window's Alt
// keys follow the program's rule (mnemonics.h) for as long as it is open, and a message box keeps
// the paths it names whole (whole_paths.h). Both are done each time a window shows itself, since
// Qt sets some of its widgets up anew then. A box that grows for a whole path stays on the screen.

#include <QObject>

namespace bx::platform {

// Applies the rules to every dialog window shown while the object lives. Made around the run of
// one of Qt's dialogs, it reaches the boxes that Qt's dialog makes itself ("... existiert bereits").
class QtDialogRules final : public QObject {
 public:
  QtDialogRules();
  ~QtDialogRules() override;
  QtDialogRules(const QtDialogRules&) = delete;
  QtDialogRules& operator=(const QtDialogRules&) = delete;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace bx::platform
