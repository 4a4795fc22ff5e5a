#pragma once
// The engine behind the TrafoLib calls: converts coordinates between geographic, Gauß-Krüger,
// UTM and UTMref on the DHDN (Bessel) and ETRS89 datums with explicit PROJ pipelines, each
// created once on first use and kept, and with GeographicLib's MGRS for the UTMref text.
//
// DHDN <-> ETRS89 uses the BeTA2007 grid inside its extent and the 7-parameter Helmert set of
// EPSG:1776 outside it. The grid file is checked at start (its structure, every node unless it is
// the published file, and control points inside Germany to 1 cm); inside its extent a failed grid conversion is an error. Gauß-Krüger is transverse Mercator on Bessel with scale 1, central
// meridian 3 × strip and false easting strip × 1,000,000 + 500,000; UTM is on GRS80.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/trafo/grid_file.h"
#include "platform/trafo/proj_handle.h"

namespace bx::platform::trafo {

inline constexpr const char* kGridFile = "BETA2007.gsb";

// The natural strip of a packed geographic longitude, as coordtrans takes it (1 to 120, strip 0
// as 120).
int natural_strip_of_packed(double packed_longitude);

class TrafoEngine {
 public:
  // search_paths: folders where PROJ looks for its data; empty means PROJ's own search.
  explicit TrafoEngine(const std::vector<std::string>& search_paths = {});
  TrafoEngine(const TrafoEngine&) = delete;
  TrafoEngine& operator=(const TrafoEngine&) = delete;

  // False when PROJ lacks the data the engine needs; error() then says what is missing.
  bool ready() const { return ready_; }
  // Why the engine is not ready, or why the last conversion failed (CP1252).
  const std::string& error() const { return error_; }

  // Converts (x, y) from one system and datum into another; see the library's codes. On
  // failure the outputs are 0.0 and the empty text.
  bool coordtrans(double x, double y, std::uint16_t system_in, std::uint16_t datum_in, double& x_out,
                  double& y_out, std::string& text_out, std::uint16_t system_out,
                  std::uint16_t datum_out, std::uint16_t strip);

 private:
  enum class Frame : std::uint8_t { Geographic, GaussKrueger, Utm };
  enum class Shift : std::uint8_t { Grid, Helmert };
  // A coordinate frame: geographic or a projection in one strip (zone), on one datum, packed into
  // ten bits, so that it travels in a register and two of them form most of a pipeline's key.
  // millions: the number in the millions of the projected easting (strip 0 as 120 or 0).
  class Place {
   public:
    static constexpr Place geographic(bool etrs) { return Place(Frame::Geographic, 0, etrs); }
    constexpr Place(Frame frame, int millions, bool etrs)
        : code_(static_cast<std::uint32_t>(frame) | static_cast<std::uint32_t>(millions) << 2 |
                static_cast<std::uint32_t>(etrs) << 9) {}
    constexpr Frame frame() const { return static_cast<Frame>(code_ & 3u); }
    constexpr int millions() const { return static_cast<int>(code_ >> 2 & 127u); }
    constexpr bool etrs() const { return (code_ >> 9 & 1u) != 0; }
    constexpr std::uint32_t code() const { return code_; }

   private:
    std::uint32_t code_;
  };

  bool fail(std::string_view text);
  bool unavailable();
  // Checks the grid file found in folders whole (see check_grid_file), then the grid's values
  // as PROJ reads them at control points; false with error_ set when it is damaged.
  bool check_grid(const std::vector<std::string>& folders);
  bool check_control_points();
  bool damaged(const std::filesystem::path& file, std::string_view why);
  // Whether a failed datum change from this position lies inside the grid's extent.
  bool inside_grid(Place from, double x, double y);
  // Runs (x, y) through the pipeline from one place to the other; geographic in radians.
  inline bool run(Place from, Place to, double& x, double& y);
  // The datum change outside the grid's extent, and the failures of run.
  bool run_outside_grid(Place from, Place to, double& x, double& y);
  PJ* pipeline(Place from, Place to, Shift shift);
  PJ* make_pipeline(Place from, Place to, Shift shift);
  static std::uint32_t key(Place from, Place to, Shift shift) {
    return from.code() | to.code() << 10 | static_cast<std::uint32_t>(shift) << 20;
  }
  static std::string projection_step(Place p, bool inverse);
  static std::string datum_steps(bool to_etrs, Shift shift);

  ProjContextPtr ctx_;
  bool ready_ = false;
  GridExtent grid_extent_;
  std::filesystem::path grid_file_;
  std::string error_;
  // Few pipelines are ever made (a handful of strips and zones). A list scanned in order is the
  // fastest look-up here: the processor predicts the matching entry and starts the conversion
  // before the key is even formed, where a hash table would make it wait for the key.
  std::vector<std::pair<std::uint32_t, ProjPtr>> pipelines_;
};

}  // namespace bx::platform::trafo
