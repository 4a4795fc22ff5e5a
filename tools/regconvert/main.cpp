// regconvert <sources folder> <output folder>
// Writes ORTREF/ORTREF.DBF, ORTTLREF/ORTTLREF.DBF, ... below the output folder. Nothing is
// written when a source row is faulty; the message names the file and line.

#include <cstdio>
#include <exception>

#include "register_sources.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: regconvert <sources folder> <output folder>\n");
    return 2;
  }
  try {
    const auto tables = bx::tools::convert_register_sources(argv[1]);
    for (const auto& t : tables) std::printf("%-8s %6zu records\n", t.name.c_str(), t.rows.size());
  } catch (const std::exception& e) {
    std::fprintf(stderr, "regconvert: %s\n", e.what());
    return 1;
  }
  return 0;
}
