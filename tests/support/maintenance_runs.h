#pragma once
// What tests of the maintenance mode make as a run would: its folders (held from their make on and
// marked as a run's own, so that a later run takes them for what an earlier run left) and source
// tables to build a register from.

#include <filesystem>
#include <string>

namespace bx::test {

// Makes the folder `name` in the register folder `target` as a run makes its work folder or its
// aside folder (a failed step fails the test).
void make_runs_folder(const std::filesystem::path& target, const std::string& name);
// Renames the run's folder `from` in `target` to `to` as a run renames it, its mark with it.
void rename_runs_folder(const std::filesystem::path& target, const std::string& from, const std::string& to);

// Writes empty source tables of every kind into `source`: a run with them builds the six tables,
// empty.
void write_empty_sources(const std::filesystem::path& source);

}  // namespace bx::test
