// The looks of the scene beyond the classic file. Numbers the classic file
// does not fix are written with "%g" in the C locale like the rest.
#include "scene/scene_look.h"

#include <Eigen/Eigenvalues>
#include <algorithm>
#include <cmath>
#include <sstream>
#include <unistd.h>

#include "scene/number_text.h"
#include "scene/structure_view.h"

namespace {

// Multiplies an angle in degrees to give radians, for std::cos and std::sin.
constexpr double DegreesToRadians = 3.14159265358979323846 / 180;

// Symbol is matched exactly, so case counts. Cpk has the same "R,G,B" form as the look's colours.
struct ElementRow {
  const char* Symbol;
  double Covalent;   // angstrom
  const char* Cpk;   // "R,G,B"
};

// Covalent radii (Cordero et al. 2008, sp3 carbon) and the CPK-like colours
// molecular viewers use; the lobes of the publication look take colours
// none of these is near.
constexpr ElementRow Elements[] = {
    {"H", 0.31, ".92,.92,.92"}, {"He", 0.28, ".85,1,1"},    {"Li", 1.28, ".8,.5,1"},   {"Be", 0.96, ".76,1,0"},
    {"B", 0.84, "1,.71,.71"},   {"C", 0.76, ".42,.42,.42"}, {"N", 0.71, ".19,.31,.97"}, {"O", 0.66, "1,.05,.05"},
    {"F", 0.57, ".56,.88,.31"}, {"Ne", 0.58, ".7,.89,.96"}, {"Na", 1.66, ".67,.36,.95"}, {"Mg", 1.41, ".54,1,0"},
    {"Al", 1.21, ".75,.65,.65"}, {"Si", 1.11, ".94,.78,.63"}, {"P", 1.07, "1,.5,0"},    {"S", 1.05, "1,1,.19"},
    {"Cl", 1.02, ".12,.94,.12"}, {"Ar", 1.06, ".5,.82,.89"}, {"K", 2.03, ".56,.25,.83"}, {"Ca", 1.76, ".24,1,0"},
    {"Zn", 1.22, ".49,.5,.69"},  {"Ga", 1.22, ".76,.56,.56"}, {"Ge", 1.20, ".4,.56,.56"}, {"As", 1.19, ".74,.5,.89"},
    {"Se", 1.20, "1,.63,0"},     {"Br", 1.20, ".65,.16,.16"}, {"Kr", 1.16, ".36,.72,.82"}, {"Sn", 1.39, ".4,.5,.5"},
    {"I", 1.39, ".58,0,.58"},    {"Xe", 1.40, ".26,.62,.69"},
};

// Linear search of the table; a symbol not in it gives nullptr.
const ElementRow* Row(const std::string& symbol) {
  for (const auto& row : Elements) {
    if (symbol == row.Symbol) return &row;
  }
  return nullptr;
}

// The value is narrowed to float before RealText formats it.
std::string Real(double value) { return RealText(static_cast<float>(value)); }

// Three numbers joined by commas, the inside of a POV-Ray vector.
std::string Triple(double x, double y, double z) { return Real(x) + "," + Real(y) + "," + Real(z); }

// The text of a POV-Ray string literal: quotes and backslashes escaped,
// control characters left out.
std::string Quoted(const std::string& text) {
  // Only bytes below 0x20 and 0x7f are dropped, so UTF-8 sequences pass through whole.
  std::string quoted = "\"";
  for (const char c : text) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) continue;
    if (c == '"' || c == '\\') quoted += '\\';
    quoted += c;
  }
  return quoted + "\"";
}

// Sum of the components of "R,G,B"; the caption is dark on a light background.
bool LightColour(const std::string& colour) {
  // Reads with the classic locale so "." is the decimal point. The comma after each component is
  // consumed, and reading stops at the first piece that is not a number. For example "1,1,1" sums
  // to 3 and is light, while ".1,.1,.1" sums to 0.3 and is dark.
  double sum = 0;
  std::istringstream in(colour);
  in.imbue(std::locale::classic());
  double component;
  char comma;
  while (in >> component) {
    sum += component;
    in >> comma;
  }
  return sum > 1.5;
}

// product = a · b. product must not be a or b; TurnOf multiplies into a separate array and copies
// back.
void Multiply(const double a[3][3], const double b[3][3], double product[3][3]) {
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) {
      product[i][j] = a[i][0] * b[0][j] + a[i][1] * b[1][j] + a[i][2] * b[2][j];
    }
  }
}

// Turn by degrees about axis 0, 1 or 2, right-handed.
void TurnAbout(int axis, double degrees, double turn[3][3]) {
  // p and q are the two axes after axis, in cyclic order. For axis 2 (z), p = 0 and q = 1, giving
  // x' = c·x − s·y and y' = s·x + c·y.
  const double c = std::cos(degrees * DegreesToRadians), s = std::sin(degrees * DegreesToRadians);
  const int p = (axis + 1) % 3, q = (axis + 2) % 3;
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) turn[i][j] = i == j ? 1 : 0;
  }
  turn[p][p] = c;
  turn[p][q] = -s;
  turn[q][p] = s;
  turn[q][q] = c;
}

}  // namespace

// The camera, orientation and rotation are the classic ones; the trailer then writes the plain
// flip-and-shift transform.
bool SceneLook::ClassicPlacement() const {
  return Camera == View::Classic && Orient == Orientation::Input && Rotate[0] == 0 && Rotate[1] == 0 &&
         Rotate[2] == 0;
}

// The colours are compared as text, so only the exact strings "1,0,0" and "0,0,1" count as the
// classic lobes.
bool SceneLook::Classic() const {
  return ClassicPlacement() && Background.empty() && Positive == "1,0,0" && Negative == "0,0,1" &&
         Transparency == 0 && !Specular && !ElementColours && AtomStyle == Atoms::Dots &&
         BondRule == Bonds::Length && Caption.empty();
}

// Caption stays empty and Aspect stays default; ResolveLook sets the aspect, and the caller sets
// the caption.
SceneLook PublicationLook() {
  SceneLook look;
  look.Camera = SceneLook::View::Fit;
  look.Orient = SceneLook::Orientation::Principal;
  look.Background = "1,1,1";
  look.Positive = ".85,.2,.6";
  look.Negative = ".1,.65,.6";
  look.Transparency = 0.25;
  look.Specular = true;
  look.ElementColours = true;
  look.AtomStyle = SceneLook::Atoms::Balls;
  look.BondRule = SceneLook::Bonds::Covalent;
  return look;
}

// screen = Turn · (input − Centre): the input point is taken about the centroid and turned into
// screen axes.
void SceneTurn::Apply(const float input[3], double screen[3]) const {
  const double d[3] = {input[0] - Centre[0], input[1] - Centre[1], input[2] - Centre[2]};
  for (int i = 0; i < 3; ++i) screen[i] = Turn[i][0] * d[0] + Turn[i][1] * d[1] + Turn[i][2] * d[2];
}

// Centre is the mean of the atom positions; with no atoms it keeps its default. Turn keeps its
// default unless the principal orientation applies and there are at least two atoms. Any rotations
// of the look are then applied on top.
SceneTurn TurnOf(const StructureView& view, const SceneLook& look) {
  SceneTurn turn;
  const std::size_t count = view.Atoms.size();
  for (const auto& atom : view.Atoms) {
    for (int k = 0; k < 3; ++k) turn.Centre[k] += atom.Position[k] / static_cast<double>(count);
  }
  if (look.Orient == SceneLook::Orientation::Principal && count > 1) {
    Eigen::Matrix3d spread = Eigen::Matrix3d::Zero();
    for (const auto& atom : view.Atoms) {
      const Eigen::Vector3d d(atom.Position[0] - turn.Centre[0], atom.Position[1] - turn.Centre[1],
                              atom.Position[2] - turn.Centre[2]);
      // The sum of outer products of the offsets from the centroid, a symmetric 3×3 matrix.
      spread += d * d.transpose();
    }
    // Eigenvalues ascending: the flattest direction first, the longest last.
    const Eigen::SelfAdjointEigenSolver<Eigen::Matrix3d> solver(spread);
    // The direction of largest spread becomes screen x, and the flattest becomes the viewing axis
    // z, so the molecule is seen broadside.
    Eigen::Vector3d along = solver.eigenvectors().col(2), facing = solver.eigenvectors().col(0);
    // Each axis points the way of its largest input component, so a molecule
    // already lying along x and facing +z is not turned over.
    const auto settle = [](Eigen::Vector3d& axis) {
      Eigen::Index largest;
      axis.cwiseAbs().maxCoeff(&largest);
      if (axis[largest] < 0) axis = -axis;
    };
    settle(along);
    settle(facing);
    // up = facing × along makes (along, up, facing) right-handed, so along × up gives facing.
    const Eigen::Vector3d up = facing.cross(along);
    // The rows of Turn are the new axes, so Turn maps input offsets to screen coordinates.
    for (int j = 0; j < 3; ++j) {
      turn.Turn[0][j] = along[j];
      turn.Turn[1][j] = up[j];
      turn.Turn[2][j] = facing[j];
    }
  }
  // The rotations are about x, then y, then z, in screen axes. Each premultiplies the turn, so the
  // z turn acts last.
  for (int axis = 0; axis < 3; ++axis) {
    if (look.Rotate[axis] == 0) continue;
    double about[3][3], turned[3][3];
    TurnAbout(axis, look.Rotate[axis], about);
    Multiply(about, turn.Turn, turned);
    std::copy(&turned[0][0], &turned[0][0] + 9, &turn.Turn[0][0]);
  }
  return turn;
}

// SlopeY uses the aspect because the vertical half-angle's tangent is the horizontal one divided
// by the aspect. It is divided by 1 − CaptionShare because the caption takes that share of the
// height. Cos and Sin tabulate Directions angles evenly spaced around the circle.
ScreenBounds::ScreenBounds(const SceneTurn& turn, const SceneLook& look) : Turn(turn) {
  const double tanHorizontal = std::tan(FitAngle / 2 * DegreesToRadians);
  SlopeX = FitMargin / tanHorizontal;
  SlopeY = FitMargin * look.Aspect / tanHorizontal / (look.Caption.empty() ? 1 : 1 - CaptionShare);
  for (int k = 0; k < Directions; ++k) {
    Cos[k] = std::cos(2 * 3.14159265358979323846 * k / Directions);
    Sin[k] = std::sin(2 * 3.14159265358979323846 * k / Directions);
  }
}

void ScreenBounds::Add(const TriangleRecord& record) {
  // Each vertex of a triangle counts as a point of zero radius.
  for (const auto& vertex : record.Vertex) AddPoint(vertex, 0);
}

// Grows the screen box Lo..Hi by the radius. Reach holds, per picture edge (right, left, top,
// bottom), the camera distance that edge needs. Outline keeps, for x and for y, the support point
// of each disc in each tabulated direction.
void ScreenBounds::AddPoint(const float input[3], double radius) {
  double screen[3];
  Turn.Apply(input, screen);
  for (int k = 0; k < 3; ++k) {
    Lo[k] = std::min(Lo[k], screen[k] - radius);
    Hi[k] = std::max(Hi[k], screen[k] + radius);
  }
  // A sphere reaches furthest along (slope, 1) by its radius times that vector's length.
  const double reachX = radius * std::sqrt(1 + SlopeX * SlopeX), reachY = radius * std::sqrt(1 + SlopeY * SlopeY);
  // For example, a point at screen x = 2, z = 1 with radius 0 and SlopeX = 3 needs Reach[0] ≥ 7
  // for the right edge and Reach[1] ≥ −5 for the left.
  Reach[0] = std::max(Reach[0], screen[2] + SlopeX * screen[0] + reachX);
  Reach[1] = std::max(Reach[1], screen[2] - SlopeX * screen[0] + reachX);
  Reach[2] = std::max(Reach[2], screen[2] + SlopeY * screen[1] + reachY);
  Reach[3] = std::max(Reach[3], screen[2] - SlopeY * screen[1] + reachY);
  for (int axis = 0; axis < 2; ++axis) {
    for (int k = 0; k < Directions; ++k) {
      const double c = Cos[k], s = Sin[k];
      const double across = screen[axis] + radius * c, depth = screen[2] + radius * s;
      // value is the disc's support in direction (c, s): the centre's projection plus the radius,
      // since c² + s² = 1. The point stored is the disc's extreme point in that direction.
      const double value = across * c + depth * s;
      Support& best = Outline[axis][k];
      if (value > best.Value) best = {value, across, depth};
    }
  }
}

// Bisects the middle between Lo and Hi over 100 steps. It looks for the point where the widest
// tangent of the angle seen from the camera at distance is the same on both sides of the middle.
// Each tangent is the offset across divided by the depth gap.
double ScreenBounds::Balanced(int axis, double distance) const {
  const auto extent = [&](double middle, double sign) {
    double widest = -1e300;
    for (const Support& point : Outline[axis]) {
      widest = std::max(widest, sign * (point.Across - middle) / (distance - point.Depth));
    }
    return widest;
  };
  // The extent above the middle shrinks and the one below grows as the middle rises.
  double low = Lo[axis], high = Hi[axis];
  for (int step = 0; step < 100; ++step) {
    const double middle = (low + high) / 2;
    (extent(middle, 1) > extent(middle, -1) ? low : high) = middle;
  }
  return (low + high) / 2;
}

// An unknown symbol gets 1.5 Å.
double CovalentRadius(const std::string& symbol) {
  const ElementRow* row = Row(symbol);
  return row ? row->Covalent : 1.5;
}

// With element colours, the table's CPK colour is used when the symbol is known. Otherwise indices
// 0 to 3 take the fixed colours that match Atom0–Atom3 in WriteLookHeader. Any remaining case goes
// to ElementColour of the symbol.
std::string AtomColour(const StructureView& view, int element, const SceneLook& look) {
  static const char* const Classic[] = {"1,1,1", ".3,.3,.3", "0,0,1", "1,0,0"};
  const std::string symbol = SymbolOf(view, element);
  if (look.ElementColours) {
    const ElementRow* row = Row(symbol);
    if (row) return row->Cpk;
  } else if (element >= 0 && element < 4) {
    return Classic[element];
  }
  return ElementColour(symbol);
}

std::string SymbolOf(const StructureView& view, int element) {
  // Empty for a negative index or one past the symbols.
  return element >= 0 && static_cast<std::size_t>(element) < view.Symbols.size() ? view.Symbols[element]
                                                                                  : std::string();
}

// For example, H gives 0.35 · 0.31 = 0.11, raised to 0.18; C gives 0.266; an unknown symbol gives
// 0.525.
double BallRadius(const std::string& symbol) { return std::max(0.18, 0.35 * CovalentRadius(symbol)); }

std::vector<Bond> FindBonds(const StructureView& view, int scale, float bondLength, SceneLook::Bonds rule) {
  std::vector<Bond> bonds;
  const auto symbol = [&view](int element) {
    return element >= 0 && static_cast<std::size_t>(element) < view.Symbols.size() ? view.Symbols[element]
                                                                                    : std::string();
  };
  const int count = static_cast<int>(view.Atoms.size());
  for (int a = 0; a + 1 < count; ++a) {
    for (int b = a + 1; b < count; ++b) {
      const float d = BondDistance(view.Atoms[a].Position, view.Atoms[b].Position);
      if (d == 0.0f) continue;
      const bool bonded =
          rule == SceneLook::Bonds::Length
              ? static_cast<double>(d) / scale < bondLength
              : static_cast<double>(d) / scale <
                    1.15 * (CovalentRadius(symbol(view.Atoms[a].Element)) + CovalentRadius(symbol(view.Atoms[b].Element)));
      if (bonded) bonds.push_back({a, b});
    }
  }
  return bonds;
}

void WriteLookHeader(std::ostream& out, const StructureView& view, const SceneLook& look) {
  // POV-Ray reads the caption's text as UTF-8 only with this setting.
  if (!look.Caption.empty()) out << "global_settings { charset utf8 }\n";
  const std::string finish =
      look.Specular ? " finish { ambient .12 diffuse .75 specular .6 roughness .015 }" : std::string();
  const std::string transmit = Real(look.Transparency);
  // Transmit is the look's transparency, so 0 gives opaque lobes.
  out << "#declare positive = texture { pigment { color rgbt <" << look.Positive << "," << transmit << "> }"
      << finish << " }\n#declare negative = texture { pigment { color rgbt <" << look.Negative << "," << transmit
      << "> }" << finish << " }\n";
  if (!look.ElementColours) {
    out << "#declare Atom0 = color rgb<1,1,1>;\n"
           "#declare Atom1 = color rgb<.3,.3,.3>;\n"
           "#declare Atom2 = color rgb<0,0,1>;\n"
           "#declare Atom3 = color rgb<1,0,0>;\n";
  }
  // Marks the element indices some atom uses; indices outside the symbols are ignored.
  std::vector<bool> used(view.Symbols.size(), false);
  for (const StructureView::Atom& atom : view.Atoms) {
    if (atom.Element >= 0 && static_cast<std::size_t>(atom.Element) < used.size()) used[atom.Element] = true;
  }
  // Atom0–Atom3 are already declared in the classic colours, so declaring starts at 4; with
  // element colours every used index is declared, from 0.
  for (std::size_t element = look.ElementColours ? 0 : 4; element < used.size(); ++element) {
    if (!used[element]) continue;
    out << "#declare Atom" << element << " = color rgb<" << AtomColour(view, static_cast<int>(element), look)
        << ">;\n";
  }
  out << (look.Specular ? "#declare BondFinish = finish { ambient .12 diffuse .7 specular .4 roughness .02 }\n"
                        : "#declare BondFinish = finish {}\n");
}

// Dots write each atom with WriteSphere. Balls write a sphere of BallRadius · scale coloured
// Atom<element>, which relies on WriteLookHeader having declared that colour. Bonds come from the
// same rule the glTF writer uses.
void WriteLookStructure(std::ostream& out, const StructureView& view, int scale, float bondLength,
                        const SceneLook& look) {
  const bool balls = look.AtomStyle == SceneLook::Atoms::Balls;
  // Dots: the classic 0.05 angstrom for atoms and bonds; balls: sticks of 0.1.
  const float stickRadius = static_cast<float>(scale * (balls ? 0.1L : 0.05L));
  WriteStructureOpening(out, stickRadius);
  for (const StructureView::Atom& atom : view.Atoms) {
    if (!balls) {
      WriteSphere(out, atom.Position, atom.Element);
      continue;
    }
    const std::string symbol = atom.Element >= 0 && static_cast<std::size_t>(atom.Element) < view.Symbols.size()
                                   ? view.Symbols[atom.Element]
                                   : std::string();
    char position[MaxTripleText];
    out << "sphere { <" << std::string(position, AppendTriple(position, atom.Position)) << ">, "
        << Real(BallRadius(symbol) * scale) << " pigment { color Atom" << atom.Element
        << "}\nfinish{BondFinish} }\n";
  }
  for (const Bond& bond : FindBonds(view, scale, bondLength, look.BondRule)) {
    WriteBond(out, view.Atoms[bond.First].Element, view.Atoms[bond.Second].Element, view.Atoms[bond.First].Position,
              view.Atoms[bond.Second].Position);
  }
  WriteStructureClosing(out);
}

// Returns the first readable DejaVu Sans path; otherwise a bare file name, left for POV-Ray to
// find.
std::string CaptionFont() {
  const char* const candidates[] = {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                                    "/usr/local/share/fonts/truetype/dejavu/DejaVuSans.ttf"};
  for (const char* path : candidates) {
    if (access(path, R_OK) == 0) return path;
  }
  return "cyrvetic.ttf";
}

// bounds is taken by value, so the atoms added here do not change the caller's copy. placement is
// the classic depth of 10 Å in grid units.
void WriteLookTrailer(std::ostream& out, int scale, bool showStructure, const StructureView& view,
                      const SceneLook& look, const SceneTurn& turn, ScreenBounds bounds) {
  const long long placement = 10LL * scale;
  // POV-Ray's frame is left-handed: the screen's z towards the viewer is its -z.
  double matrix[3][3];  // POV-Ray coordinates from input coordinates
  double shift[3];
  // The caption stands in a plane between the camera and the molecule.
  double cameraZ = 0, captionZ = 0, viewHeight = 0, viewWidth = 0;
  if (look.Camera == SceneLook::View::Fit) {
    if (showStructure) {
      const bool balls = look.AtomStyle == SceneLook::Atoms::Balls;
      for (const auto& atom : view.Atoms) {
        const std::string symbol = atom.Element >= 0 && static_cast<std::size_t>(atom.Element) < view.Symbols.size()
                                       ? view.Symbols[atom.Element]
                                       : std::string();
        bounds.AddPoint(atom.Position, (balls ? BallRadius(symbol) : 0.05) * scale);
      }
    }
    if (bounds.Empty()) {
      const float centre[3] = {static_cast<float>(turn.Centre[0]), static_cast<float>(turn.Centre[1]),
                               static_cast<float>(turn.Centre[2])};
      // With nothing to frame, a sphere of 1 Å around the centroid stands in.
      bounds.AddPoint(centre, scale);
    }
    // A point (x, y, z) is inside the picture, with the margin, when the
    // camera stands at least z + slope |x - middle| in front of the plane z = 0,
    // and likewise for y; with the middle balancing both sides that distance
    // is the mean of the two reaches.
    const double distance = std::max({(bounds.Reach[0] + bounds.Reach[1]) / 2, (bounds.Reach[2] + bounds.Reach[3]) / 2,
                                      bounds.Hi[2] + 0.5 * scale});
    const double tanHorizontal = std::tan(FitAngle / 2 * DegreesToRadians);
    const double tanVertical = tanHorizontal / look.Aspect;
    // The caption's share of the picture lifts the molecule by half of it.
    const double lift = look.Caption.empty() ? 0 : CaptionShare * tanVertical * distance;
    // The reaches balance the side that fills the picture; the other side,
    // seen from further off than its reaches ask, is balanced at this distance.
    const double middle[3] = {bounds.Balanced(0, distance), bounds.Balanced(1, distance) - lift, 0};
    cameraZ = -distance;
    for (int i = 0; i < 3; ++i) {
      const double sign = i == 2 ? -1 : 1;
      // matrix and shift take an input point p to S · (Turn · (p − Centre) − middle), where S
      // flips z for POV-Ray's left-handed frame.
      for (int j = 0; j < 3; ++j) matrix[i][j] = sign * turn.Turn[i][j];
      shift[i] = -sign * (turn.Turn[i][0] * turn.Centre[0] + turn.Turn[i][1] * turn.Centre[1] +
                          turn.Turn[i][2] * turn.Centre[2] + middle[i]);
    }
    // The caption plane lies halfway between the camera and the nearest point, and viewHeight and
    // viewWidth are the visible size at that plane.
    const double near = (distance - bounds.Hi[2]) / 2;
    viewHeight = 2 * near * tanVertical;
    viewWidth = 2 * near * tanHorizontal;
    captionZ = cameraZ + near;
    // A dim light at the camera and a full light above, to the right and on the camera's side.
    out << "camera { location <0,0," << Real(cameraZ) << ">\nright x*" << Real(look.Aspect) << " up y angle "
        << Real(FitAngle) << "\nlook_at <0,0,0> }\n"
        << "light_source { <0,0," << Real(cameraZ) << "> color rgb<0.5,0.5,0.5> }\n"
        << "light_source { <" << Triple(distance, distance / 2, -1.5 * distance) << "> color rgb 1 }\n";
  } else {
    // Turned about the centroid, which stays where the classic placement puts it.
    for (int i = 0; i < 3; ++i) {
      const double sign = i == 2 ? -1 : 1;
      for (int j = 0; j < 3; ++j) matrix[i][j] = sign * turn.Turn[i][j];
      // This gives S · (Turn · (p − Centre) + Centre) plus placement along z, so the centroid
      // lands exactly where the classic flip-and-shift puts it.
      shift[i] = sign * (turn.Centre[i] - (turn.Turn[i][0] * turn.Centre[0] + turn.Turn[i][1] * turn.Centre[1] +
                                           turn.Turn[i][2] * turn.Centre[2])) +
                 (i == 2 ? static_cast<double>(placement) : 0.0);
    }
    const double near = 0.5;
    viewHeight = near;  // POV-Ray's default camera: up 1, right 1.33, direction 1
    viewWidth = near * 4 / 3;
    captionZ = near;
    out << "camera { location <0,0,0>\n"
           "look_at <0,0,10> }\n"
           "light_source { <0,0,0> color rgb<0.5,0.5,0.5> }\n"
           "light_source { <20,10,-10> color rgb 1 }\n";
  }
  if (!look.Background.empty()) out << "background { color rgb <" << look.Background << "> }\n";
  std::string transform;
  if (look.ClassicPlacement()) {
    transform = "scale <1,1,-1> translate <0,0," + std::to_string(placement) + ">";
  } else {
    // POV-Ray's matrix lists the images of the x, y and z axes, then the translation, so the
    // columns of matrix are written in turn.
    transform = "matrix <" + Triple(matrix[0][0], matrix[1][0], matrix[2][0]) + "," +
                Triple(matrix[0][1], matrix[1][1], matrix[2][1]) + "," +
                Triple(matrix[0][2], matrix[1][2], matrix[2][2]) + "," + Triple(shift[0], shift[1], shift[2]) + ">";
  }
  out << "object { mo " << transform << " }\n";
  if (showStructure) out << "object { Mol " << transform << " }\n";
  if (!look.Caption.empty()) {
    // The caption is 5.5% of the view height, or smaller if needed to keep its width within 92% of
    // the view. It is centred horizontally with its baseline 6% above the bottom. It is black on a
    // light background, otherwise white, and unshaded by the lights.
    const double height = 0.055 * viewHeight;
    const bool light = !look.Background.empty() && LightColour(look.Background);
    out << "#declare Caption = text { ttf " << Quoted(CaptionFont()) << " " << Quoted(look.Caption) << " 0.01, 0 }\n"
        << "#declare CaptionWidth = max_extent(Caption).x - min_extent(Caption).x;\n"
        << "#declare CaptionScale = min(" << Real(height) << ", " << Real(0.92 * viewWidth)
        << " / CaptionWidth);\n"
        << "object { Caption translate <-min_extent(Caption).x - CaptionWidth/2,0,0> scale CaptionScale\n"
        << "  translate <0," << Real(-viewHeight / 2 + 0.06 * viewHeight) << "," << Real(captionZ) << ">\n"
        << "  pigment { color rgb " << (light ? "0" : "1") << " } finish { ambient 1 diffuse 0 } no_shadow }\n";
  }
}
