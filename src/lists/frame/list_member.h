#pragma once
// What tells the six list windows apart: their kind, menu item, INI section and help topic, their
// form, their unit (state, district or county) with its edit and list box, the members of the
// three colour groups, the fields a refresh fills from the current position, when the window
// opens ready to list its unit, and the texts and labels of their searches.

#include <array>
#include <string>
#include <vector>

#include "core/current_position/kartenparameter.h"
#include "lists/frame/list_form.h"
#include "lists/search/list_queries.h"
#include "shell/frame/working_window.h"

namespace bx::lists {

// The two families: the place lists and the TK25 sheet lists.
enum class Family { Places, Sheets };

// When a window opens with its unit edit focused, highlighted and recorded, so that Return lists
// the unit at once: always, when the current position names a unit, or when it names one that
// exists (a state without districts has the district "nicht vorhanden").
enum class Preselect { Always, UnitNamed, UnitExists };

// A field of the window and the value of the current position that a refresh writes into it.
using FieldSource = std::string (*)(const core::Kartenparameter&);
struct FieldLink {
  std::string edit;
  FieldSource source;
};

struct ListMember {
  Family family;
  shell::WindowFrame frame;
  const ListFormSpec& (*form)();
  Unit unit;
  std::string unit_edit;  // "BUNDESLAND", "REGBEZ", "KREIS"
  std::string unit_list;  // "BUNDESLANDLISTE", ...
  FieldSource unit_value;
  // The colour groups, in order; element 1 of each is the one inspected on a colour change.
  std::array<std::string, 3> eingabe;
  std::array<std::string, 4> ausgabe;
  std::vector<std::string> neutral;
  // The fields of a refresh, in the order they are written.
  std::vector<FieldLink> fields;
  Preselect preselect;
  // Whether a refresh without a unit makes the first unit read from the table the list's current
  // entry (else the list shows none).
  bool first_entry_without_unit;
  // Keys of states that the unit list leaves out.
  std::vector<std::string> left_out_states;
  // Whether the unit search writes the found unit's name into the unit edit.
  bool completes_unit;
  // The units that label the entries of the lists by number or id, and by name.
  Unit number_label;
  Unit name_label;
  // The hint when the unit search finds no unit or no entry in it (CP1252).
  std::string unit_hint;
};

}  // namespace bx::lists
