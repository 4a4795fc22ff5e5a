#pragma once
// Writes the converted source tables as plain DBF tables, each in a sub-folder of its own name:
// <folder>/ORTREF/ORTREF.DBF, <folder>/ORTTLREF/ORTTLREF.DBF, ...

#include <filesystem>
#include <string>
#include <vector>

#include "register_sources.h"

namespace bx::tools {

// Builds every table in memory first, so that a table the engine refuses writes nothing; each
// file is then written completely or not at all. Returns false and sets error on failure.
bool write_source_tables(const std::vector<SourceTable>& tables, const std::filesystem::path& folder,
                         std::string& error);

// Converts the register sources in sources and writes the tables below folder. The sources must
// match their checksum list (SHA256SUMS) first. When a source file differs from its sum or a row
// is faulty, nothing at all is written and error names the file (and line).
bool convert_register(const std::filesystem::path& sources, const std::filesystem::path& folder,
                      std::vector<SourceTable>& tables, std::string& error);

}  // namespace bx::tools
