#pragma once
// The status bar's message area: one line that shows as much of its text as its width holds. A
// text too long for it gives way where it says least, so that the file it names and the reason
// stay in view: first the paths in it lose their folders ("…/blattix/blattix.ini", then
// "blattix.ini"), then the words before the first path ("Einstellung nicht … blattix.ini"), and
// only when even the file's name and what follows it are too long, the text its end. The whole
// text is then the field's tip.

#include <QLabel>
#include <QString>

class QFontMetrics;

namespace bx::library {

// The text as a line of `width` pixels in `metrics` shows it, shortened as described above.
QString fit_message(const QString& text, const QFontMetrics& metrics, int width);

class MessageField final : public QLabel {
  Q_OBJECT

 public:
  explicit MessageField(QWidget* parent);

  // The whole text; the field shows it, or as much as fits.
  void set_message(const QString& text);
  const QString& message() const { return message_; }

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void fit();

  QString message_;
};

}  // namespace bx::library
