#pragma once
// The smaller-scale map series that contain a TK25 sheet: TK50 ("L"), TK100 ("C") and TK200
// ("CC"), each numbered by the TK25 sheet in the south-west corner of its block, and the look-ups
// of their names and numbers in the table of smaller-scale sheets.

#include <cstdint>
#include <string>
#include <string_view>

namespace bx::core {

// "L" + RRCC of the 2 x 2 block's south-west sheet; "L5100" is given as "L5000".
std::string TK50(std::int32_t nNummer);
// "C" + RRCC of the 4 x 4 block; empty for columns 0 and 1.
std::string TK100(std::int32_t nNummer);
// "CC" + RRCC of the 8 x 8 block; empty for columns 0 and 1.
std::string TK200(std::int32_t nNummer);
// The smaller-scale sheets of a TK25 sheet as the current position shows them: TK50, TK100 and
// TK200 joined by two blanks each, written into `cTkKlein` (whose memory is used again).
void small_scale_sheets(std::int32_t nNummer, std::string& cTkKlein);

// Name of a smaller-scale sheet, trimmed; empty when the register lacks it.
std::string TKKLEINNAME(std::string_view cNummer);
// Number of the smaller-scale sheet of series "L", "C" or "CC" whose name begins with cName
// (first 20 characters, any case); empty when there is none.
std::string TKKLEINNUMMER(std::string_view cName, std::string_view cSerie);

}  // namespace bx::core
