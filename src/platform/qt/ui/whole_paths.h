#pragma once
// Paths that a message names stay whole on their line: a message box wraps before a path and
// never breaks it; a path too wide for the box is shortened in its middle. A path is a word that begins
// with "/" or "~/" (behind an opening quote or bracket) together with each following word that
// holds a "/" and begins no path of its own: "/home/anna/Meine Karten/Übersicht.pdf" is one path,
// "/home/anna ist" a path and a word.
// A text cannot show where a path with blanks ends ("/home/anna/Meine alten Karten ist leer"), so
// whoever shows it may give the paths it names: a run of words that spells one of them, or a
// folder above one, is one word whatever it holds. Without them the last part of a path with
// blanks is taken for a word of its own unless it holds a "/" (a folder text ends in one).

#include <QString>
#include <QStringView>
#include <string>
#include <string_view>
#include <vector>

class QFontMetricsF;
class QMessageBox;

namespace bx::platform {

// Whether a word begins a path; of a Windows-1252 text and of a Qt text.
bool begins_path(std::string_view word);
bool begins_path(QStringView word);

// The words of a line (split at its blanks) with the words of each path joined again by one blank;
// `paths` are the paths the line may name (see above).
std::vector<std::string> words_keeping_paths(const std::vector<std::string>& words,
                                             const std::vector<std::string>& paths = {});
std::vector<QString> words_keeping_paths(const std::vector<QString>& words, const std::vector<QString>& paths = {});

// `text` as lines of at most `width` pixels in `metrics`, each paragraph (ended by "\n") wrapped at
// its blanks with paths kept whole (those in `paths` whatever they hold); a word wider than `width`
// stands on a line of its own, up to `widest` pixels wide, and is shortened in its middle where it
// is wider still.
QString lines_keeping_paths(const QString& text, const QFontMetricsF& metrics, qreal width, qreal widest,
                            const std::vector<QString>& paths = {});

// Lays out the text of a message box that is about to show, where it names a path, as Qt would
// (Qt wraps a box's text at a width of its own and widens the box for a word that does not fit,
// up to a limit) but with its paths whole: Qt's own wrapping breaks a line after any "/". The
// paths it knows are those typed into the window that shows the box (a file dialog's or the print
// dialog's file name), which its text names. A rich text is left as it is.
void keep_paths_whole(QMessageBox& box);

}  // namespace bx::platform
