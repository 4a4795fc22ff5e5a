#pragma once
// Computer information: the user's name, the program folders, the search for an installed
// program, and memory figures.

#include <string>
#include <string_view>
#include <vector>

namespace bx::platform {

// Name of the user the program runs as (CP1252); "" when it cannot be determined.
std::string GETNETUSERNAME();

// The folders that hold installed programs, each ending in "/": "/opt/" and "/usr/local/" where
// they exist.
std::vector<std::string> GETINSTPATH();

// The folder (ending in "/") that holds the executable cExeName: first program folder + cFolder
// (the last hit wins), then program folder by program folder the folders one level below it and,
// until something is found, two levels below: a hit two levels below ends the search, so it wins
// over a hit one level below a later program folder. "" when it is not found.
// Names keep their case (file names on Linux differ by case); the executable's name itself
// matches without regard to case.
std::string GETAPPPATH(std::string_view cExeName, std::string_view cFolder);
std::string GETAPPPATH(std::string_view cExeName, std::string_view cFolder,
                       const std::vector<std::string>& program_folders);

// The compiled-help zone setting lives in the Windows registry; there is nothing to set here.
inline void SETREGCHMHELP() {}

// Kind 0: total physical memory in bytes; 1: available physical memory in bytes; 100: memory in
// use in percent. 0 for any other kind or when the figures cannot be read.
double MEMORYEX(int nKind);
// The same figure from the text of /proc/meminfo.
double memory_figure(std::string_view meminfo, int nKind);

}  // namespace bx::platform
