#pragma once
// What the list windows ask of the register: the names of the states, districts and counties,
// one unit found by the beginning of its name, the label of a unit by its key, and the places and
// TK25 sheets whose name, number or id begins with a text, whose name contains a text, or that
// lie in a unit. Every answer is read through the register query API (named index orders, prefix
// scans). Texts are CP1252; record values come as the table holds them (names padded with
// blanks). The place filter of the place table applies to every place search.
//
// Each read selects the index order it needs and leaves its server on it, so the orders stay as
// the last search set them. Nothing read later relies on the order a search leaves: the core's
// look-ups and position computation, the mask's searches, the places window, the batch and the
// addresses window select the order of each of their reads themselves. The one reader of the
// order a table stands in is the state lists' fill (unit_names), which is meant to follow it: a
// state list opened after a list's state search reads the states in name order, after a search
// that labelled its hits with their state in key order.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace bx::lists {

// The administrative unit of a list window.
enum class Unit { Land, RegBez, Kreis };

// The length of a unit's key: the first 2, 3 or 5 digits of a municipality id.
std::size_t unit_key_width(Unit unit);

struct UnitRecord {
  std::string name;  // without trailing blanks
  std::string ags;   // the unit's key
};

struct PlaceRecord {
  std::string ort;     // place name
  std::string ags;     // municipality id
  std::string laenge;  // longitude "ggmmss.z"
  std::string breite;  // latitude "ggmmss.z"
  std::uint32_t recno = 0;  // its record number in the place table
};

struct SheetRecord {
  std::string nummer;   // TK25NR, 4 digits
  std::string name;     // TK25NAME
  std::string agsland;  // state key
  std::string agsort;   // municipality id of the sheet's reference place
};

// The unit names without trailing blanks: the states in the order the state table stands in
// (only records with a key, and none whose key is in `without_keys`), the districts and counties
// in name order, which their table then keeps.
std::vector<std::string> unit_names(Unit unit, const std::vector<std::string>& without_keys = {});
// The first unit in name order whose upper-cased name begins with the text (trimmed, upper-cased,
// cut to the width of the unit's name key); none for an empty text.
std::optional<UnitRecord> find_unit(Unit unit, std::string_view text);
// The name of the unit whose key is the start of `ags` (its first 2, 3 or 5 characters); empty
// when the register has no such unit.
std::string unit_label(Unit unit, std::string_view ags);

// Places in name order whose upper-cased name begins with the text (trimmed, upper-cased; the
// index is sought with its first 20 characters), at most `cap`.
std::vector<PlaceRecord> places_by_name(std::string_view text, std::size_t cap);
// Places in name order whose upper-cased name contains the text (trimmed, upper-cased), at most
// `cap`, read from the record `from` on (from the first place for 0).
std::vector<PlaceRecord> places_containing(std::string_view text, std::size_t cap, std::uint32_t from = 0);
// The record of the place that a computation by name takes: the first place in name order whose
// name key is that of the name (its first 20 characters, upper-cased); 0 when there is none.
std::uint32_t place_taken_by_name(std::string_view name);
// Places in id order whose municipality id begins with the text (trimmed), at most `cap`.
std::vector<PlaceRecord> places_by_id(std::string_view text, std::size_t cap);
// The places of a unit, by unit key and then name, at most `cap`.
std::vector<PlaceRecord> places_of_unit(Unit unit, std::string_view key, std::size_t cap);

// Sheets in number order whose number begins with the text (trimmed), at most `cap`.
std::vector<SheetRecord> sheets_by_number(std::string_view text, std::size_t cap);
// Sheets in name order whose upper-cased name begins with the text (trimmed, upper-cased; sought
// with its first 20 characters), at most `cap`.
std::vector<SheetRecord> sheets_by_name(std::string_view text, std::size_t cap);
// The sheets of a unit, at most `cap`: of a state by its state key (then name), of a district or
// county by the municipality id of their reference place.
std::vector<SheetRecord> sheets_of_unit(Unit unit, std::string_view key, std::size_t cap);

}  // namespace bx::lists
