#pragma once
// The six table servers of the register. Each opens its table shared and read-only, builds its
// missing index files, opens its indexes in a fixed order (index 1 current) and returns field
// values in clear text. Each server names its index orders in its `Order` (the order number is
// the position of the index in the table's definition); searches use them through
// core/register/query.h.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "core/register/definitions.h"
#include "platform/table/table.h"

namespace bx::core {

// Where the register lies: folder texts (CP1252, ending in "/") and the program's name.
struct RegisterPaths {
  std::string cDaten;     // folder of the six tables (only read)
  std::string cIndex;     // folder of the index files
  std::string cProgName;  // the program's name, for captions
};

class DbServer : public platform::Table {
 public:
  // One index of the server: its key text, key computation and unique flag.
  struct IndexKey {
    std::string key_text;
    platform::KeyFunction key;
    bool unique = false;
  };

  // Stems of the index files in order (index number n is element n - 1).
  std::vector<std::string> AINDEXDATEIEN;
  // Key definitions in the same order.
  std::vector<IndexKey> AINDEXSCHLUESSEL;

  // Builds every index file of AINDEXDATEIEN that is missing, announcing each in the status bar.
  DbServer& INDEXCHECK();
  // Opens the index files in order. A file that is damaged or belongs to another table or key
  // (its key text, key size or unique flag differ from the definition) is rebuilt like a missing
  // one. An index that can be neither opened nor rebuilt closes the server, with the reason in
  // failure(): an order number must never select another index than its own. Notes for each
  // open index whether its keys are scrambled (its key text uses KRYPTS).
  DbServer& INDEXOPEN();
  // Why the server closed while building or opening its indexes (CP1252, names the file and
  // the reason); empty when it did not.
  const std::string& failure() const { return failure_; }
  // Seeks a clear key in the current index, scrambled with KRYPTS when the index key is.
  bool SEEK(std::string_view uKey, bool lSoft = false);
  // The clear key of the current record in the current index: what SEEK compares a clear key
  // with. Empty in stored order and at end of file.
  std::string clear_key() const;

 protected:
  // Opens the table and its indexes (the server's INIT).
  DbServer(RegisterTable table, const RegisterPaths& paths);
  // The clear text of a scrambled field of the current record, trailing blanks included.
  std::string clear(std::string_view field) const;

 private:
  // Builds index n (0-based) into its file, announcing it; on failure closes the server.
  bool build(std::size_t n, const std::filesystem::path& file);

  const TableDefinition* definition_;
  std::string index_folder_;
  std::string failure_;
  std::vector<bool> scrambled_;  // per open index (order n is element n - 1)
};

class DBTK25 : public DbServer {
 public:
  // TKMENAME, TKMENR, TKMELAND (state id + name), TKMEORT (municipality id).
  enum class Order : std::size_t { Name = 1, Nummer, LandName, Ort };
  static constexpr RegisterTable kTable = RegisterTable::Tk25;
  explicit DBTK25(const RegisterPaths& paths) : DbServer(kTable, paths) {}
  std::string TK25NAME() const { return clear("TK25NAME"); }
  std::string TK25NR() const { return clear("TK25NR"); }
  std::string AGSLAND() const { return clear("AGSLAND"); }
  std::string AGSORT() const { return clear("AGSORT"); }
};

class DBLAND : public DbServer {
 public:
  // LAND (state id), LANDNAME.
  enum class Order : std::size_t { Ags = 1, Name };
  static constexpr RegisterTable kTable = RegisterTable::Land;
  explicit DBLAND(const RegisterPaths& paths) : DbServer(kTable, paths) {}
  std::string BEHOERDE() const { return clear("BEHOERDE"); }
  std::string BEZUG() const { return clear("BEZUG"); }
  std::string BUNDESLAND() const { return clear("BUNDESLAND"); }
  std::string FAX() const { return clear("FAX"); }
  std::string PLZORT() const { return clear("PLZORT"); }
  std::string STRASSE() const { return clear("STRASSE"); }
  std::string TELEFON() const { return clear("TELEFON"); }
  std::string AGS() const { return clear("AGS"); }
};

class DBLOKAL : public DbServer {
 public:
  // ORTORT (name), ORTBREIT (latitude), ORTLAND, ORTAGS (municipality id), ORTREGBZ, ORTKREIS
  // (the last three: the id's state, district or county part + name).
  enum class Order : std::size_t { Name = 1, Breite, LandName, Ags, RegBezName, KreisName };
  static constexpr RegisterTable kTable = RegisterTable::Lokal;
  explicit DBLOKAL(const RegisterPaths& paths) : DbServer(kTable, paths) {}
  std::string BREITE() const { return clear("BREITE_B"); }
  std::string LAENGE() const { return clear("LAENGE_B"); }
  std::string ORT() const { return clear("ORT"); }
  std::string PLZZUS() const { return clear("PLZZUS"); }
  std::string AGS() const { return clear("AGS"); }
  // The place type, stored in clear.
  double TYP() const { return number("TYP"); }

  // The place filter: 1 main places, 2 place parts, 3 off, 4 the last of 1 and 2 again.
  DBLOKAL& FILTERTYP(int nTyp);
  // The last filter that FILTERTYP set: 0 none yet, 1 main places, 2 place parts.
  static inline int nLetzterFilter = 0;
};

class DBTKKL : public DbServer {
 public:
  // TKKLNR, TKKLNAME (series + name).
  enum class Order : std::size_t { Nummer = 1, SerieName };
  static constexpr RegisterTable kTable = RegisterTable::TkKl;
  explicit DBTKKL(const RegisterPaths& paths) : DbServer(kTable, paths) {}
  std::string TKKLNAME() const { return clear("TKKLNAME"); }
  std::string TKKLNR() const { return clear("TKKLNR"); }
  std::string TKKLTYP() const { return clear("TKKLTYP"); }
};

class DBKREIS : public DbServer {
 public:
  // KRAGS (county id), KRKREIS (name).
  enum class Order : std::size_t { Ags = 1, Name };
  static constexpr RegisterTable kTable = RegisterTable::Kreis;
  explicit DBKREIS(const RegisterPaths& paths) : DbServer(kTable, paths) {}
  std::string KFZ() const { return clear("KFZ"); }
  std::string KREIS() const { return clear("KREIS"); }
  std::string AGS() const { return clear("AGS"); }
};

class DBREGBEZ : public DbServer {
 public:
  // RBAGS (district id), RBREGBEZ (name).
  enum class Order : std::size_t { Ags = 1, Name };
  static constexpr RegisterTable kTable = RegisterTable::RegBez;
  explicit DBREGBEZ(const RegisterPaths& paths) : DbServer(kTable, paths) {}
  std::string REGBEZ() const { return clear("REGBEZ"); }
  std::string AGS() const { return clear("AGS"); }
};

}  // namespace bx::core
