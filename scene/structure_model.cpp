// The ball-and-stick model: a sphere per atom and a two-coloured cylinder per
// pair of atoms closer than the bond length, turned onto the bond.
#include <cmath>

#include "molecule/molecule.h"
#include "scene/scene_writer.h"
#include "scene/structure_view.h"

namespace {

// Degrees per radian with the program's own pi, formed at double precision.
double Degrees(double radians) { return radians * 360 / (2 * static_cast<double>(Pi)); }

}  // namespace

float BondDistance(const float pa[3], const float pb[3]) {
  const float dx = pb[0] - pa[0], dy = pb[1] - pa[1], dz = pb[2] - pa[2];
  return static_cast<float>(
      std::sqrt(static_cast<double>(dx) * dx + static_cast<double>(dy) * dy + static_cast<double>(dz) * dz));
}

void WriteBond(std::ostream& out, int firstElement, int secondElement, const float pa[3], const float pb[3]) {
  const float dx = pb[0] - pa[0], dy = pb[1] - pa[1], dz = pb[2] - pa[2];
  const float d = BondDistance(pa, pb);
  float azimuth;
  if (dx == 0.0f) {
    azimuth = dz > 0 ? 90.0f : (dz < 0 ? -90.0f : 0.0f);
  } else {
    azimuth = static_cast<float>(Degrees(std::atan(static_cast<double>(dz) / dx)));
    if (dx < 0) azimuth = static_cast<float>(static_cast<double>(azimuth) + 180);
  }
  const float polar = static_cast<float>(Degrees(std::acos(static_cast<double>(dy) / d)));
  WriteCylinder(out, firstElement, secondElement, d, -polar, -azimuth, pa);
}

StructureView ViewOf(const Molecule& molecule) {
  StructureView view;
  // Every slot of the table, filled or not, as the header has always looked them up.
  for (int e = 0; e < MaxElements; ++e) view.Symbols.emplace_back(molecule.Elements.Symbol[e]);
  // An element index outside the table still names a colour slot, as the
  // header and spheres have always written it.
  for (std::int16_t i = 0; i < molecule.AtomCount; ++i) {
    StructureView::Atom atom;
    molecule.AtomPosition(i, atom.Position[0], atom.Position[1], atom.Position[2]);
    atom.Element = molecule.AtomElement[i];
    view.Atoms.push_back(atom);
  }
  return view;
}

void WriteStructure(std::ostream& out, const StructureView& view, int scale, float bondLength) {
  const float atomRadius = static_cast<float>(scale * 0.05L);
  WriteStructureOpening(out, atomRadius);
  for (const StructureView::Atom& atom : view.Atoms) WriteSphere(out, atom.Position, atom.Element);
  const std::size_t count = view.Atoms.size();
  for (std::size_t a = 0; a + 1 < count; ++a) {
    const float* pa = view.Atoms[a].Position;
    for (std::size_t b = a + 1; b < count; ++b) {
      const float* pb = view.Atoms[b].Position;
      const float d = BondDistance(pa, pb);
      // Equal to the bond length is not a bond; two atoms at one point have no direction to draw.
      if (!(static_cast<double>(d) / scale < bondLength) || d == 0.0f) continue;
      WriteBond(out, view.Atoms[a].Element, view.Atoms[b].Element, pa, pb);
    }
  }
  WriteStructureClosing(out);
}

void WriteStructure(std::ostream& out, const Molecule& molecule, int scale, float bondLength) {
  WriteStructure(out, ViewOf(molecule), scale, bondLength);
}
