#include "platform/qt/ui/file_list.h"

#include <QEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHash>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QMimeDatabase>
#include <QScreen>
#include <QStandardPaths>
#include <QTreeView>
#include <QXmlStreamReader>
#include <algorithm>
#include <array>

#include "platform/qt/ui/screen.h"
#include "platform/qt/ui/translation.h"

namespace bx::platform {

namespace {

constexpr int kSizeColumn = 1;
constexpr int kTypeColumn = 2;
constexpr int kDateColumn = 3;
constexpr int kColumns = 4;

// The German comment in a MIME type's file of the shared MIME database ("text/plain.xml"),
// "de_DE" before "de"; empty when it has none.
QString german_comment(const QString& type_file) {
  QFile file(type_file);
  if (!file.open(QIODevice::ReadOnly)) return {};
  QXmlStreamReader xml(&file);
  QString german;
  while (!xml.atEnd()) {
    if (xml.readNext() != QXmlStreamReader::StartElement || xml.name() != QLatin1StringView("comment")) continue;
    const QStringView language = xml.attributes().value(QLatin1StringView("xml:lang"));
    if (language == QLatin1StringView("de_DE")) return xml.readElementText();
    if (language == QLatin1StringView("de")) german = xml.readElementText();
  }
  return german;
}

// The German name of a file's type: the German comment of its MIME type in the shared MIME
// database (shared-mime-info), read there because Qt picks a type's comment by the default
// locale; a type without one keeps Qt's name.
QString german_file_type(const QFileInfo& info) {
  const QMimeType type = QMimeDatabase().mimeTypeForFile(info);
  const QString type_file =
      QStandardPaths::locate(QStandardPaths::GenericDataLocation, QStringLiteral("mime/%1.xml").arg(type.name()));
  const QString german = type_file.isEmpty() ? QString() : german_comment(type_file);
  return german.isEmpty() ? type.comment() : german;
}

}  // namespace

QString german_file_size(qint64 bytes) {
  const QLocale german = german_locale();
  // Qt writes the plural "Bytes" after every count below 1024, one byte included.
  if (bytes == 1) return german.toString(bytes) + QStringLiteral(" Byte");
  return german.formattedDataSize(bytes);
}

namespace {

// Qt's file model writes sizes, dates and file types in the system's locale (from LANG); the
// dialog's file list shows dates in the dialog's locale (German), sizes and file types in German.
class LocaleFileList final : public QIdentityProxyModel {
 public:
  LocaleFileList(const QLocale& locale, QObject* parent) : QIdentityProxyModel(parent), locale_(locale) {}

  QVariant data(const QModelIndex& index, int role) const override {
    const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
    if (role != Qt::DisplayRole || files == nullptr) return QIdentityProxyModel::data(index, role);
    const QModelIndex source = mapToSource(index);
    switch (index.column()) {
      case kSizeColumn:
        if (!files->isDir(source)) return german_file_size(files->size(source));
        break;
      case kTypeColumn:
        if (!files->isDir(source)) return file_type(files->fileInfo(source));
        break;
      case kDateColumn: return locale_.toString(files->lastModified(source), QLocale::ShortFormat);
      default: break;
    }
    return QIdentityProxyModel::data(index, role);
  }

 private:
  // A file's type is looked up once per dialog, when its row first shows.
  const QString& file_type(const QFileInfo& info) const {
    const QString path = info.absoluteFilePath();
    auto known = types_.constFind(path);
    if (known == types_.cend()) known = types_.insert(path, german_file_type(info));
    return *known;
  }

  QLocale locale_;
  mutable QHash<QString, QString> types_;
};

// Widens the size, type and date columns of the dialog's detailed list to their contents as the
// folder's entries come in (their types come last, from the model's background reader), never
// narrowing one, and the dialog with them so that every column shows. A column the user has
// resized is left alone.
class ColumnFit final : public QObject {
 public:
  ColumnFit(QFileDialog& dialog, QTreeView& view, QAbstractItemModel& list)
      : QObject(&dialog), dialog_(dialog), view_(view) {
    const auto later = [this] { fit_later(); };
    connect(&list, &QAbstractItemModel::rowsInserted, this, later);
    connect(&list, &QAbstractItemModel::dataChanged, this, later);
    connect(&list, &QAbstractItemModel::layoutChanged, this, later);
    connect(&list, &QAbstractItemModel::modelReset, this, later);
    connect(view.header(), &QHeaderView::sectionResized, this, [this](int column, int, int) {
      if (!fitting_ && column >= 0 && column < kColumns && !stretched(column))
        user_sized_[static_cast<std::size_t>(column)] = true;
    });
    view.installEventFilter(this);
    dialog.installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == &view_ && event->type() == QEvent::Show) fit_later();
    // A dialog widened before the window manager framed it is kept on the screen once its frame
    // is known.
    const bool placed = event->type() == QEvent::Move || event->type() == QEvent::Resize;
    if (watched == &dialog_ && placed && unframed_ && framed()) {
      unframed_ = false;
      keep_inside_screen(dialog_);
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  void fit_later() {
    if (pending_) return;
    pending_ = true;
    QMetaObject::invokeMethod(this, [this] { fit(); }, Qt::QueuedConnection);
  }

  // The last column stretches over the rest of the list: its width follows the list's.
  bool stretched(int column) const {
    const QHeaderView& header = *view_.header();
    return header.stretchLastSection() && column == header.logicalIndex(header.count() - 1);
  }

  void fit() {
    pending_ = false;
    if (!view_.isVisible()) return;
    QHeaderView& header = *view_.header();
    int wanted_width = 0;
    fitting_ = true;
    for (int column = 0; column < header.count(); ++column) {
      if (header.isSectionHidden(column)) continue;
      const bool fitted = column >= kSizeColumn && column < kColumns && !user_sized_[static_cast<std::size_t>(column)];
      const int wanted = fitted ? std::max(content_width(column), header.sectionSizeHint(column)) : 0;
      // The stretching column needs its content's width in the list; the others are set.
      if (stretched(column)) {
        wanted_width += std::max(wanted, header.minimumSectionSize());
        continue;
      }
      if (wanted > header.sectionSize(column)) header.resizeSection(column, wanted);
      wanted_width += header.sectionSize(column);
    }
    fitting_ = false;
    widen_dialog(wanted_width - view_.viewport()->width());
  }

  // The width the column's shown cells need (QTreeView keeps its own measure protected).
  int content_width(int column) const { return static_cast<const QAbstractItemView&>(view_).sizeHintForColumn(column); }

  // Widens the dialog by `missing` pixels, as far as its screen allows, and moves it back inside
  // the screen where the wider dialog would stand over its edge (Qt placed it for its old width).
  void widen_dialog(int missing) {
    if (missing <= 0) return;
    const QScreen* screen = dialog_.screen();
    const int room = screen != nullptr ? screen->availableGeometry().width() - (dialog_.frameGeometry().width() - dialog_.width())
                                       : dialog_.width() + missing;
    const int width = std::min(dialog_.width() + missing, room);
    if (width <= dialog_.width()) return;
    dialog_.resize(width, dialog_.height());
    keep_inside_screen(dialog_);
    unframed_ = !framed();
  }

  // Whether the window system has reported the dialog's frame.
  bool framed() const { return dialog_.frameGeometry() != dialog_.geometry(); }

  // The dialog, whose Qt child this object is (the dialog destroys it), and the dialog's own
  // list of files: both outlive it.
  QFileDialog& dialog_;
  QTreeView& view_;
  std::array<bool, kColumns> user_sized_{};
  bool fitting_ = false;
  bool pending_ = false;
  bool unframed_ = false;  // widened before its frame was known
};

}  // namespace

void use_german_file_list(QFileDialog& dialog) {
  dialog.setOption(QFileDialog::DontUseNativeDialog, true);
  dialog.setLocale(german_locale());
  auto* list = new LocaleFileList(dialog.locale(), &dialog);
  dialog.setProxyModel(list);
  if (auto* view = dialog.findChild<QTreeView*>(QStringLiteral("treeView"))) new ColumnFit(dialog, *view, *list);
}

}  // namespace bx::platform
