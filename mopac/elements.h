// Atomic numbers from element symbols, for every reader of MOPAC's files.
#pragma once

#include <string>

// The atomic number of a symbol, compared without regard to case ("Cl",
// "CL"); 0 for anything else. MOPAC's pseudo-atoms keep the numbers MOPAC
// gives them: Cb (capped bond) 102, Mi ("Mithril") 98.
int AtomicNumber(const std::string& symbol);

// The symbol of atomic number 1 to 103; empty outside.
std::string ElementSymbol(int number);
