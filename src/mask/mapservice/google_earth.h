#pragma once
// Starting Google Earth on a KML file, each way with an argument list: the program the desktop
// associates with KML files when that is Google Earth, else Google Earth found on the PATH or in
// its usual install folder, else whatever the desktop's opener does with the file.

#include <string>

namespace bx::mask {

class GoogleEarthStarter {
 public:
  // True when one of the three ways started.
  bool start(const std::string& kml_file);
  // The Google Earth program found by the second way, remembered for the rest of the run.
  const std::string& program() const { return program_; }

 private:
  bool start_associated(const std::string& kml_file);
  bool start_program(const std::string& kml_file);

  std::string program_;
};

}  // namespace bx::mask
