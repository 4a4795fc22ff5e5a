// regconvert <sources folder> <output folder>
// Writes ORTREF/ORTREF.DBF, ORTTLREF/ORTTLREF.DBF, ... below the output folder. Nothing is
// written when a source row is faulty; the message names the file and line.

#include <cstdio>
#include <string>
#include <vector>

#include "register_sources.h"
#include "source_writer.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: regconvert <sources folder> <output folder>\n");
    return 2;
  }
  std::vector<bx::tools::SourceTable> tables;
  std::string error;
  if (!bx::tools::convert_register(argv[1], argv[2], tables, error)) {
    std::fprintf(stderr, "regconvert: %s\n", error.c_str());
    return 1;
  }
  for (const auto& t : tables) std::printf("%-8s %6zu records\n", t.name.c_str(), t.rows.size());
  return 0;
}
