/*
 * Cuts names to the index key width, and switches a server's order for a scope, restoring the
 * previous one afterwards.
 */
#include "core/register/query.h"

#include "platform/text/cp1252.h"

namespace bx::core {

std::string name_key(std::string_view name) { return platform::cp1252_upper(name.substr(0, kNameKeyWidth)); }

OrderScope::OrderScope(DbServer& server, std::size_t order) : server_(server), previous_(server.INDEXORD()) {
  server_.SETORDER(order);
}

OrderScope::~OrderScope() { server_.SETORDER(previous_); }

}  // namespace bx::core
