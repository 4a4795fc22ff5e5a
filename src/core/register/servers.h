#pragma once
// The six table servers of the register. Each opens its table shared and read-only, builds its
// missing index files, opens its indexes in a fixed order (index 1 current) and returns field
// values in clear text. Each server names its index orders in its `Order` (the order number is
// the position of the index in the table's definition); searches use them through
// core/register/query.h.

#include <array>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/register/definitions.h"
#include "core/register/krypt.h"
#include "platform/table/table.h"

namespace bx::core {

// Where the register lies: folder texts (CP1252, ending in "/") and the program's name.
struct RegisterPaths {
  std::string cDaten;     // folder of the six tables (only read)
  std::string cIndex;     // folder of the index files
  std::string cProgName;  // the program's name, for captions
  // The command that builds the register in cDaten, as a user types it, which the boxes of an
  // opening without a (whole) register advise; empty: the maintenance mode's "blattix
  // service:makedatabase".
  std::string build_command = {};
};

class RegisterFolders;

class DbServer : public platform::Table {
 public:
  // One index of the server: its key text, key computation and unique flag.
  struct IndexKey {
    std::string key_text;
    platform::KeyFunction key;
    bool unique = false;
  };

  // Stems of the index files in order (index number n is element n - 1).
  std::vector<std::string> _AINDEXDATEIEN;
  // Key definitions in the same order.
  std::vector<IndexKey> _AINDEXSCHLUESSEL;

  // Builds every index file of _AINDEXDATEIEN that is missing from the register's index folder,
  // announcing each in the status bar.
  DbServer& INDEXCHECK(RegisterFolders& folders);
  // Opens the index files in order. A file that is damaged or belongs to another table or key
  // (its key text, key size or unique flag differ from the definition, or it names no table or
  // another table or state of the table than the one open) is rebuilt like a missing one. An index that can be neither opened nor rebuilt closes the server, with the reason in
  // failure(): an order number must never select another index than its own. Notes for each
  // open index whether its keys are scrambled (its key text uses KRYPTS).
  DbServer& INDEXOPEN(RegisterFolders& folders);
  // Why the server closed (CP1252, names the file and the reason): its table cannot be opened,
  // its size disagrees with its header, it lacks a field of the register table (another table in
  // its place), or an index can be neither opened nor built. Empty when it is open.
  const std::string& failure() const { return failure_; }
  // Whether the server built an index file while it opened (and announced it in the status bar).
  bool built_index() const { return built_index_; }
  // The number of the current index (0: stored order), and the choice of one by its number: the
  // data server's order under the names the look-ups use.
  std::size_t INDEXORD() const { return order(); }
  bool SETORDER(std::size_t nOrder) { return set_order(nOrder); }
  // Seeks a clear key in the current index, scrambled with KRYPTS when the index key is.
  bool SEEK(std::string_view uKey, bool lSoft = false);
  // The clear key of the current record in the current index: what SEEK compares a clear key
  // with. Empty in stored order and at end of file.
  std::string clear_key() const;

 protected:
  // Opens the table and its indexes (the server's INIT) and finds the fields that the server
  // reads once: field slot i is the field named field_names[i]. A table that cannot serve (see
  // failure()) leaves the server closed.
  DbServer(RegisterTable table, RegisterFolders& folders, std::span<const std::string_view> field_names);
  // The clear text of a scrambled field of the current record by slot: whole (trailing blanks
  // included) or without the blanks around it. A field that the table lacks reads empty.
  std::string clear_at(std::size_t slot) const { return KRYPT(stored(slot)); }
  std::string trimmed_at(std::size_t slot) const { return krypt_trimmed(stored(slot)); }
  // The value of a field that is stored in clear.
  double number_at(std::size_t slot) const { return record().number(fields_[slot]); }
  // The 0-based field position of a slot (past the last field when the table lacks it).
  std::size_t field_at(std::size_t slot) const { return fields_[slot]; }

 private:
  std::string_view stored(std::size_t slot) const { return record().get(fields_[slot]); }
  // Builds index n (0-based) into its file, announcing it; on failure closes the server.
  bool build(std::size_t n, const platform::FileAt& file);

  const TableDefinition* definition_;  // one of the static definitions of table_definition()
  std::string failure_;
  bool built_index_ = false;
  std::vector<bool> scrambled_;  // per open index (order n is element n - 1)
  std::vector<std::size_t> fields_;  // 0-based field position per slot
};

// A server whose fields are named by the enumeration FieldSlot, slot by slot.
template <class FieldSlot, std::size_t N>
class FieldServer : public DbServer {
 public:
  using Field = FieldSlot;
  // The clear text of a field of the current record, whole or without the blanks around it.
  std::string clear(Field f) const { return clear_at(static_cast<std::size_t>(f)); }
  std::string trimmed(Field f) const { return trimmed_at(static_cast<std::size_t>(f)); }

 protected:
  FieldServer(RegisterTable table, RegisterFolders& folders, const std::array<std::string_view, N>& names)
      : DbServer(table, folders, names) {}
};

enum class Tk25Field : std::size_t { TK25NAME, TK25NR, AGSLAND, AGSORT };
enum class LandField : std::size_t { BEHOERDE, BEZUG, BUNDESLAND, FAX, PLZORT, STRASSE, TELEFON, AGS };
enum class LokalField : std::size_t { BREITE_B, LAENGE_B, ORT, PLZZUS, AGS, TYP };
enum class TkKlField : std::size_t { TKKLNAME, TKKLNR, TKKLTYP };
enum class KreisField : std::size_t { KFZ, KREIS, AGS };
enum class RegBezField : std::size_t { REGBEZ, AGS };

class DBTK25 : public FieldServer<Tk25Field, 4> {
 public:
  // TKMENAME, TKMENR, TKMELAND (state id + name), TKMEORT (municipality id).
  enum class Order : std::size_t { Name = 1, Nummer, LandName, Ort };
  static constexpr RegisterTable kTable = RegisterTable::Tk25;
  explicit DBTK25(RegisterFolders& folders)
      : FieldServer(kTable, folders, {"TK25NAME", "TK25NR", "AGSLAND", "AGSORT"}) {}
  std::string TK25NAME() const { return clear(Field::TK25NAME); }
  std::string TK25NR() const { return clear(Field::TK25NR); }
  std::string AGSLAND() const { return clear(Field::AGSLAND); }
  std::string AGSORT() const { return clear(Field::AGSORT); }

  // What the position computation takes from a sheet's record, read in one visit: the number as
  // stored and, without the blanks around them, the name, the municipality id of the sheet's
  // reference place and the state id.
  struct Entry {
    std::string nummer;
    std::string name;
    std::string ags_ort;
    std::string ags_land;
  };
  Entry entry() const {
    return {clear(Field::TK25NR), trimmed(Field::TK25NAME), trimmed(Field::AGSORT), trimmed(Field::AGSLAND)};
  }
};

class DBLAND : public FieldServer<LandField, 8> {
 public:
  // LAND (state id), LANDNAME.
  enum class Order : std::size_t { Ags = 1, Name };
  static constexpr RegisterTable kTable = RegisterTable::Land;
  explicit DBLAND(RegisterFolders& folders)
      : FieldServer(kTable, folders, {"BEHOERDE", "BEZUG", "BUNDESLAND", "FAX", "PLZORT", "STRASSE", "TELEFON", "AGS"}) {}
  std::string BEHOERDE() const { return clear(Field::BEHOERDE); }
  std::string BEZUG() const { return clear(Field::BEZUG); }
  std::string BUNDESLAND() const { return clear(Field::BUNDESLAND); }
  std::string FAX() const { return clear(Field::FAX); }
  std::string PLZORT() const { return clear(Field::PLZORT); }
  std::string STRASSE() const { return clear(Field::STRASSE); }
  std::string TELEFON() const { return clear(Field::TELEFON); }
  std::string AGS() const { return clear(Field::AGS); }
};

class DBLOKAL : public FieldServer<LokalField, 6> {
 public:
  // ORTORT (name), ORTBREIT (latitude), ORTLAND, ORTAGS (municipality id), ORTREGBZ, ORTKREIS
  // (the last three: the id's state, district or county part + name).
  enum class Order : std::size_t { Name = 1, Breite, LandName, Ags, RegBezName, KreisName };
  static constexpr RegisterTable kTable = RegisterTable::Lokal;
  explicit DBLOKAL(RegisterFolders& folders)
      : FieldServer(kTable, folders, {"BREITE_B", "LAENGE_B", "ORT", "PLZZUS", "AGS", "TYP"}) {}
  std::string BREITE() const { return clear(Field::BREITE_B); }
  std::string LAENGE() const { return clear(Field::LAENGE_B); }
  std::string ORT() const { return clear(Field::ORT); }
  std::string PLZZUS() const { return clear(Field::PLZZUS); }
  std::string AGS() const { return clear(Field::AGS); }
  // The place type, stored in clear.
  double TYP() const { return number_at(static_cast<std::size_t>(Field::TYP)); }

  // The place filter: 1 main places, 2 place parts, 3 off, 4 the last of 1 and 2 again.
  DBLOKAL& FILTERTYP(int nTyp);
  // The last filter that FILTERTYP set: 0 none yet, 1 main places, 2 place parts.
  static inline int nLetzterFilter = 0;
  // FILTERTYP(3) followed by FILTERTYP(4) in their effect: the last filter that FILTERTYP set is
  // in force afterwards (none when none was set), made anew only when it is not in force.
  DBLOKAL& last_filter_again();
};

class DBTKKL : public FieldServer<TkKlField, 3> {
 public:
  // TKKLNR, TKKLNAME (series + name).
  enum class Order : std::size_t { Nummer = 1, SerieName };
  static constexpr RegisterTable kTable = RegisterTable::TkKl;
  explicit DBTKKL(RegisterFolders& folders) : FieldServer(kTable, folders, {"TKKLNAME", "TKKLNR", "TKKLTYP"}) {}
  std::string TKKLNAME() const { return clear(Field::TKKLNAME); }
  std::string TKKLNR() const { return clear(Field::TKKLNR); }
  std::string TKKLTYP() const { return clear(Field::TKKLTYP); }
};

class DBKREIS : public FieldServer<KreisField, 3> {
 public:
  // KRAGS (county id), KRKREIS (name).
  enum class Order : std::size_t { Ags = 1, Name };
  static constexpr RegisterTable kTable = RegisterTable::Kreis;
  explicit DBKREIS(RegisterFolders& folders) : FieldServer(kTable, folders, {"KFZ", "KREIS", "AGS"}) {}
  std::string KFZ() const { return clear(Field::KFZ); }
  std::string KREIS() const { return clear(Field::KREIS); }
  std::string AGS() const { return clear(Field::AGS); }
};

class DBREGBEZ : public FieldServer<RegBezField, 2> {
 public:
  // RBAGS (district id), RBREGBEZ (name).
  enum class Order : std::size_t { Ags = 1, Name };
  static constexpr RegisterTable kTable = RegisterTable::RegBez;
  explicit DBREGBEZ(RegisterFolders& folders) : FieldServer(kTable, folders, {"REGBEZ", "AGS"}) {}
  std::string REGBEZ() const { return clear(Field::REGBEZ); }
  std::string AGS() const { return clear(Field::AGS); }
};

}  // namespace bx::core
