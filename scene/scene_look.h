// How the scene looks beyond the classic file: where the camera stands, how
// the molecule is turned, the colours and finishes, the atoms and bonds, the
// caption. A default SceneLook writes the classic scene, character for
// character, through the classic writers.
#pragma once

#include <array>
#include <ostream>
#include <string>
#include <vector>

#include "scene/scene_writer.h"

struct StructureView;

struct SceneLook {
  enum class View { Classic, Fit };
  enum class Orientation { Input, Principal };
  enum class Atoms { Dots, Balls };
  enum class Bonds { Length, Covalent };

  View Camera = View::Classic;
  Orientation Orient = Orientation::Input;
  // Degrees about the screen's x (right), y (up) and z (towards the viewer),
  // applied in that order after the orientation.
  std::array<double, 3> Rotate{{0, 0, 0}};
  // Width over height of the picture the fit view frames.
  double Aspect = 4.0 / 3.0;
  // "R,G,B" with components from 0 to 1; empty: POV-Ray's black.
  std::string Background;
  std::string Positive = "1,0,0";
  std::string Negative = "0,0,1";
  double Transparency = 0;  // of the lobes, 0 opaque to 1 invisible
  bool Specular = false;    // lobes with a highlight instead of POV-Ray's plain finish
  bool ElementColours = false;  // every element its own colour, H, C, N and O included
  Atoms AtomStyle = Atoms::Dots;
  Bonds BondRule = Bonds::Length;
  std::string Caption;  // UTF-8; empty: none

  // True when the classic writers produce the scene.
  bool Classic() const;
  bool ClassicPlacement() const;
};

// The publication look: fit view, principal orientation, white background,
// element colours, balls, covalent bonds and lobes with a highlight in
// colours no element takes.
SceneLook PublicationLook();

// The turn of the scene: screen coordinates (right-handed, x right, y up,
// z towards the viewer) = Turn x (input - Centre), in grid units.
struct SceneTurn {
  double Turn[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  double Centre[3] = {0, 0, 0};
  void Apply(const float input[3], double screen[3]) const;
};

// The turn the look asks for, about the atoms' centroid. Principal axes are
// those of the atom positions: longest to x, flattest to z.
SceneTurn TurnOf(const StructureView& view, const SceneLook& look);

// What the fit view needs of everything drawn, in screen coordinates; fed
// with the surface vertices as the walk writes them. Beside the box it keeps,
// for the slopes of the picture's edges, the furthest reach of the points
// towards each edge, which fixes the camera distance at which the nearest
// parts just fit.
class ScreenBounds : public TriangleSink {
 public:
  ScreenBounds(const SceneTurn& turn, const SceneLook& look);
  void Add(const TriangleRecord& record) override;
  void AddPoint(const float input[3], double radius);
  bool Empty() const { return Lo[0] > Hi[0]; }
  double Lo[3] = {1e300, 1e300, 1e300};
  double Hi[3] = {-1e300, -1e300, -1e300};
  // Slopes: margin over the tangent of half the view angle, across and up.
  double SlopeX, SlopeY;
  // Largest z + SlopeX x, z - SlopeX x, z + SlopeY y, z - SlopeY y.
  double Reach[4] = {-1e300, -1e300, -1e300, -1e300};
  // The outermost points of the (x, z) and (y, z) projections in evenly
  // spread directions: the corners of their outlines, from which the
  // picture's extent at any camera distance follows.
  static constexpr int Directions = 72;
  struct Support {
    double Value = -1e300;
    double Across = 0, Depth = 0;  // x or y, and z
  };
  Support Outline[2][Directions];
  double Cos[Directions], Sin[Directions];
  // The middle of the axis (0: x, 1: y) that puts the picture's extents on
  // both sides equal for a camera at distance on the z axis.
  double Balanced(int axis, double distance) const;

 private:
  const SceneTurn& Turn;
};

// The fit view: horizontal view angle in degrees, the margin round the
// picture as a factor, and the share of the picture's height kept for the
// caption at the bottom.
constexpr double FitAngle = 30, FitMargin = 1.08, CaptionShare = 0.12;

// A bond of the model: atoms a < b.
struct Bond {
  int First, Second;
};
// Covalent radius in angstrom of an element symbol; 1.5 for unknown symbols.
double CovalentRadius(const std::string& symbol);
// Pairs in the classic order (a ascending, then b ascending). Length: closer
// than bondLength angstrom, as the classic model tests it; covalent: closer
// than 1.15 times the sum of the two covalent radii.
std::vector<Bond> FindBonds(const StructureView& view, int scale, float bondLength, SceneLook::Bonds rule);
// "R,G,B" of an element index: the classic four and the table beyond them,
// or with element colours every element its CPK-like colour.
std::string AtomColour(const StructureView& view, int element, const SceneLook& look);
// The symbol of an element index; empty outside the table.
std::string SymbolOf(const StructureView& view, int element);
// Radius in angstrom of an atom drawn as a ball.
double BallRadius(const std::string& symbol);

// Header with the lobes' and atoms' colours of the look.
void WriteLookHeader(std::ostream& out, const StructureView& view, const SceneLook& look);
// The ball-and-stick model of the look.
void WriteLookStructure(std::ostream& out, const StructureView& view, int scale, float bondLength,
                        const SceneLook& look);
// Camera, lights, background, the placement of both objects and the caption.
// bounds holds the surface; the atoms are added here.
void WriteLookTrailer(std::ostream& out, int scale, bool showStructure, const StructureView& view,
                      const SceneLook& look, const SceneTurn& turn, ScreenBounds bounds);

// The font file the caption is set in: DejaVu Sans where it is installed,
// else a font POV-Ray ships, found on its library path.
std::string CaptionFont();
