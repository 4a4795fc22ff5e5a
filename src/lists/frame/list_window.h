#pragma once
// The frame of the six list windows: everything but the search. It opens and registers the
// window, shows the current position in the fields and in the unit list, follows the user's edits
// (the input edit changed last, the highlight colour, the length of the municipality id and the
// sheet number, typing in the unit edit moves the list, a list choice fills the unit edit), starts
// the computation from "&Berechnen", Return and a double click in the list, and carries colours,
// background, tool tips, status-bar descriptions, help and the saved placement. The place lists
// disable "&Berechnen" after each refresh and compute on Return only after a change; the sheet
// lists keep the button enabled and compute on every Return.

#include <QLineEdit>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "lists/frame/list_form.h"
#include "lists/frame/list_member.h"
#include "shell/frame/working_window.h"

class QKeyEvent;

namespace bx::lists {

// Shows the busy pointer for its lifetime, then the normal one.
class BusyPointer {
 public:
  BusyPointer();
  ~BusyPointer();
  BusyPointer(const BusyPointer&) = delete;
  BusyPointer& operator=(const BusyPointer&) = delete;
};

class ListWindow : public shell::FormWorkingWindow<LISTFORM> {
 public:
  // What the list of a unit found: its entries offered (and the choice, if any, computed), no
  // unit or no entry in it, or a chosen entry that could not be computed.
  enum class UnitResult { Listed, NotFound, Failed };
  // Whether the unit was found with at least one entry (the answer of the named unit searches).
  static bool listed(UnitResult r) { return r != UnitResult::NotFound; }

  const ListMember& member() const { return member_; }

  // The input edit changed last (one of the window's own, Qt children): the computation works
  // on it; none at first.
  QLineEdit* _OLETZTESFELD = nullptr;
  // The input edit shown in the changed-field colour (any control name or empty).
  std::string _CAKTIVESFELD;
  // The edit whose text changed last (place lists: since the last refresh, empty after it).
  std::string _CLETZTEAENDERUNG;
  // The unit names in the order read from the table.
  std::vector<std::string> _ALISTE;
  // The colour groups: background, input edits, result edits.
  std::vector<QWidget*> _ANEUTRAL;
  std::vector<QLineEdit*> _AEINGABE;
  std::vector<QLineEdit*> _AAUSGABE;

  // Fills the fields and the list from the current position; no field highlighted, no change
  // pending, window controls on.
  void AKTUALISIEREN() override;
  void FARBENNEU() override;
  // Return computes (place lists only after a change).
  void TASTE(QWidget& control, QKeyEvent& event) override;
  // The computation of the family, from _OLETZTESFELD.
  virtual void WERTEBERECHNEN() = 0;
  void HILFEANZEIGEN() { HILHANDBUCHSENSITIV(); }
  // The window's system menu and minimise box off or on.
  void CONTROLSAUS() { window_controls(false); }
  void CONTROLSEIN() { window_controls(true); }
  bool controls_on() const { return controls_on_; }
  // The focus to the input edit of that name; other names do nothing.
  void FOCUSNEU(std::string_view cName);
  // Moves the changed-field colour to the input edit of that name (none for other names).
  void FARBEAKTUAL(std::string_view cName);

  // Event handlers, also run when the program sets a text or moves the focus itself.
  void EDITCHANGE(QLineEdit& edit);
  void EDITFOCUSCHANGE(QLineEdit& edit, bool gained);
  void LISTBOXSELECT();
  void LISTBOXCLICK();
  // The button "&Berechnen", Return and a double click: the focus leaves the edit (which records
  // a changed edit), then the computation runs.
  void compute_request();

  QLineEdit* edit(std::string_view name) const { return LISTFORM::edit(name); }
  QLineEdit& unit_edit() const { return *edit(member_.unit_edit); }
  // The text of the unit list's current entry; empty when there is none.
  std::string current_unit_entry() const;

 protected:
  ListWindow(shell::FrameHost& host, const ListMember& member);
  ListWindow(shell::FrameHost& host, const ListMember&& member) = delete;  // the member is kept

  // The text of an edit (CP1252, untrimmed).
  std::string text(std::string_view name) const;
  // Sets an edit's text; the change counts as one also when the text stays the same.
  void set_text(QLineEdit& edit, std::string_view text);
  bool is_input(std::string_view name) const;
  // Offers the hits of a search in the chooser. With the first entry preselected (the hit already
  // computed) the chooser shows only when there is a choice, and only a later entry counts. The
  // number of the entry to compute (1 = first), 0 for none.
  int offer(const std::vector<std::string>& entries, bool preselect_first);
  // The hits of one search with their chooser entries.
  template <class Hit>
  struct HitList {
    std::vector<Hit> hits;
    std::vector<std::string> entries;
  };
  // Runs search(limit) under the busy pointer and makes each hit's entry. The search stops at
  // the limit without a word: the limit bounds the time of the search and the size of the
  // chooser, and typing more of a name or number narrows the list.
  template <class Hit, class Search, class Entry>
  static HitList<Hit> gather(std::size_t limit, Search search, Entry entry) {
    const BusyPointer pointer;
    HitList<Hit> list;
    list.hits = search(limit);
    for (const Hit& h : list.hits) list.entries.push_back(entry(h));
    return list;
  }
  // offer() for a hit list: the hit to compute, none when nothing is to be computed.
  template <class Hit>
  const Hit* offer(const HitList<Hit>& list, bool preselect_first) {
    const int n = offer(list.entries, preselect_first);
    return n == 0 ? nullptr : &list.hits[static_cast<std::size_t>(n - 1)];
  }
  // The end of the unit branch: success, the unit hint, or the failed computation of a choice.
  void unit_search_done(UnitResult result, const std::function<void()>& succeeded);
  // After a failed computation: the result fields emptied, the window controls off.
  void computation_failed();
  // After a success: controls on, the window refreshed, and the other windows when asked.
  void computation_succeeded(bool refresh_others);
  // The end of every computation: after a failure the focus goes back to the edit computed from.
  void computation_done(std::string_view computed_from);

  bool eventFilter(QObject* watched, QEvent* event) override;
  // The window's references to its controls, then the frame's.
  void release() override;

 private:
  void fill_unit_list();
  void select_unit(std::string_view text);
  void window_controls(bool on);
  void focus_to(QLineEdit& edit);
  // The input edit that has the focus loses it (as when the user leaves it).
  void leave_focused_edit();

  const ListMember& member_;  // an entry of the static list family table; no temporary binds here
  bool controls_on_ = true;
  QLineEdit* focused_edit_ = nullptr;  // the input edit that has the focus
  std::string cFokusText;              // its trimmed text when it got the focus
};

}  // namespace bx::lists
