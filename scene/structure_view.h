// The atoms as the scene draws them, whatever record they come from: positions
// in grid units and an element index per atom, with the symbol of each index.
#pragma once

#include <string>
#include <vector>

class Molecule;

struct StructureView {
  struct Atom {
    float Position[3];  // grid units
    int Element;        // index into Symbols
  };
  // Symbols[e] names element index e; indices 0 to 3 have fixed colours in
  // the header (H, C, N, O in the classic parameter file).
  std::vector<std::string> Symbols;
  std::vector<Atom> Atoms;
};

// The molecule's atoms and its element table as they stand (call after ApplyScale).
StructureView ViewOf(const Molecule& molecule);
