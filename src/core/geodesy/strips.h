#pragma once
// Meridian strips: the strip of an easting, and the strip pair, the position in the western and
// in the eastern of the two Gauß-Krüger strips that meet near it. The member in the point's own
// strip is labelled "Koordinaten passend", the converted member "Koord. umgerechnet".

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/text/cp1252.h"

namespace bx::core {

inline constexpr std::string_view kKoordinatenPassend = "Koordinaten passend";
inline constexpr std::string_view kKoordUmgerechnet = "Koord. umgerechnet";
namespace strip_texts {
using namespace bx::platform::literals;
// The hint of a pair moved into its natural strip.
inline constexpr std::string_view kInStreifenUmgerechnet =
    "Koordinatenpaar wurde in den natürlichen Meridianstreifen umgerechnet!"_cp;
}  // namespace strip_texts
using strip_texts::kInStreifenUmgerechnet;

// The strip number in the millions of a Gauß-Krüger easting.
std::int32_t STREIFEN(double rechts);

// Strip pair of a pair already in its natural strip.
void GKNACHBARMERI(double rechts, double hoch, std::string& west_hinweis, double& west_rechts,
                   double& west_hoch, std::string& ost_hinweis, double& ost_rechts, double& ost_hoch);

// Moves a pair given in any strip into its natural strip (with a hint to the user when it does)
// and forms the strip pair. False, with all outputs untouched, when the pair has no position
// east of Greenwich and north of the equator.
bool GKNACHBARMERIKOR(double rechts, double hoch, double& rechts_kor, double& hoch_kor,
                      std::string& west_hinweis, double& west_rechts, double& west_hoch,
                      std::string& ost_hinweis, double& ost_rechts, double& ost_hoch);

// The same, giving also the packed geographic position of the corrected pair (GKTOGEO of it): the
// strip check has it already when the pair needed no move.
bool GKNACHBARMERIKOR(double rechts, double hoch, double& rechts_kor, double& hoch_kor,
                      std::string& west_hinweis, double& west_rechts, double& west_hoch,
                      std::string& ost_hinweis, double& ost_rechts, double& ost_hoch, double& lang,
                      double& breit);

// The strip check of GKNACHBARMERIKOR telling nobody: the pair in its natural strip, whether it
// had to be moved there, the strip pair (only when mit_paar) with the labels of its members, and
// the packed geographic position of the corrected pair. False, with `out` untouched, when the
// pair has no position east of Greenwich and north of the equator.
struct NaturalStrip {
  double rechts = 0.0, hoch = 0.0;
  bool moved = false;
  double west_rechts = 0.0, west_hoch = 0.0, ost_rechts = 0.0, ost_hoch = 0.0;
  std::string_view west_hinweis, ost_hinweis;
  double lang = 0.0, breit = 0.0;
};
bool into_natural_strip(double rechts, double hoch, bool mit_paar, NaturalStrip& out);

// The batch forms: no labels, no hint; the strip pair of GKNACHBARMERIKORDATEI is written only
// when mit_paar is true.
void GKNACHBARMERIDATEI(double rechts, double hoch, double& west_rechts, double& west_hoch,
                        double& ost_rechts, double& ost_hoch);
bool GKNACHBARMERIKORDATEI(double rechts, double hoch, double& rechts_kor, double& hoch_kor,
                           double& west_rechts, double& west_hoch, double& ost_rechts,
                           double& ost_hoch, bool mit_paar);
// The same, giving also the packed geographic position of the corrected pair (GKTOGEO of it).
bool GKNACHBARMERIKORDATEI(double rechts, double hoch, double& rechts_kor, double& hoch_kor,
                           double& west_rechts, double& west_hoch, double& ost_rechts,
                           double& ost_hoch, bool mit_paar, double& lang, double& breit);

}  // namespace bx::core
