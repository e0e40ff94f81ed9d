// The text-output reader on any bytes, then what a run does with what it
// read: HOMO and LUMO, the --list table, the basis of the run's method and
// the exact orbital at and near the atoms. The
// first byte picks the job (a signed number cut to -3..3, so the refusal of a
// negative job and jobs past the file's last are tried too); the rest is the
// listing.
#include <cmath>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "basis/basis_tables.h"
#include "basis/exact_orbital.h"
#include "check.h"
#include "mopac/frontier.h"
#include "mopac/orbital_list.h"
#include "mopac/text_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  TextReadOptions options;
  options.Job = static_cast<std::int8_t>(data[0]) % 4;
  std::istringstream in(std::string(reinterpret_cast<const char*>(data) + 1, size - 1));
  // A failed read must leave the caller's run as it was.
  MopacRun run;
  run.Method = "untouched";
  std::string why;
  int jobs = -1;
  if (!ReadMopacText(in, run, options, &why, &jobs)) {
    FUZZ_CHECK(!why.empty());
    FUZZ_CHECK(jobs >= 0);
    FUZZ_CHECK(run.Method == "untouched" && run.Atoms.empty() && run.Sets.empty() && run.Orbitals.empty());
    return 0;
  }
  FUZZ_CHECK(jobs >= 1 && options.Job <= jobs);
  const std::size_t orbitals = run.Orbitals.size();
  FUZZ_CHECK(!run.Atoms.empty() && orbitals > 0);
  for (const RunAtom& atom : run.Atoms) {
    FUZZ_CHECK(!atom.Symbol.empty() && atom.Symbol.size() <= 2);
    FUZZ_CHECK(std::isfinite(atom.X) && std::isfinite(atom.Y) && std::isfinite(atom.Z));
  }
  for (const AtomicOrbital& orbital : run.Orbitals) FUZZ_CHECK(orbital.Atom < run.Atoms.size());
  FUZZ_CHECK(run.Sets.size() == 1 || run.Sets.size() == 2);
  for (const OrbitalSet& set : run.Sets) {
    const std::size_t columns = set.Columns();
    FUZZ_CHECK(columns > 0 && set.AtomicOrbitals == orbitals);
    FUZZ_CHECK(set.Coefficients.size() == columns * orbitals);
    FUZZ_CHECK(set.Energies.size() == columns);
    FUZZ_CHECK(set.Occupancies.empty() || set.Occupancies.size() == columns);
    FUZZ_CHECK(set.Symmetry.empty() || set.Symmetry.size() == columns);
    for (std::size_t j = 0; j < columns; ++j) {
      FUZZ_CHECK(set.Numbers[j] >= 1 && (j == 0 || set.Numbers[j] > set.Numbers[j - 1]));
      FUZZ_CHECK(std::isfinite(set.Energies[j]));
      if (!set.Occupancies.empty()) FUZZ_CHECK(set.Occupancies[j] >= 0 && set.Occupancies[j] <= 2);
    }
    for (const double c : set.Coefficients) FUZZ_CHECK(std::isfinite(c));
  }
  int homo[2] = {0, 0};
  for (std::size_t s = 0; s < run.Sets.size(); ++s) {
    const OrbitalSet& set = run.Sets[s];
    homo[s] = HomoNumber(run, set);
    const int lumo = LumoNumber(run, set);
    FUZZ_CHECK(homo[s] >= 0 && static_cast<std::size_t>(homo[s]) <= orbitals);
    FUZZ_CHECK(lumo >= 0 && static_cast<std::size_t>(lumo) <= orbitals);
    FUZZ_CHECK(lumo == 0 || homo[s] == 0 || lumo == homo[s] + 1);
    FUZZ_CHECK(!HeldOrbitals(set).empty());
    FUZZ_CHECK(!OrbitalNotHeldText(homo[s] + 1, set).empty());
  }
  FUZZ_CHECK(!OrbitalTable(run, homo[0], run.Unrestricted() ? homo[1] : homo[0]).empty());

  if (!AssignBasis(run, run.Method.empty() ? "PM7" : run.Method, &why)) {
    FUZZ_CHECK(!why.empty());
    return 0;
  }
  FUZZ_CHECK(run.AngstromPerBohr > 0.5 && run.AngstromPerBohr < 0.6);
  for (const AtomicOrbital& orbital : run.Orbitals) {
    FUZZ_CHECK(orbital.N > 0 && std::isfinite(orbital.Zeta) && orbital.Zeta > 0);
  }

  ExactBasis basis;
  if (!basis.Build(run, &why)) {
    FUZZ_CHECK(!why.empty());
    return 0;
  }
  const std::vector<double> real = basis.RealCoefficients(run.Sets[0], 0);
  if (real.empty()) return 0;
  const ExactField field(run, real, 2);
  for (const RunAtom& atom : run.Atoms) {
    FUZZ_CHECK(std::isfinite(field.Value(atom.X, atom.Y, atom.Z)));
    FUZZ_CHECK(std::isfinite(field.Value(atom.X - 0.2, atom.Y + 0.5, atom.Z)));
  }
  return 0;
}
