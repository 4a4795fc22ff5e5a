#pragma once
// The sheet numbers of one federal state in one map series, for the control-file editor's group
// fill: every TK25 sheet of the state in the order of the sheet-number index, or the TK50, TK100
// or TKÜ200 sheet containing it, each derived number once. One number a line, every line ending
// in CR LF.

#include <string>

namespace bx::core {
class DBTK25;
}

namespace bx::batch {

// nSerie 1 TK25, 2 TK50, 3 TK100, 4 TKÜ200; nLand 1 to 16 (the state key). The table's index
// order is the same afterwards.
std::string sheet_group(core::DBTK25& tk25, int nSerie, int nLand);

}  // namespace bx::batch
