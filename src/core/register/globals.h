#pragma once
// The register's table servers, one instance each while the register is open (DBOEFFNEN to
// DBSCHLIESSEN); empty otherwise.

#include <memory>

#include "core/register/servers.h"

namespace bx::core {

extern std::unique_ptr<DBTK25> oDbTk25;
extern std::unique_ptr<DBLAND> oDbLand;
extern std::unique_ptr<DBLOKAL> oDbLokal;
extern std::unique_ptr<DBTKKL> oDbTkKl;
extern std::unique_ptr<DBKREIS> oDbKreis;
extern std::unique_ptr<DBREGBEZ> oDbRegBez;

}  // namespace bx::core
