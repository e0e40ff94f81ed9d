// The AUX reader on any bytes, then what a run does with what it read: the
// basis from the tables, HOMO and LUMO, the list of held orbitals, and the
// exact orbital at and near the atoms.
#include <cmath>
#include <cstdint>
#include <sstream>
#include <string>

#include "basis/basis_tables.h"
#include "basis/exact_orbital.h"
#include "check.h"
#include "mopac/aux_reader.h"
#include "mopac/frontier.h"

// Fuzz entry point; it always returns 0 and reports only through FUZZ_CHECK.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  (void)LooksLikeAux(text.substr(0, 512));
  std::istringstream in(text);
  MopacRun run;
  std::string why;
  // A refused read must give a reason and leave no atoms or sets behind.
  if (!ReadAux(in, run, &why)) {
    FUZZ_CHECK(!why.empty());
    FUZZ_CHECK(run.Atoms.empty() && run.Sets.empty());
    return 0;
  }
  const std::size_t orbitals = run.Orbitals.size();
  FUZZ_CHECK(!run.Atoms.empty() && orbitals > 0);
  for (const AtomicOrbital& orbital : run.Orbitals) FUZZ_CHECK(orbital.Atom < run.Atoms.size());
  // The overlap is a packed triangle, so 4 orbitals give 10 values.
  FUZZ_CHECK(run.Overlap.empty() || run.Overlap.size() == orbitals * (orbitals + 1) / 2);
  FUZZ_CHECK(run.Sets.size() == 1 || run.Sets.size() == 2);
  for (const OrbitalSet& set : run.Sets) {
    const std::size_t columns = set.Columns();
    FUZZ_CHECK(columns > 0 && set.AtomicOrbitals == orbitals);
    // Example: 3 columns over 4 atomic orbitals hold 12 coefficients.
    FUZZ_CHECK(set.Coefficients.size() == columns * orbitals);
    FUZZ_CHECK(set.Energies.empty() || set.Energies.size() == columns);
    FUZZ_CHECK(set.Occupancies.empty() || set.Occupancies.size() == columns);
    FUZZ_CHECK(set.Symmetry.empty() || set.Symmetry.size() == columns);
    for (std::size_t j = 0; j < columns; ++j) {
      // Numbers are 1-based orbital numbers, and Column must map each back to its own index.
      FUZZ_CHECK(set.Numbers[j] >= 1 && static_cast<std::size_t>(set.Numbers[j]) <= orbitals);
      FUZZ_CHECK(set.Column(set.Numbers[j]) == static_cast<long>(j));
    }
    // A HOMO or LUMO of 0 is allowed, so only the range 0..orbitals is checked.
    const int homo = HomoNumber(run, set), lumo = LumoNumber(run, set);
    FUZZ_CHECK(homo >= 0 && static_cast<std::size_t>(homo) <= orbitals);
    FUZZ_CHECK(lumo >= 0 && static_cast<std::size_t>(lumo) <= orbitals);
    FUZZ_CHECK(!HeldOrbitals(set).empty());
  }
  // With no method read, PM7's tables supply the basis.
  if (!AssignBasis(run, run.Method.empty() ? "PM7" : run.Method, &why)) {
    FUZZ_CHECK(!why.empty());
    return 0;
  }
  for (const AtomicOrbital& orbital : run.Orbitals) {
    FUZZ_CHECK(orbital.N > 0 && std::isfinite(orbital.Zeta) && orbital.Zeta > 0);
  }

  ExactBasis basis;
  if (!basis.Build(run, &why)) {
    FUZZ_CHECK(!why.empty());
    return 0;
  }
  // Only the first set's first column is evaluated.
  const OrbitalSet& set = run.Sets[0];
  const std::vector<double> real = basis.RealCoefficients(set, 0);
  if (real.empty()) return 0;
  for (const double c : real) FUZZ_CHECK(std::isfinite(c));
  const ExactField field(run, real, 2);
  for (const RunAtom& atom : run.Atoms) {
    FUZZ_CHECK(std::isfinite(field.Value(atom.X, atom.Y, atom.Z)));
    // Orbital takes coordinates multiplied by the field's scale of 2, so this point lies half a
    // unit above the atom in Z.
    FUZZ_CHECK(std::isfinite(field.Value(atom.X + 0.4, atom.Y - 0.3, atom.Z + 0.2)));
    FUZZ_CHECK(std::isfinite(field.Orbital(static_cast<float>(atom.X * 2), static_cast<float>(atom.Y * 2),
                                           static_cast<float>(atom.Z * 2 + 1))));
  }
  return 0;
}
