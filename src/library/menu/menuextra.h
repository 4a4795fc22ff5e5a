#pragma once
// The menu builder: one array of item definitions and a list of languages become a menu bar
// with popups, an accelerator table of up to 20 keys and a tool bar of the owner window. Every
// part of the program then addresses an entry by its name symbol; the checked and disabled state
// of each entry is kept in its definition and shown on the menu entry and its tool-bar button.

#include <QAction>
#include <QMenuBar>
#include <QPointer>
#include <QShortcut>
#include <QString>
#include <QToolBar>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "library/menu/hotkeys.h"
#include "library/menu/menu_item.h"

class QMainWindow;
class QMenu;

namespace bx::library {

// Runs the owner's command of the given name (menu entry, tool-bar button or accelerator).
using MenuCommandHandler = std::function<void(const Symbol& event)>;

// An owner window that runs its menu's commands itself: choosing an entry runs the owner's
// method named by the entry's event symbol.
class MenuCommandOwner {
 public:
  virtual ~MenuCommandOwner() = default;
  virtual void run_menu_command(const Symbol& symEvent) = 0;
};

struct AccelRecord {
  int flags;    // kAccelVirtKey plus the modifier bits
  int key;      // virtual-key code
  int command;  // command id
};

// The accelerator table: window shortcuts of the owner, one per record that has a Qt key.
class MENUEXACC {
 public:
  static constexpr std::size_t kMaxRecords = 20;

  MENUEXACC(QWidget& owner, std::vector<AccelRecord> records, const std::function<void(int)>& run);
  ~MENUEXACC();
  MENUEXACC(const MENUEXACC&) = delete;
  MENUEXACC& operator=(const MENUEXACC&) = delete;

  const std::vector<AccelRecord>& records() const { return records_; }
  std::vector<QShortcut*> shortcuts() const;

 private:
  std::vector<AccelRecord> records_;
  std::vector<QPointer<QShortcut>> shortcuts_;
};

// The tool bar: 16 x 16 pictures without titles, in the owner's tool-bar area.
class MENEXTBR : public QToolBar {
 public:
  explicit MENEXTBR(QWidget* parent = nullptr);
};

class MENUEXTRA {
 public:
  static constexpr int kFirstId = 24500;  // command id of entry i is kFirstId + i (from 1)
  static constexpr int kPictureSize = 16;  // width of one picture of the tool-bar bitmap

  // Builds menu, accelerators and tool bar for `owner`, whose methods the commands run when it
  // is a MenuCommandOwner. nLanguage is shown (0: no texts); nAutoUpdate, when given, goes to
  // SETAUTOUPDATE; cToolbarBitmap is the file or Qt resource path of the picture strip, empty
  // for none.
  MENUEXTRA(QMainWindow& owner, std::vector<MenuItemDef> aMenuItems, int nLanguage = 1,
            std::vector<MenuLanguage> aMenuTexts = {}, std::optional<int> nAutoUpdate = std::nullopt,
            const QString& cToolbarBitmap = {}, unsigned nShortcutMode = kHotKeysKeep);
  // The same with the commands going to `handler` instead of to the owner.
  MENUEXTRA(QMainWindow& owner, std::vector<MenuItemDef> items, MenuCommandHandler handler,
            int language = 1, std::vector<MenuLanguage> texts = {}, const QString& toolbar_bitmap = {},
            unsigned shortcut_mode = kHotKeysKeep);
  ~MENUEXTRA();
  MENUEXTRA(const MENUEXTRA&) = delete;
  MENUEXTRA& operator=(const MENUEXTRA&) = delete;

  // Labels every entry in that language, settles the hot keys and makes this the owner's menu;
  // a language outside 1 to the number of languages does nothing.
  MENUEXTRA& SPRACHE(int language);
  // Makes `language` the only language and shows it.
  MENUEXTRA& SPRACHEARRAY(MenuLanguage language);
  // Hot-key mode of the next SPRACHE.
  MENUEXTRA& SHORTCUT(unsigned mode);
  // Names the popup (its position in the menu bar) that would list the owner's open windows.
  // Qt keeps no such list for a menu, so the number is only kept (auto_update()).
  MENUEXTRA& SETAUTOUPDATE(int nMenu);
  std::optional<int> auto_update() const { return auto_update_; }
  // Whether the tool-bar buttons show their entry's description as tool tip (on at first); the
  // status bar shows it in either case while the pointer is over the button.
  MENUEXTRA& show_tool_tips(bool on);

  // Command id of the first entry of that name, or -1.
  int SUCHEITEM(const Symbol& item) const;
  MENUEXTRA& CHECKITEM(const Symbol& item);
  MENUEXTRA& UNCHECKITEM(const Symbol& item);
  MENUEXTRA& ENABLEITEM(const Symbol& item);
  MENUEXTRA& DISABLEITEM(const Symbol& item);
  bool ISCHECKED(const Symbol& item) const;
  bool ISDISABLED(const Symbol& item) const;
  MENUEXTRA& DISABLEALLITEMS();
  MENUEXTRA& ENABLEALLITEMS();
  // Removes menu bar, tool bar and accelerators and forgets the definitions.
  MENUEXTRA& DESTROY();

  const std::vector<MenuItemDef>& items() const { return items_; }
  const std::vector<MenuLanguage>& texts() const { return texts_; }
  const std::vector<int>& ids() const { return ids_; }
  QMenuBar* menu_bar() const { return bar_; }
  MENEXTBR* tool_bar() const { return toolbar_; }
  const MENUEXACC* accelerator() const { return accel_.get(); }
  // The menu entry (for a menu-bar entry: the one that opens its popup) and the tool-bar button
  // of the first entry of that name; null when there is none.
  QAction* menu_action(const Symbol& item) const;
  QAction* tool_button(const Symbol& item) const;

 private:
  struct EntryUi {
    QPointer<QAction> action;  // menu entry, or the menu-bar action of a popup
    QPointer<QAction> button;  // tool-bar button
  };
  enum class Flag { Checked, Disabled };

  void build_popups();
  void append_popup(std::size_t bar_entry, QMenu* popup);
  void show_bar_caption(std::size_t bar_entry, const QString& caption, const QString& description);
  void build_accelerators();
  void build_tool_bar(const QString& toolbar_bitmap, bool need_bitmap);
  // The button of entry i shows the description in the status bar and, with tips on, as tip.
  void describe_button(std::size_t i, const QString& description);
  void install_menu();
  std::ptrdiff_t index_of(const Symbol& item) const;
  void change(const Symbol& item, Flag flag, bool value);
  void show_menu_flag(std::size_t i, Flag flag, bool value);
  void show_button_flag(std::size_t i, Flag flag, bool value);
  void run_command(std::size_t i, bool from_accelerator);

  QMainWindow* owner_;  // not owned: the window whose menu and tool bar these are; it outlives them
  std::vector<MenuItemDef> items_;
  std::vector<int> ids_;
  std::vector<MenuLanguage> texts_;
  MenuCommandHandler handler_;
  unsigned shortcut_mode_;
  std::optional<int> auto_update_;
  bool tool_tips_ = true;
  std::unique_ptr<QMenuBar> pending_bar_;  // the menu bar until the owner takes it
  QPointer<QMenuBar> bar_;
  QPointer<MENEXTBR> toolbar_;
  std::unique_ptr<MENUEXACC> accel_;
  std::vector<EntryUi> ui_;
  std::shared_ptr<int> running_ = std::make_shared<int>(0);  // commands being run
};

}  // namespace bx::library
