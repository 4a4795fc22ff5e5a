#pragma once
// GRAPHICS: the canvas of the drawing kit, the drawing context of one device (window, printer,
// memory bitmap or metafile). It holds the drawing state, the world coordinate system and the
// refresh image of a window device; it keeps no list of what was drawn. Each drawing method makes
// one short-lived drawing object (an OBJECTSHAPE) and has the device draw it (draw_new).
//
// The class is declared here whole; its methods are defined in one source file per group:
//   canvas_init.cpp     construction, destruction, device binding (INTERNSETDEVPAR)
//   canvas_world.cpp    world system, anchors, device queries, line/marker/raster setters
//   canvas_colours.cpp  colour setters and conversions, grey mode, fill pattern
//   canvas_refresh.cpp  refresh image, clip region, device values
//   canvas_lines.cpp    lines, line groups, points, point groups, point colour
// Further groups add their own canvas_<group>.cpp and declare their methods in the marked
// section of this header below.
//
// Device pixels: x to the right, y upward, origin at the lower-left corner of the device's canvas
// area. World point (x, y) lies at device pixel (_NOFFSETX + whole(x * _FFACTORX),
// _NOFFSETY + whole(y * _FFACTORY)); see world_to_device.

#include <array>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include <QFont>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSize>

#include "graphics/canvas/canvas_state.h"
#include "graphics/colour/color.h"
#include "graphics/devices/canvas_device.h"
#include "graphics/kit/kit.h"
#include "graphics/objects/point_list.h"
#include "graphics/pictures/picture_source.h"
#include "graphics/shape/shape_types.h"
#include "platform/qt/gdi/image_dc.h"

class QWidget;

namespace bx::graphics {

class SHAPEHANDLE;
struct CanvasSnapshot;

// A rectangle in device pixels with y up: left, bottom, width, height.
struct BoundingBox {
  int left = 0;
  int bottom = 0;
  int width = 0;
  int height = 0;
};

// Anchor codes: which point of a figure a given position denotes.
enum Anchor : int {
  kAnchorLowerLeft = 0,
  kAnchorMiddleLeft = 1,
  kAnchorUpperLeft = 2,
  kAnchorMiddleTop = 3,
  kAnchorUpperRight = 4,
  kAnchorMiddleRight = 5,
  kAnchorLowerRight = 6,
  kAnchorMiddleBottom = 7,
  kAnchorCentre = 10,
};

class GRAPHICS : public CanvasState, public CanvasBinding {
 public:
  // INIT with the device alone: the drawing area follows the device's canvas area.
  explicit GRAPHICS(CanvasDevice& device);
  // INIT with two or four arguments: as with the device alone; the further values are not used.
  GRAPHICS(CanvasDevice& device, double);
  GRAPHICS(CanvasDevice& device, double, double, double);
  // INIT (device, width, height): fixed area at (0, 0).
  GRAPHICS(CanvasDevice& device, int nWidth, int nHeight);
  // INIT (device, x, y, width, height): fixed area at (x, y).
  GRAPHICS(CanvasDevice& device, int nX, int nY, int nWidth, int nHeight);
  // DESTROY when it was not called before.
  ~GRAPHICS();
  GRAPHICS(const GRAPHICS&) = delete;
  GRAPHICS& operator=(const GRAPHICS&) = delete;

  // DESTROY: frees the refresh and save images, the font and the shapefile layers, and lets go
  // of the device. A destroyed canvas draws nothing and binds to no device again; a second
  // DESTROY does nothing.
  GRAPHICS& DESTROY();
  bool destroyed() const { return _ODEVICE == nullptr; }
  // Everything drawing code can change on the canvas, as values (see CanvasSnapshot), and
  // putting such a snapshot of this canvas back: the canvas then draws as it did when the
  // snapshot was taken (a printer starts every copy of a job so). The device stays; a destroyed
  // canvas stays destroyed.
  CanvasSnapshot snapshot() const;
  GRAPHICS& restore(const CanvasSnapshot& snapshot);

  // ---- device binding and world system (canvas_init.cpp, canvas_world.cpp) ----
  GRAPHICS& INTERNSETDEVPAR();
  GRAPHICS& SETWORLDSYSTEM(double fX, double fY);
  GRAPHICS& SETWORLDORIGIN(double nX, double nY);
  GRAPHICS& SETWORLDSYSNORM(bool lCentred = false);
  double GETWORLDCOORDX(double nX) const;  // 0.0 while the x factor is 0
  double GETWORLDCOORDY(double nY) const;
  double GETPHYSCOORDX(double fX) const;
  double GETPHYSCOORDY(double fY) const;
  double GETWORLDPOINTX(double nPoints) const;  // 0.0 while the x factor is 0
  double GETWORLDPOINTY(double nPoints) const;
  int GETDEVICEWIDTH() const { return _NMAXWIDTH; }
  int GETDEVICEHEIGHT() const { return _NMAXHEIGHT; }
  int GETDEVICETYPE() const;  // -1 once the canvas is destroyed
  // Moves (x, y) to the lower-left corner of a w x h figure placed by anchor code nCode: plain
  // arithmetic in the unit given; whole-number variables (of any integer type) receive whole
  // numbers (halves away from zero).
  GRAPHICS& GETORIGINPOINT(double& x, double& y, double w, double h, int nCode);
  template <class Whole>
    requires(std::is_integral_v<Whole> && !std::is_same_v<Whole, bool>)
  GRAPHICS& GETORIGINPOINT(Whole& x, Whole& y, double w, double h, int nCode) {
    return in_whole_numbers(x, y, [&](double& fx, double& fy) { GETORIGINPOINT(fx, fy, w, h, nCode); });
  }
  // The same for a text turned by the font angle: the offsets are taken along the turned text,
  // which reads clockwise from the x-axis (270 upward, 90 downward).
  GRAPHICS& GETORIGINPOINTANGLE(double& x, double& y, double w, double h, int nCode);
  template <class Whole>
    requires(std::is_integral_v<Whole> && !std::is_same_v<Whole, bool>)
  GRAPHICS& GETORIGINPOINTANGLE(Whole& x, Whole& y, double w, double h, int nCode) {
    return in_whole_numbers(x, y, [&](double& fx, double& fy) { GETORIGINPOINTANGLE(fx, fy, w, h, nCode); });
  }

  GRAPHICS& SETLINEPATTERN(double nStyle);
  GRAPHICS& SETLINEWIDTH(double nWidth);
  GRAPHICS& SETLINECAP(double nCap);
  GRAPHICS& SETRASTERMODE(double nMode);  // ignored in grey mode
  GRAPHICS& SETFILLHATCH(double nCode);
  GRAPHICS& SETMARKERSIZE(double fPoints);
  GRAPHICS& SETMARKERSURFACE(double nCode);
  GRAPHICS& SETMARKERLINEWIDTH(double nWidth);

  // World to device: the device point of world (x, y), offsets added before scaling. Empty when
  // it cannot be placed: a world factor of 0, or a value that is not finite or lies beyond the
  // 32-bit pixel range. Drawing objects draw nothing for such points.
  std::optional<QPoint> world_to_device(double x, double y, double fOffX = 0.0, double fOffY = 0.0) const;
  // A world length along x or y in pixels (no offset); empty as above.
  std::optional<int> world_length_x(double w) const;
  std::optional<int> world_length_y(double h) const;
  // Whether both world factors allow drawing (finite and not 0).
  bool world_usable() const;

  // ---- colours (canvas_colours.cpp) ----
  GRAPHICS& SETBACKGROUNDCOLOR();  // re-applies the current background colour
  GRAPHICS& SETBACKGROUNDCOLOR(double nColour);
  GRAPHICS& SETBACKGROUNDCOLOR(const Color& oColour);
  GRAPHICS& SETFILLCOLOR(double nColour);
  GRAPHICS& SETFILLCOLOR(const Color& oColour);
  GRAPHICS& SETGRADIENTCOLOR(double nColour);
  GRAPHICS& SETGRADIENTCOLOR(const Color& oColour);
  GRAPHICS& SETLINECOLOR(double nColour);
  GRAPHICS& SETLINECOLOR(const Color& oColour);
  GRAPHICS& SETSTRINGCOLOR(double nColour);
  GRAPHICS& SETSTRINGCOLOR(const Color& oColour);
  GRAPHICS& SETFILLHATCHCOLOR(double nColour);
  GRAPHICS& SETFILLHATCHCOLOR(const Color& oColour);
  // Rows of up to 8 colours each, the first row the upper one; values beyond 8 x 8 are ignored.
  GRAPHICS& SETFILLPATTERN(const std::vector<std::vector<ColourArg>>& aRows);
  GRAPHICS& SETBLACKANDWHITE(bool lOn = true);
  // Appends a colour to the table; returns its colour number.
  static std::uint32_t SETCOLORCODE(int nRed, int nGreen, int nBlue);

  static RgbValue CHANGENUM2RGB(double nColour);  // outside the table: black
  static RgbValue CHANGENUM2BGR(double nColour);
  static RgbValue CHANGECOLOR2RGB(const Color& oColor);
  static RgbValue CHANGECOLOR2BGR(const Color& oColor);
  static RgbValue colour_to_rgb(const ColourArg& c);  // number or object, as the setters take it
  static Color CHANGERGB2COLOR(RgbValue nRGB);
  static RgbValue CHANGERGB2INVERT(RgbValue nRGB);
  static RgbValue CHANGERGB2GRAY(RgbValue nRGB);
  static std::uint32_t CHANGERGB2NUM(RgbValue nRGB);

  // ---- refresh image, clip, device values (canvas_refresh.cpp) ----
  GRAPHICS& SETCLIPREGION();  // the whole drawing area
  GRAPHICS& SETCLIPREGION(double x, double y, double width, double height, int nMode = 0, int nOrigin = 0);
  GRAPHICS& INTERNFREEREFRESHBMP();
  GRAPHICS& INTERNFREESAVEDBMP();
  GRAPHICS& INTERNGETDEVVALUES();
  GRAPHICS& INTERNGENREFRESHBMP();
  GRAPHICS& INTERNREFRESH(const BoundingBox& oBox);
  // The start of every device's repaint: takes the device's parameters again and, when the
  // drawing area is at least 11 x 11 pixels, clips to it with its lower-left corner at
  // clip_corner and returns true; a smaller area is not painted (false).
  bool begin_repaint(QPoint clip_corner = {});

  // ---- lines and points (canvas_lines.cpp) ----
  GRAPHICS& PAINTLINE(double x1, double y1, double x2, double y2);
  GRAPHICS& PAINTLINEGROUP(PointList aPoints, double fOffX = 0.0, double fOffY = 0.0);
  GRAPHICS& PAINTPOINT(double x, double y);
  GRAPHICS& PAINTPOINTGROUP(PointList aPoints, double fOffX = 0.0, double fOffY = 0.0);
  // The colour of one pixel of the refresh image; 4294967295 when it cannot be read.
  RgbValue GETPOINTCOLOR(double x, double y);

  // ---- method groups of other source files: declare each group in its own section ----
  // markers and crosses (canvas_markers.cpp)
  GRAPHICS& PAINTMARKER(double x, double y);
  GRAPHICS& PAINTMARKERGROUP(PointList aPoints, double fOffX = 0.0, double fOffY = 0.0);
  GRAPHICS& PAINTCROSS(double x, double y);

  // areas and fills (canvas_areas.cpp). nFill 1 fills by the fill code (SETFILLHATCH); any
  // other value draws the outline only.
  GRAPHICS& PAINTRECTANGLE(double x, double y, double w, double h, int nFill = 0, int nOrigin = 0);
  GRAPHICS& PAINTRECTANGLEALIGNED(double x1, double y1, double x2, double y2, int nFill = 0, int nOrigin = 0);
  GRAPHICS& PAINTPOLYGON(PointList aPoints, int nFill = 0);
  GRAPHICS& PAINTFLOODFILL(double x, double y);  // nothing on a printer
  GRAPHICS& PAINTERASECANVAS();
  GRAPHICS& PAINTFRAMECANVAS();
  GRAPHICS& PAINTERASEAREA(double x, double y, double w, double h, int nOrigin = 0);
  // Copies an area of the refresh image into the save image (window canvases only).
  GRAPHICS& SETSAVEAREA(double x, double y, double w, double h, int nOrigin = 0);
  // Puts the saved area at a place; nothing while nothing is saved.
  GRAPHICS& PAINTSAVEDAREA(double x, double y, double w, double h, int nOrigin = 0);

  // text and fonts (canvas_text.cpp). Texts are CP1252 bytes. The font state: face name or
  // pitch-and-family number, width and height in the unit of the size mode (0 a 640 x 480 area,
  // 1 world units, 2 pixels, 3 per mille of the area, 4 a 560 x 560 area, 5 points), design code
  // (1000 strike-out + 100 underline + 10 italic + 1 light or 2 bold), angle in degrees, quality.
  // Each argument given replaces its part of the state; the font is made anew on every call.
  using FontFace = NumberVariant<std::variant<double, std::string>>;
  GRAPHICS& SETSTRINGFONT(std::optional<FontFace> uFace = {}, std::optional<double> fWidth = {},
                          std::optional<double> fHeight = {}, std::optional<double> nDesign = {},
                          std::optional<double> nRespond = {}, std::optional<double> fAngle = {},
                          std::optional<double> nQuality = {});
  GRAPHICS& INTERNGENSTRINGFONT();
  // nBkMode 10 (also when left out) leaves the background visible; any other value fills the
  // text cell.
  GRAPHICS& PAINTSTRING(double x, double y, std::string_view cText, int nOrigin = 0,
                        std::optional<int> nBkMode = {});
  // Width and height of a text in world units with the current font and angle.
  double GETSTRINGWIDTH(std::string_view cText);
  double GETSTRINGHEIGHT(std::string_view cText);
  // Shadow distance (pixels; negative: per cent of the character height), colour and direction
  // (2, 4 lower left; 1, 5 upper left; 3, 6 upper right; any other lower right). In
  // black-and-white mode the colour stays.
  GRAPHICS& SETSTRINGSHADOW(double fDistance, const ColourArg& uColour, int nDirection);
  // The text and a shadow copy, (x, y) midway between them.
  GRAPHICS& PAINTSTRINGSHADOW(double x, double y, std::string_view cText, int nOrigin = 0);
  // The text over a run of shadow copies from the shadow position toward it.
  GRAPHICS& PAINTSTRING3D(double x, double y, std::string_view cText, int nOrigin = 0);
  // The text along a circle (see OBJECTSTRINGRING); placement, sense and anchor left out are 2, 3
  // and 10.
  GRAPHICS& PAINTSTRINGRING(double x, double y, double fRadius, double fAngle, std::optional<int> nPlacement = {},
                            std::optional<int> nSense = {}, std::string_view cText = {},
                            std::optional<int> nOrigin = {});
  // Half the shadow distance in pixels, and the shadow (or text) point for an offset u in pixels.
  double shadow_half_distance() const;
  std::pair<double, double> shadow_point(double x, double y, double u, bool shadow) const;

  // gradients (canvas_gradients.cpp): from the background colour toward the gradient colour;
  // intensity 0 to 20 (below 0.1 a plain fill; left out 6), direction 0 to 3 for linear
  // gradients, spot types 0 to 3 linear and 4 to 7 a spot in a corner (see
  // objects/gradient_objects.h).
  GRAPHICS& PAINTGRADIENTCANVAS(std::optional<double> fIntensity = {}, int nDirection = 0);
  GRAPHICS& PAINTGRADIENTAREA(double x, double y, double w, double h, std::optional<double> fIntensity = {},
                              int nOrigin = 0, int nDirection = 0);
  GRAPHICS& PAINTSPOTCANVAS(std::optional<double> fIntensity = {}, int nType = 7);
  // PAINTSPOTCANVAS clipped to a rectangle; the clip rectangle is put back afterwards.
  GRAPHICS& PAINTSPOTAREA(double x, double y, double w, double h, std::optional<double> fIntensity = {},
                          int nOrigin = 0, int nType = 7);

  // ellipses and arcs (canvas_ellipses.cpp). Radii, sizes and corner sizes in world units;
  // angles in degrees from straight up toward the right, the part running clockwise from the
  // first angle to the second.
  GRAPHICS& PAINTELLIPSE(double x, double y, double rx, double ry, int nFill = 0, int nOrigin = kAnchorCentre);
  GRAPHICS& PAINTELLIPSECURVE(double x, double y, double rx, double ry, double fAngle1, double fAngle2,
                              int nOrigin = kAnchorCentre);
  GRAPHICS& PAINTELLIPSESEGMENT(double x, double y, double rx, double ry, double fAngle1, double fAngle2,
                                int nFill = 0, int nOrigin = kAnchorCentre);
  GRAPHICS& PAINTELLIPSESECTOR(double x, double y, double rx, double ry, double fAngle1, double fAngle2,
                               int nFill = 0, int nOrigin = kAnchorCentre);
  GRAPHICS& PAINTRECTANGLEROUNDED(double x, double y, double w, double h, double nCornerW, double nCornerH,
                                  int nFill = 0, int nOrigin = kAnchorLowerLeft);

  // pictures (canvas_pictures.cpp, canvas_picture_files.cpp)
  // The drawing area, or the world area placed by nAnchor (whole area when nWidth or nHeight is
  // 0), saved as file: BMP by the kit's writer, BMP by the picture save, GIF. Nothing on a
  // printer.
  GRAPHICS& SETBMPCANVASTOFILE(const std::string& cFile);
  GRAPHICS& SETBMPAREATOFILE(double nX, double nY, double nWidth, double nHeight, const std::string& cFile,
                             int nAnchor = 0);
  GRAPHICS& SETIMGCANVASTOFILE(const std::string& cFile);
  GRAPHICS& SETIMGAREATOFILE(double nX, double nY, double nWidth, double nHeight, const std::string& cFile,
                             int nAnchor = 0);
  GRAPHICS& SETGIFCANVASTOFILE(const std::string& cFile);
  GRAPHICS& SETGIFAREATOFILE(double nX, double nY, double nWidth, double nHeight, const std::string& cFile,
                             int nAnchor = 0);
  // Pictures from a file, a resource or a bitmap object (see PictureSource): stretched over the
  // drawing area, tiled over it, in their own size at world (0, 0); in their own size at (nX, nY)
  // placed by nAnchor; stretched to a world size (own size when nWidth or nHeight is 0). An
  // anchor of 101, 102 or 103 selects the whole-area drawing of that number. lTransparent leaves
  // out the colour nTransColor (9999, also when left out: the colour of the upper-left pixel after
  // the turn); nTurn turns, mirrors and (10 and more) inverts the picture. A picture file comes
  // in its natural size for the device's resolution.
  GRAPHICS& PAINTBMPCANVAS(const PictureSource& uSource, bool lTransparent = false,
                           std::optional<std::uint32_t> nTransColor = {}, int nTurn = 0);
  GRAPHICS& PAINTBMPREPEAT(const PictureSource& uSource, bool lTransparent = false,
                           std::optional<std::uint32_t> nTransColor = {}, int nTurn = 0);
  GRAPHICS& PAINTBMPRESTORE(const PictureSource& uSource, bool lTransparent = false,
                            std::optional<std::uint32_t> nTransColor = {}, int nTurn = 0);
  GRAPHICS& PAINTBMPORIGINAL(double nX, double nY, const PictureSource& uSource, int nAnchor = 0,
                             bool lTransparent = false, std::optional<std::uint32_t> nTransColor = {},
                             int nTurn = 0);
  GRAPHICS& PAINTBMPSTRETCHED(double nX, double nY, double nWidth, double nHeight, const PictureSource& uSource,
                              int nAnchor = 0, bool lTransparent = false,
                              std::optional<std::uint32_t> nTransColor = {}, int nTurn = 0);
  // A picture file at its natural size for the device's resolution, or stretched to a world size.
  GRAPHICS& PAINTBMPDIRECT(double nX, double nY, double nWidth, double nHeight, const std::string& cFile,
                           int nAnchor = 0);
  // A vector picture file (written by GENHMETAFILE) played into the world area placed by
  // nAnchor, or into the whole drawing area (also when nWidth or nHeight is 0).
  GRAPHICS& PAINTENHMETAAREA(double nX, double nY, double nWidth, double nHeight, const std::string& cFile,
                             int nAnchor = 0);
  GRAPHICS& PAINTENHMETACANVAS(const std::string& cFile);

  // splines and Bezier curves (canvas_curves.cpp)
  // The smoothing spline through {x, y} or {x, y, sigma} points: fSmooth 0 interpolates, -1
  // stands for 10000, other negative values draw straight segments.
  GRAPHICS& PAINTSPLINE(PointList aPoints, double fSmooth = 0.0);
  // A chain of cubic Bezier segments: start point, then two control points and an end point per
  // segment. lSmooth mirrors the control points at every joint so the curve has no corner there;
  // nFill 1 closes and fills the figure by the fill rule (code 160 draws the open outline).
  GRAPHICS& PAINTBEZIER(PointList aPoints, bool lSmooth = false, std::uint16_t nFill = 0);

  // control backdrops (canvas_controls.cpp)
  // A shape behind a control of a window, centred on it and larger than it, drawn in pixels of
  // the drawing area with the current line and fill settings: nForm 0 rounded rectangle, 1
  // ellipse through the control's corners, 2 circle around it, 3 star of 6 points, 4 star of 12
  // points, other values nothing. nFill 1 fills the shape. Nothing is drawn on other devices than
  // windows, nor for a control without an owner window; the world system stays as it was.
  GRAPHICS& PAINTCONTROL(const QWidget& oControl, int nForm, int nFill);

  // shapefile layers (shape/canvas_shapes.cpp). The methods that open, set up or query a layer
  // make the layer registry on their first call; the others act only on an existing one.
  GRAPHICS& SETSHAPEFILEOBJECT(std::string_view cAlias, std::string_view cFile);
  GRAPHICS& SETSHAPESELECTBOX(std::string_view cAlias, double x1, double y1, double x2, double y2);
  GRAPHICS& SETSHAPESELECTAREA(std::string_view cAlias, double x, double y, double nWidth, double nHeight);
  GRAPHICS& SETSHAPECOLORTRANS(std::string_view cAlias);
  GRAPHICS& SETSHAPECOLORRANDOM(std::string_view cAlias);
  GRAPHICS& SETSHAPECOLORNORMAL(std::string_view cAlias);
  // With no array the layer keeps its earlier colour array.
  GRAPHICS& SETSHAPECOLORARRAY(std::string_view cAlias, std::optional<std::vector<RgbValue>> aColours = std::nullopt);
  // The array written in the call: SETSHAPECOLORARRAY("GRENZE", {255, 65280}).
  GRAPHICS& SETSHAPECOLORARRAY(std::string_view cAlias, std::initializer_list<RgbValue> aColours) {
    return SETSHAPECOLORARRAY(cAlias, std::vector<RgbValue>(aColours));
  }
  GRAPHICS& GETSHAPEFILEBOX(std::string_view cAlias, std::uint32_t& nRecords, std::optional<ShapeBox>& aBox);
  GRAPHICS& GETSHAPEFIGBOXREC(std::string_view cAlias, std::int64_t nRow, std::int32_t& nRecNo, std::int32_t& nType,
                              std::optional<ShapeBox>& aBox, std::uint32_t& nParts);
  GRAPHICS& GETSHAPEFIGBOXID(std::string_view cAlias, std::int32_t nRecNo, std::int64_t& nRow, std::int32_t& nType,
                             std::optional<ShapeBox>& aBox, std::uint32_t& nParts);
  GRAPHICS& GETSHAPEFIGCOORDREC(std::string_view cAlias, std::int64_t nRow, std::int32_t& nRecNo,
                                std::int32_t& nType, std::optional<ShapeCoords>& aCoord);
  GRAPHICS& GETSHAPEFIGCOORDID(std::string_view cAlias, std::int32_t nRecNo, std::int64_t& nRow,
                               std::int32_t& nType, std::optional<ShapeCoords>& aCoord);
  // Draws a whole file as a layer named after it: outlines in the line colour, or random fills;
  // point records as pixels (nMarker 1) or crosses (any other value).
  GRAPHICS& PAINTSHAPECANVAS(std::string_view cFile, bool lRandom, double nMarker = 1);
  GRAPHICS& SETSHAPEUNSELECTAREA(std::string_view cAlias);
  GRAPHICS& SETSHAPEUNSELECTBOX(std::string_view cAlias);
  GRAPHICS& PAINTSHAPEFIGURES(std::string_view cAlias);
  GRAPHICS& SETSHAPEFILECLOSE(std::string_view cAlias);
  GRAPHICS& SETSHAPEUNEXTRACTREC(std::string_view cAlias);
  GRAPHICS& SETSHAPEEXTRACTREC(std::string_view cAlias, std::vector<std::int64_t> aRows, bool lInvert = false);
  // The layer registry, made on first use (on a destroyed canvas one that opens no layer).
  SHAPEHANDLE& shape_handle();

  // charts and fractals (charts subsystem)

  // ---- drawing-object protocol ----
  // Makes the object with the canvas and args, has the device draw it; the object dies on
  // return. Object must derive from OBJECTSHAPE.
  template <class Object, class... Args>
  GRAPHICS& draw_new(Args&&... args) {
    Object o(*this, std::forward<Args>(args)...);
    draw_object(o);
    return *this;
  }
  // Has the device draw o; a destroyed canvas has no device and draws nothing.
  void draw_object(platform::DrawObject& o) {
    if (_ODEVICE != nullptr) _ODEVICE->Draw(o);
  }

  // ---- state, read and written directly by drawing objects and devices ----
  // The drawing state and the drawing area are CanvasState's and CanvasBinding's fields.
  // The shapefile layers; made by the first shapefile call (shared_ptr so the type may stay
  // incomplete here).
  std::shared_ptr<SHAPEHANDLE> _OSHAPEHANDLE;
  CanvasDevice* _ODEVICE;  // not owned: the device owns the canvas; null once destroyed
  // Refresh image of a window canvas and its context (logical y 0 at row h - 1 + _NTOPSPACE).
  std::unique_ptr<QImage> _PREFRESHBMP;
  std::unique_ptr<platform::ImageDc> _PREFRESHMEMDC;
  // Save image of SETSAVEAREA and its context.
  std::unique_ptr<QImage> _PSAVEBMP;
  std::unique_ptr<platform::ImageDc> _PSAVEMEMDC;

  // Expires when the canvas is destroyed: a drawing object that handles pending events in the
  // middle of its DRAW (the interruptible fractal) learns from it that its window was closed.
  std::weak_ptr<const void> lifetime() const { return lifetime_; }

 private:
  std::shared_ptr<const int> lifetime_ = std::make_shared<const int>(0);
  void init();  // the steps shared by every constructor
  // Moves a point held in whole-number variables with move, which works on doubles; the
  // results are made whole (halves away from zero).
  template <class Whole, class Move>
  GRAPHICS& in_whole_numbers(Whole& x, Whole& y, Move move) {
    double fx = static_cast<double>(x), fy = static_cast<double>(y);
    move(fx, fy);
    x = static_cast<Whole>(whole(fx));
    y = static_cast<Whole>(whole(fy));
    return *this;
  }
  RgbValue grey_if_needed(RgbValue c) const { return _LBLACKWHITE ? CHANGERGB2GRAY(c) : c; }
  GRAPHICS& set_area_colour(RgbValue& field, RgbValue v);
  GRAPHICS& set_pen_colour(RgbValue& field, RgbValue v);
  // The text angle _FFONTANGLE as the font turns its text on this drawing area, in degrees:
  // negative angles lose their sign, multiples of 90 stay, any other angle is meant in a square
  // space stretched onto the area. Shared by the font and the anchor of turned text.
  double drawn_font_angle() const;
};

}  // namespace bx::graphics
