#pragma once
// Small numeric functions and start-up of the drawing kit.

#include <cstdint>
#include <string_view>

namespace bx::graphics {

// whole(v): the one conversion of a double to whole pixels in the drawing kit: rounded half away
// from zero. A value that is not finite gives 0 and values beyond the 32-bit range saturate, so no
// such value ever reaches an integer conversion.
std::int32_t whole(double v);
// Whether v converts to pixels without saturating (finite and inside the 32-bit range).
bool convertible(double v);

// The whole part of f toward zero.
double GINTEG(double f);
// Four-quadrant arc tangent in radians; (0, -1) gives -pi, (0, 0) gives 0.
double GATAN2(double fY, double fX);
// Arc sine in radians as atan(f / sqrt(1 - f^2)); exactly 1 and -1 give pi/2 and -pi/2.
double GASIN(double f);

// The seconds elapsed since midnight (UTC), the seed of the kit's random generators.
std::uint32_t seconds_since_midnight();

// The drawing kit's version number, 12.05.
double GETGRAPHICSVERSION();

// The runtime version code of a version text: the first of "2.0", "2.5", "2.6", "2.7", "2.8" that
// occurs gives 20, 25, 26, 27, 28; none gives 27.
std::uint16_t ui_version_code(std::string_view text);
// Stores the runtime version code in nUIVersion and returns it. Qt has no runtime version text
// of that kind, so the code is the one for an unknown text.
std::uint16_t GETUIVERSION();
// Start-up routine of the drawing kit: sets nUIVersion.
void INITFUNCTION();

// Width and height of the virtual screen when there is more than one monitor, else of the
// primary screen, in pixels (through the screen service).
int GETMONITORWIDTH();
int GETMONITORHEIGHT();

}  // namespace bx::graphics
