// The orbital table that the command line's --list prints: one line per
// orbital the run holds coefficients for, aligned for a terminal.
#pragma once

#include <string>
#include <vector>

#include "mopac/mopac_run.h"

// Number, spin, energy (eV), occupancy, symmetry label where given, HOMO and
// LUMO marked, then which orbitals the file holds coefficients for. homoAlpha
// is the HOMO of a closed shell or of the alpha electrons, homoBeta that of the
// beta electrons; 0 or less where unknown. Occupancies the run does not state
// follow from the HOMO: 2 (closed shell) or 1 (one spin) up to it, 0 above.
std::string OrbitalTable(const MopacRun& run, int homoAlpha, int homoBeta);

// The table's pieces, for a window that shows them in columns of its own.
struct OrbitalRow {
  int Number = 0;
  OrbitalSet::SpinKind Spin = OrbitalSet::SpinKind::Closed;
  std::string SpinText;   // both, alpha, beta
  std::string Energy;     // eV with three decimals; empty where not given
  std::string Occupancy;  // empty where neither stated nor known from the HOMO
  std::string Symmetry;
  std::string Frontier;   // HOMO, LUMO or empty
};
// The first line: method, atoms, atomic orbitals, electrons, UHF.
std::string OrbitalRunSummary(const MopacRun& run);
// One row per orbital, alpha before beta, in the file's order.
std::vector<OrbitalRow> OrbitalRows(const MopacRun& run, int homoAlpha, int homoBeta);
// The closing lines: which orbitals each set holds coefficients for.
std::string CoefficientsHeld(const MopacRun& run);
