// The AUX file MOPAC 2012 to 22 write with the keyword AUX: atoms, final
// geometry, the atomic orbital basis as printed, one or two sets of
// molecular orbitals with their energies, occupancies and symmetry labels.
#pragma once

#include <istream>
#include <string>

#include "mopac/mopac_run.h"

// Whether the first bytes of a file are those of an AUX file.
bool LooksLikeAux(const std::string& start);

// Reads an AUX file into run (replacing what it held). Method is METHOD, or
// where that is missing (INDO runs, older files) the method keyword of
// KEYWORDS, or empty. The geometry is the
// one the orbitals belong to: ATOM_X_OPT, else the last ATOM_X_UPDATED, else
// ATOM_X. AO_ZETA and ATOM_PQN, where given, set each orbital's n and
// exponent; an overlap matrix with a number that is not finite (INDO prints
// -inf) is left out rather than refused. Without SET_OF_MOS the orbitals are
// numbered from 1. False, with the reason in *why, for a file that holds no
// molecular orbitals, is cut short, or whose counts, indices, orbital labels
// or numbers cannot be trusted; memory grows only with the values the stream
// actually holds, whatever counts it announces.
bool ReadAux(std::istream& in, MopacRun& run, std::string* why);
