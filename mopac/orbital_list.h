// The orbital table that the command line's --list prints: one line per
// orbital the run holds coefficients for, aligned for a terminal.
#pragma once

#include <string>

#include "mopac/mopac_run.h"

// Number, spin, energy (eV), occupancy, symmetry label where given, HOMO and
// LUMO marked, then which orbitals the file holds coefficients for. homoAlpha
// is the HOMO of a closed shell or of the alpha electrons, homoBeta that of the
// beta electrons; 0 or less where unknown. Occupancies the run does not state
// follow from the HOMO: 2 (closed shell) or 1 (one spin) up to it, 0 above.
std::string OrbitalTable(const MopacRun& run, int homoAlpha, int homoBeta);
