// The frontier orbitals of a run in MOPAC's numbering, and the words for an
// orbital that a file does not hold.
#pragma once

#include <string>

#include "mopac/mopac_run.h"

// MOPAC's number of the highest occupied orbital of set; 0 when unknown (or
// when the set holds no electron). Occupancies decide where the set's columns
// show both an occupied and an empty orbital (or reach an end of the orbital
// range); otherwise the electron count does: FilledLevels, else half of
// Electrons rounded up (an odd electron's orbital is occupied) for a closed
// set, AlphaElectrons or BetaElectrons for a UHF set.
int HomoNumber(const MopacRun& run, const OrbitalSet& set);

// The lowest empty orbital, on the same evidence; 0 when unknown or when
// every orbital is occupied.
int LumoNumber(const MopacRun& run, const OrbitalSet& set);

// The orbital numbers of set as a chemist reads them: "orbitals 4 to 23",
// "orbitals 1 to 5, 9", "orbital 7", "no orbitals".
std::string HeldOrbitals(const OrbitalSet& set);

// Why orbital number cannot be drawn from an AUX file whose set lacks it:
// names the orbitals the file holds and how to make MOPAC write them all.
std::string OrbitalNotHeldText(int number, const OrbitalSet& set);
