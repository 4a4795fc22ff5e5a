// Fuzzes the register servers: a fuzzed register table and a fuzzed file for one of its index
// files, opened by the server of that table with the real index definitions (damaged, foreign
// and missing index files, those of another table and those whose bytes no longer match their
// checksum, are rebuilt; a table of the wrong size or without the fields of its definition is
// refused), then seeks with clear keys that the server scrambles, and steps through every order.
//   input: table selector, index selector, table length (4 bytes), table, index file

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "core/register/definitions.h"
#include "core/register/krypt.h"
#include "core/register/register_folders.h"
#include "core/register/servers.h"
#include "fuzz_files.h"
#include "platform/text/cp1252.h"

using namespace bx;
using bx::fuzz::require;
namespace fs = std::filesystem;

namespace {

std::unique_ptr<core::DbServer> make_server(core::RegisterTable table, const core::RegisterPaths& paths) {
  core::RegisterFolders folders(paths);
  switch (table) {
    case core::RegisterTable::Tk25: return std::make_unique<core::DBTK25>(folders);
    case core::RegisterTable::Land: return std::make_unique<core::DBLAND>(folders);
    case core::RegisterTable::Lokal: return std::make_unique<core::DBLOKAL>(folders);
    case core::RegisterTable::TkKl: return std::make_unique<core::DBTKKL>(folders);
    case core::RegisterTable::Kreis: return std::make_unique<core::DBKREIS>(folders);
    case core::RegisterTable::RegBez: return std::make_unique<core::DBREGBEZ>(folders);
  }
  return nullptr;
}

// The clear first part of an index key of the current record, as a user would type it.
std::string clear_key_start(const core::DbServer& s, const core::IndexDefinition& def) {
  const core::KeyPart& part = def.parts.front();
  std::string value = core::KRYPT(s.get(part.field));
  if (part.left != 0 && value.size() > part.left) value.resize(part.left);
  return part.upper ? platform::cp1252_upper(value) : value;
}

void walk(core::DbServer& s, std::size_t size) {
  std::size_t steps = 0;
  for (s.go_top(); !s.eof(); s.skip()) require(++steps <= size, "skipping forward ends");
  steps = 0;
  for (s.go_bottom(); !s.eof() && !s.bof(); s.skip(-1)) require(++steps <= size + 1, "skipping backward ends");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::InputReader in(data, size);
  const auto table = core::kRegisterTables[in.byte() % core::kRegisterTables.size()];
  const core::TableDefinition& def = core::table_definition(table);
  const std::size_t fuzzed_index = in.byte() % def.indexes.size();
  const std::string_view table_bytes = in.take(in.u32() % 65536);
  const std::string_view index_bytes = in.rest();

  static const fs::path daten = fuzz::scratch_dir() / "daten";
  static const fs::path index = fuzz::scratch_dir() / "index";
  std::error_code ec;
  fs::remove_all(daten, ec);
  fs::remove_all(index, ec);
  fs::create_directories(daten);
  fs::create_directories(index);
  fuzz::write_scratch("daten/" + std::string(def.file), table_bytes);
  fuzz::write_scratch("index/" + std::string(def.indexes[fuzzed_index].stem) + ".ntx", index_bytes);

  const core::RegisterPaths paths{daten.string() + "/", index.string() + "/", "F"};
  platform::Table plain;
  const bool table_opens = plain.open(daten / std::string(def.file));
  plain.close();

  const auto server = make_server(table, paths);
  if (!server->used()) {
    require(!server->failure().empty(), "a server that closes says why");
    return 0;
  }
  require(table_opens, "a server opens only a readable table");
  require(server->dbf().size_fits_header(), "a server opens only a table of the size its header gives");
  for (const core::RegisterField& f : def.fields) {
    const std::size_t pos = server->field_pos(f.name);
    require(pos != 0, "a server opens only a table with every field of its definition");
    const platform::DbfField& has = server->dbf().fields()[pos - 1];
    require(has.type == f.type && (f.width_from_source || has.length == f.length) &&
                (f.type != 'N' || has.decimals == f.decimals),
            "a server opens only a table whose fields have their definition's types and widths");
  }
  require(server->index_count() == def.indexes.size(), "an open server has all its indexes");
  for (std::size_t n = 1; n <= def.indexes.size(); ++n) {
    const platform::NtxIndex* x = server->index(n);
    require(platform::cp1252_iequal(x->key_text(), def.indexes[n - 1].key_text),
            "every order holds the index of its own definition");
    require(x->table_stamp() && *x->table_stamp() == server->dbf().stamp(), "every index belongs to the open table");
    require(x->has_checksum(), "every index carries the checksum of its contents");
  }

  const std::uint32_t records = server->record_count();
  for (std::size_t n = 1; n <= def.indexes.size(); ++n) {
    require(server->set_order(n), "each order can be selected");
    walk(*server, server->index(n)->size());
    for (std::uint32_t r = 1; r <= records && r <= 8; ++r) {
      server->go_to(r);
      const std::string key = clear_key_start(*server, def.indexes[n - 1]);
      if (server->SEEK(key)) require(!server->eof() && !server->deleted(), "a found record is a visible one");
      server->SEEK(key.substr(0, 1), true);
      server->skip(2);
      server->skip(-3);
    }
    if (server->SEEK(in.rest().substr(0, 24))) require(!server->eof(), "a found record is a record");
  }
  return 0;
}
