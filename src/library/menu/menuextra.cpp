/*
 * Builds a main window's menu bar, keyboard shortcuts and picture tool bar from one list of item
 * definitions and keeps them in step with it. The index of an item ties everything together:
 * items_, ids_ and ui_ run parallel, and menu entries, buttons and shortcuts all end in
 * run_command, which passes the item's event to the handler. Texts arrive separately through
 * SPRACHE, which also hands the finished bar to the window. The checked and disabled flags in
 * items_ are the truth that the Qt actions mirror. DESTROY takes everything down and may be called
 * from within a running command.
 */
#include "library/menu/menuextra.h"

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QShortcut>
#include <QStyle>
#include <cstdlib>

#include "library/controls/sys_colors.h"
#include "library/menu/virtual_keys.h"
#include "platform/qt/qtext.h"

namespace bx::library {

namespace {

// The grey shades of the picture strip take the current 3-D colours of the window style.
QPixmap load_picture_strip(const QString& path) {
  QImage image(path);
  // A null pixmap tells build_tool_bar that the strip could not be loaded; entries with negative
  // picture numbers then get no button.
  if (image.isNull()) return {};
  // In a palette image setPixel expects a colour index, so the image must hold direct colours
  // before the greys are replaced.
  image = image.convertToFormat(QImage::Format_ARGB32);
  const QRgb face = sys_color(COLOR_BTNFACE).rgb();
  const QRgb shadow = sys_color(COLOR_BTNSHADOW).rgb();
  const QRgb light = sys_color(COLOR_3DLIGHT).rgb();
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      // The mask drops the alpha byte, so the greys match at any opacity. Each pixel is tested
      // once, so a replacement that happens to equal another of the greys is not replaced again.
      switch (image.pixel(x, y) & 0xFFFFFFu) {
        case 0xC0C0C0u: image.setPixel(x, y, face); break;
        case 0x808080u: image.setPixel(x, y, shadow); break;
        case 0xDFDFDFu: image.setPixel(x, y, light); break;
        default: break;
      }
    }
  }
  return QPixmap::fromImage(image);
}

// Pictures of the style for the stock picture numbers the program uses.
QIcon stock_icon(int number) {
  QStyle* style = QApplication::style();
  switch (number) {
    case 2: return style->standardIcon(QStyle::SP_DialogOpenButton);       // open a file
    case 4: return style->standardIcon(QStyle::SP_DialogSaveButton);       // save
    case 5: return QIcon::fromTheme(QStringLiteral("document-print"),       // print
                                    style->standardIcon(QStyle::SP_ComputerIcon));
    case 28: return style->standardIcon(QStyle::SP_TitleBarMaxButton);     // square windows
    case 120: return style->standardIcon(QStyle::SP_DialogHelpButton);     // context help
    case 126: return style->standardIcon(QStyle::SP_FileDialogDetailedView);  // rules
    default: return style->standardIcon(QStyle::SP_FileIcon);
  }
}

}  // namespace

// --- MENUEXACC ---------------------------------------------------------------------------------

MENUEXACC::MENUEXACC(QWidget& owner, std::vector<AccelRecord> records, const std::function<void(int)>& run)
    : records_(std::move(records)) {
  for (const auto& record : records_) {
    const auto key = key_from_virtual_key(record.key, record.flags);
    // A key without a Qt counterpart gets no shortcut, though its record stays in records_.
    if (!key) continue;
    auto* shortcut = new QShortcut(QKeySequence(*key), &owner);
    shortcut->setContext(Qt::WindowShortcut);
    QObject::connect(shortcut, &QShortcut::activated, shortcut, [run, id = record.command] { run(id); });
    shortcuts_.emplace_back(shortcut);
  }
}

MENUEXACC::~MENUEXACC() {
  // The shortcuts are children of the owner window and would outlive this table. Their lambdas
  // hold copies of run, which in build_accelerators captures the menu object, so they must go
  // here.
  for (auto& shortcut : shortcuts_) delete shortcut.data();
}

std::vector<QShortcut*> MENUEXACC::shortcuts() const {
  std::vector<QShortcut*> out;
  for (const auto& shortcut : shortcuts_)
    if (shortcut) out.push_back(shortcut.data());
  return out;
}

// --- MENEXTBR ----------------------------------------------------------------------------------

MENEXTBR::MENEXTBR(QWidget* parent) : QToolBar(parent) {
  setToolButtonStyle(Qt::ToolButtonIconOnly);
  setIconSize(QSize(MENUEXTRA::kPictureSize, MENUEXTRA::kPictureSize));
}

// --- MENUEXTRA ---------------------------------------------------------------------------------

MENUEXTRA::MENUEXTRA(QMainWindow& owner, std::vector<MenuItemDef> items, MenuCommandHandler handler,
                     int language, std::vector<MenuLanguage> texts, const QString& toolbar_bitmap,
                     unsigned shortcut_mode)
    : owner_(&owner),
      items_(std::move(items)),
      handler_(std::move(handler)),
      shortcut_mode_(shortcut_mode),
      pending_bar_(std::make_unique<QMenuBar>()),
      bar_(pending_bar_.get()) {
  // The languages up to the first empty one.
  for (auto& lang : texts) {
    if (lang.empty()) break;
    texts_.push_back(std::move(lang));
  }
  // Languages count from 1, and 0 builds the menu without texts. With two languages, 2 stays 2
  // while 3 or -1 becomes 1.
  if (language < 0 || language > static_cast<int>(texts_.size())) language = 1;

  // Separators use up a number too, so an id leads straight back to its index: the item at index 3
  // has kFirstId + 4, and id - kFirstId - 1 gives 3 again.
  for (std::size_t i = 0; i < items_.size(); ++i)
    ids_.push_back(items_[i].is_separator() ? -1 : kFirstId + static_cast<int>(i) + 1);

  // A picture of the bitmap needs a bitmap; any picture needs the tool bar.
  bool need_bitmap = false;
  bool need_tool_bar = false;
  for (auto& item : items_) {
    // A separator never gets a button, so its picture is dropped before the pictures decide
    // whether a tool bar is needed.
    if (item.is_separator()) item.nImage.reset();
    if (item.nImage && *item.nImage < 0) {
      if (toolbar_bitmap.isEmpty())
        item.nImage.reset();
      else
        need_bitmap = true;
    }
    need_tool_bar = need_tool_bar || item.nImage.has_value();
  }

  // The order matters: build_popups writes into ui_, build_accelerators looks up ids_, and
  // build_tool_bar comes last because its buttons copy the status tips that SPRACHE has put on the
  // entries.
  ui_.resize(items_.size());
  build_popups();
  build_accelerators();
  if (language > 0)
    SPRACHE(language);
  else
    install_menu();
  if (need_tool_bar) build_tool_bar(toolbar_bitmap, need_bitmap);
}

MENUEXTRA::MENUEXTRA(QMainWindow& owner, std::vector<MenuItemDef> aMenuItems, int nLanguage,
                     std::vector<MenuLanguage> aMenuTexts, std::optional<int> nAutoUpdate,
                     const QString& cToolbarBitmap, unsigned nShortcutMode)
    : MENUEXTRA(
          owner, std::move(aMenuItems),
          [&owner](const Symbol& event) {
            // The cast is made when a command runs, not here, so an owner still under construction
            // can build its menu. An owner that is no MenuCommandOwner ignores the command.
            if (auto* commands = dynamic_cast<MenuCommandOwner*>(&owner)) commands->run_menu_command(event);
          },
          nLanguage, std::move(aMenuTexts), cToolbarBitmap, nShortcutMode) {
  if (nAutoUpdate) SETAUTOUPDATE(*nAutoUpdate);
}

MENUEXTRA::~MENUEXTRA() { DESTROY(); }

// A menu-bar entry opens a popup that collects the items after it until the next bar entry; the
// finished popup is appended at that point, the last one after the loop. Items before the first
// bar entry have no popup and keep a null action. For File, Open, separator, Save, Edit, Copy the
// File popup is added when Edit is reached.
void MENUEXTRA::build_popups() {
  QMenu* popup = nullptr;
  std::size_t bar_entry = 0;
  for (std::size_t i = 0; i < items_.size(); ++i) {
    const auto& item = items_[i];
    if (item.is_menu_bar_entry()) {
      if (popup != nullptr) append_popup(bar_entry, popup);
      popup = new QMenu(bar_);
      bar_entry = i;
    } else if (popup != nullptr && item.is_separator()) {
      popup->addSeparator();
    } else if (popup != nullptr) {
      QAction* action = popup->addAction(QString());
      QObject::connect(action, &QAction::triggered, action, [this, i] { run_command(i, false); });
      ui_[i].action = action;
    }
  }
  if (popup != nullptr) append_popup(bar_entry, popup);
}

void MENUEXTRA::append_popup(std::size_t bar_entry, QMenu* popup) {
  bar_->addMenu(popup);
  ui_[bar_entry].action = popup->menuAction();
}

// The position indexes the bar's actions from 0 and need not match the order in which the popups
// were built. With three popups 0 to 2 are valid; any other position leaves the caption unset.
void MENUEXTRA::show_bar_caption(std::size_t bar_entry, const QString& caption, const QString& description) {
  // The caption stands at the entry's position of the menu bar.
  const auto actions = bar_->actions();
  const int position = items_[bar_entry].nPosition.value_or(-1);
  if (position < 0 || position >= actions.size()) return;
  actions[position]->setText(caption);
  actions[position]->menu()->setTitle(caption);
  actions[position]->setStatusTip(description);
}

void MENUEXTRA::build_accelerators() {
  std::vector<AccelRecord> records;
  for (const auto& item : items_) {
    if (item.nKey) {
      const int flags = item.nKeyFlags ? (*item.nKeyFlags | kAccelVirtKey) : kAccelVirtKey;
      // The id is looked up by name, so entries sharing a name run the first one's command. An
      // item without a name gets -1, which the range test in the callback below rejects.
      records.push_back({flags, *item.nKey, item.symItem ? SUCHEITEM(*item.symItem) : -1});
    }
    // Keys beyond the table's capacity are left out, the earlier items taking precedence.
    if (records.size() == MENUEXACC::kMaxRecords) break;
  }
  if (records.empty()) return;
  accel_ = std::make_unique<MENUEXACC>(*owner_, std::move(records), [this](int id) {
    if (id > kFirstId && id <= kFirstId + static_cast<int>(items_.size()))
      run_command(static_cast<std::size_t>(id - kFirstId - 1), true);
  });
}

void MENUEXTRA::build_tool_bar(const QString& toolbar_bitmap, bool need_bitmap) {
  const QPixmap strip = need_bitmap ? load_picture_strip(toolbar_bitmap) : QPixmap();
  toolbar_ = new MENEXTBR(owner_);
  // A separator stands before the first button of every later popup that has buttons.
  bool new_group = false;
  for (std::size_t i = 0; i < items_.size(); ++i) {
    const auto& item = items_[i];
    // The request for a separator stays set until a button is really added, so popups without
    // buttons do not pile up separators. A popup at position 0 requests none.
    if (item.nPosition && *item.nPosition > 0) new_group = true;
    if (!item.nImage) continue;
    QIcon icon;
    if (*item.nImage >= 0) {
      icon = stock_icon(*item.nImage);
    } else if (!strip.isNull()) {
      // Pictures lie side by side and count from 1: number -3 starts at x = 2 * kPictureSize. The
      // copy takes the strip's full height.
      icon = QIcon(strip.copy((std::abs(*item.nImage) - 1) * kPictureSize, 0, kPictureSize, strip.height()));
    } else {
      continue;
    }
    if (new_group) {
      toolbar_->addSeparator();
      new_group = false;
    }
    QAction* button = toolbar_->addAction(icon, QString());
    QObject::connect(button, &QAction::triggered, button, [this, i] { run_command(i, false); });
    ui_[i].button = button;
    if (const QAction* entry = ui_[i].action) describe_button(i, entry->statusTip());
  }
  owner_->addToolBar(toolbar_);
}

void MENUEXTRA::install_menu() {
  // The window takes ownership of the bar, while bar_ goes on pointing to it. With pending_bar_
  // empty, later calls do nothing.
  if (pending_bar_) owner_->setMenuBar(pending_bar_.release());
}

MENUEXTRA& MENUEXTRA::SPRACHE(int language) {
  // An unknown language changes nothing and does not install a pending bar either. The test of
  // bar_ also stops calls made after DESTROY.
  if (language < 1 || language > static_cast<int>(texts_.size()) || !bar_) return *this;
  MenuLanguage& texts = texts_[static_cast<std::size_t>(language - 1)];
  if (texts.size() < items_.size()) texts.resize(items_.size());
  // The hot keys are settled in the stored texts themselves. A run with kHotKeysNone therefore
  // removes the "&" for good, and a later kHotKeysKeep assigns fresh keys instead of the earlier
  // ones.
  settle_hot_keys(items_, texts, shortcut_mode_);

  for (std::size_t i = 0; i < items_.size(); ++i) {
    const auto& item = items_[i];
    if (item.is_separator()) continue;
    QString caption = platform::to_qstring(texts[i].caption);
    // Qt shows what follows the tab as the shortcut column of the popup. This is text alone; the
    // working key comes from nKey through build_accelerators.
    if (item.cShortcut) caption += QLatin1Char('\t') + platform::to_qstring(*item.cShortcut);
    const QString description = platform::to_qstring(texts[i].description);
    describe_button(i, description);
    if (item.is_menu_bar_entry()) {
      show_bar_caption(i, caption, description);
      continue;
    }
    if (QAction* action = ui_[i].action) {
      action->setText(caption);
      action->setStatusTip(description);
    }
    // Flags set in the definitions first reach the entries here. Later changes go through change
    // or the calls for all items, so there is no cleared flag to show.
    if (item.lChecked) show_menu_flag(i, Flag::Checked, true);
    if (item.lDisabled) show_menu_flag(i, Flag::Disabled, true);
  }
  install_menu();
  return *this;
}

// The given texts replace all languages, so 1 is the one valid number for SPRACHE afterwards.
MENUEXTRA& MENUEXTRA::SPRACHEARRAY(MenuLanguage language) {
  texts_.clear();
  texts_.push_back(std::move(language));
  return SPRACHE(1);
}

MENUEXTRA& MENUEXTRA::SHORTCUT(unsigned mode) {
  // The captions keep their hot keys until the next SPRACHE applies the mode.
  shortcut_mode_ = mode;
  return *this;
}

MENUEXTRA& MENUEXTRA::SETAUTOUPDATE(int nMenu) {
  auto_update_ = nMenu;
  return *this;
}

void MENUEXTRA::describe_button(std::size_t i, const QString& description) {
  // A button describes itself as its entry does.
  if (QAction* button = ui_[i].button) {
    button->setStatusTip(description);
    // Qt falls back to an action's text when its tool tip is empty; the buttons are made without
    // text, so an empty tip really shows nothing.
    button->setToolTip(tool_tips_ ? description : QString());
  }
}

MENUEXTRA& MENUEXTRA::show_tool_tips(bool on) {
  tool_tips_ = on;
  // The status tip holds the description even while tool tips are off, so switching them on needs
  // no access to the language texts.
  for (std::size_t i = 0; i < ui_.size(); ++i)
    if (const QAction* button = ui_[i].button) describe_button(i, button->statusTip());
  return *this;
}

// The first entry of that name wins. A separator has no name and matches no symbol, not even one
// with an empty name.
std::ptrdiff_t MENUEXTRA::index_of(const Symbol& item) const {
  for (std::size_t i = 0; i < items_.size(); ++i)
    if (items_[i].symItem == item) return static_cast<std::ptrdiff_t>(i);
  return -1;
}

int MENUEXTRA::SUCHEITEM(const Symbol& item) const {
  const auto i = index_of(item);
  return i < 0 ? -1 : ids_[static_cast<std::size_t>(i)];
}

bool MENUEXTRA::ISCHECKED(const Symbol& item) const {
  const auto i = index_of(item);
  // The answer comes from the stored flag, not from the Qt action, whose tick changes for a moment
  // when the entry is chosen. An unknown name counts as not checked.
  return i >= 0 && items_[static_cast<std::size_t>(i)].lChecked;
}

bool MENUEXTRA::ISDISABLED(const Symbol& item) const {
  const auto i = index_of(item);
  return i >= 0 && items_[static_cast<std::size_t>(i)].lDisabled;
}

QAction* MENUEXTRA::menu_action(const Symbol& item) const {
  const auto i = index_of(item);
  return i < 0 ? nullptr : ui_[static_cast<std::size_t>(i)].action.data();
}

QAction* MENUEXTRA::tool_button(const Symbol& item) const {
  const auto i = index_of(item);
  return i < 0 ? nullptr : ui_[static_cast<std::size_t>(i)].button.data();
}

MENUEXTRA& MENUEXTRA::CHECKITEM(const Symbol& item) {
  change(item, Flag::Checked, true);
  return *this;
}

MENUEXTRA& MENUEXTRA::UNCHECKITEM(const Symbol& item) {
  change(item, Flag::Checked, false);
  return *this;
}

MENUEXTRA& MENUEXTRA::DISABLEITEM(const Symbol& item) {
  change(item, Flag::Disabled, true);
  return *this;
}

MENUEXTRA& MENUEXTRA::ENABLEITEM(const Symbol& item) {
  change(item, Flag::Disabled, false);
  return *this;
}

// Common path of the four calls that check, uncheck, disable and enable one item; an unknown name
// is ignored. The stored flag is set first, then shown on the entry and, for items with a picture,
// on the button.
void MENUEXTRA::change(const Symbol& item, Flag flag, bool value) {
  const auto found = index_of(item);
  if (found < 0) return;
  const auto i = static_cast<std::size_t>(found);
  bool& state = flag == Flag::Checked ? items_[i].lChecked : items_[i].lDisabled;
  if (state == value) return;  // the entry and its button change only with the flag
  state = value;
  show_menu_flag(i, flag, value);
  if (items_[i].nImage) show_button_flag(i, flag, value);
}

// Nothing records which items were disabled before. If one of two items is already disabled, this
// call followed by ENABLEALLITEMS leaves both enabled.
MENUEXTRA& MENUEXTRA::DISABLEALLITEMS() {
  for (std::size_t i = 0; i < items_.size(); ++i) {
    if (items_[i].lDisabled) continue;
    items_[i].lDisabled = true;
    show_menu_flag(i, Flag::Disabled, true);
    if (items_[i].nImage) show_button_flag(i, Flag::Disabled, true);
  }
  return *this;
}

MENUEXTRA& MENUEXTRA::ENABLEALLITEMS() {
  for (std::size_t i = 0; i < items_.size(); ++i) {
    if (!items_[i].lDisabled) continue;
    items_[i].lDisabled = false;
    show_menu_flag(i, Flag::Disabled, false);
    if (items_[i].nImage) show_button_flag(i, Flag::Disabled, false);
  }
  return *this;
}

void MENUEXTRA::show_menu_flag(std::size_t i, Flag flag, bool value) {
  QAction* action = ui_[i].action;
  if (action == nullptr) return;
  if (flag == Flag::Disabled) {
    action->setEnabled(!value);
  } else {
    // Only a ticked entry is checkable, so an unticked one shows no empty check box.
    action->setCheckable(value);
    // Qt ticks only a checkable action, so this follows setCheckable.
    action->setChecked(value);
  }
}

void MENUEXTRA::show_button_flag(std::size_t i, Flag flag, bool value) {
  QAction* button = ui_[i].button;
  // An item can have a picture number and still no button, as when the picture strip failed to
  // load.
  if (button == nullptr) return;
  if (flag == Flag::Disabled) {
    button->setEnabled(!value);
  } else {
    button->setCheckable(value);
    button->setChecked(value);
  }
}

void MENUEXTRA::run_command(std::size_t i, bool from_accelerator) {
  if (i >= items_.size()) return;
  // Qt toggles a checkable action when it is chosen; the marks follow the flags alone.
  if (QAction* action = ui_[i].action) action->setChecked(action->isCheckable() && items_[i].lChecked);
  // A button is checkable only while its item is checked, so true is the right state here.
  // setChecked does not emit triggered, so the command is not run a second time.
  if (QAction* button = ui_[i].button; button != nullptr && button->isCheckable()) button->setChecked(true);
  // An accelerator does not run the command of a disabled entry.
  if (from_accelerator && items_[i].lDisabled) return;
  if (!handler_) return;
  // The handler may end this object: the count outlives it.
  const std::shared_ptr<int> running = running_;
  // A copy, because DESTROY called by the handler clears items_ while the event is still in use.
  const Symbol event = items_[i].symEvent;
  // A count rather than a flag, since a handler may run another command before it returns. After
  // the handler no member may be touched, as the object may be gone; the decrement goes through
  // the local pointer.
  ++*running;
  handler_(event);
  --*running;
}

MENUEXTRA& MENUEXTRA::DESTROY() {
  // The shortcuts go first, as their callback captures this object.
  accel_.reset();
  // No entry or button runs a command of this object any more.
  for (const EntryUi& ui : ui_)
    for (QAction* a : {ui.action.data(), ui.button.data()})
      if (a != nullptr) QObject::disconnect(a, &QAction::triggered, a, nullptr);
  // A command of this menu that destroys it is still being delivered by the menu or the tool
  // bar: they go once the event has been handled.
  const bool delivering = *running_ > 0;
  const auto discard = [delivering](QWidget* w) {
    if (w == nullptr) return;
    if (delivering)
      w->deleteLater();
    else
      delete w;
  };
  discard(toolbar_.data());
  toolbar_ = nullptr;
  // A bar that was never installed still belongs to pending_bar_, and bar_ points to the same
  // object, so just one of the two branches may delete it.
  if (pending_bar_)
    pending_bar_.reset();
  else
    discard(bar_.data());
  bar_ = nullptr;
  // With the items gone index_of finds nothing, so later calls by name have no effect. A second
  // DESTROY, such as the destructor's, finds nothing left to delete.
  items_.clear();
  ids_.clear();
  texts_.clear();
  ui_.clear();
  return *this;
}

}  // namespace bx::library
