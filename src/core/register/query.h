#pragma once
// The register query API. Every search of the register names the index order it needs
// (DBTK25::Order::Nummer, ...) and selects it only for its own duration: afterwards the server
// is on its previous order again and the record the search ended on stays current.
//
//   // every sheet whose number begins with "50", at most 400
//   std::vector<std::string> numbers;
//   scan_prefix(*oDbTk25, DBTK25::Order::Nummer, "50", [&](DBTK25& t) {
//     numbers.push_back(t.TK25NR());
//     return numbers.size() < 400;
//   });
//   // the state of a state id
//   if (find(*oDbLand, DBLAND::Order::Ags, "16")) name = oDbLand->BUNDESLAND();

#include <cstddef>
#include <string>
#include <string_view>

#include "core/register/servers.h"

namespace bx::core {

// The clear key of a name in the name indexes: its first kNameKeyWidth characters, upper case.
std::string name_key(std::string_view name);

// Selects an order of a server for the life of this object, then the order it had before.
class OrderScope {
 public:
  template <class Server>
  OrderScope(Server& server, typename Server::Order order)
      : OrderScope(static_cast<DbServer&>(server), static_cast<std::size_t>(order)) {}
  ~OrderScope();
  OrderScope(const OrderScope&) = delete;
  OrderScope& operator=(const OrderScope&) = delete;

 private:
  OrderScope(DbServer& server, std::size_t order);

  // A scope guard on the stack of its caller: the server (a register global) outlives it, and a
  // temporary cannot bind to the constructor's non-const reference.
  DbServer& server_;
  std::size_t previous_;
};

// Selects an order and keeps it, for searches that leave the server on their order.
template <class Server>
void select_order(Server& server, typename Server::Order order) {
  server.SETORDER(static_cast<std::size_t>(order));
}

// Seeks a clear key in an order (a shorter key finds the first key that begins with it); true
// with that record current when found, end of file when not.
template <class Server>
bool find(Server& server, typename Server::Order order, std::string_view key) {
  const OrderScope scope(server, order);
  return server.SEEK(key);
}

// The prefix scan: seeks `prefix` (a clear key or its beginning, in the key's form: names upper
// case) in an order, then calls visit(server) on each record in that order while the record's
// key begins with the prefix and visit returns true. A prefix longer than the key is cut to the
// key's width; an empty prefix visits every record. Returns the number of records visited; the
// server ends on the record after the last one accepted (or on the one visit refused).
template <class Server, class Visit>
std::size_t scan_prefix(Server& server, typename Server::Order order, std::string_view prefix, Visit visit) {
  const OrderScope scope(server, order);
  const platform::NtxIndex* index = server.index(server.INDEXORD());
  if (index && prefix.size() > index->key_size()) prefix = prefix.substr(0, index->key_size());
  std::size_t visited = 0;
  if (!server.SEEK(prefix)) return visited;
  while (!server.eof() && server.clear_key().starts_with(prefix)) {
    ++visited;
    if (!visit(server)) break;
    server.skip();
  }
  return visited;
}

}  // namespace bx::core
