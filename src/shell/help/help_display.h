#pragma once
// The help display: the program's own help window (a text browser) showing the HTML help pages
// in help/ of the user's folder, one page per topic ("a_blattschnitt.html"), with the contents
// page index.html and the keyword index stichwort.html. Links between the pages are followed in
// the window, to the anchor they name; links to web addresses open in the web browser. Back,
// forward and home (the contents page) move through the pages shown. No network is needed.

#include <QWidget>
#include <string>
#include <string_view>

class QTextBrowser;
class QToolButton;
class QUrl;
class QVBoxLayout;

namespace bx::shell {

class HelpWindow : public QWidget {
 public:
  HelpWindow();

  // Shows the page of a topic (the contents page for a topic without a page of its own) and
  // brings the window to the front. False when the user's folder has no help pages at all.
  bool show_topic(std::string_view topic);
  // The contents page and the keyword index.
  bool show_contents();
  bool show_index();

  // Navigation: the page shown before, the page shown after it, the contents page.
  void go_back();
  void go_forward();
  void go_home();

  // The page shown (a local file), for tests.
  std::string current_page() const;
  QTextBrowser& browser() const { return *browser_; }
  QToolButton& back_button() const { return *back_; }
  QToolButton& forward_button() const { return *forward_; }

 private:
  bool show_page(const std::string& file);
  void follow(const QUrl& link);
  // The bar of the navigation buttons above the page, with their keys.
  void build_navigation(QVBoxLayout& layout);
  // While a modal dialog runs, Qt blocks every window but the dialog's own: the help window then
  // becomes a window of the dialog, which keeps it usable and above the dialog, and is a window
  // of its own again once the dialog closes.
  void join_modal_dialog();
  bool eventFilter(QObject* watched, QEvent* event) override;
  QTextBrowser* browser_;  // owned by the window
  QToolButton* back_ = nullptr;     // owned by the window
  QToolButton* forward_ = nullptr;  // owned by the window
};

// The help folder of the user's folder ("/" at the end) and the page file of a topic.
std::string help_folder();
std::string help_page(std::string_view topic);

// Shows a topic in the main window's help window; without a main window or without help pages
// it sounds a warning and answers false.
bool HELPDISPLAY(std::string_view topic);

}  // namespace bx::shell
