// MOPAC 22's Slater basis of each method, and its assignment to the atomic
// orbitals of a run.
#pragma once

#include <string>
#include <vector>

#include "mopac/mopac_run.h"

// One atom type of one method. A shell the atom lacks has n = 0 and zeta = 0
// (Th has n = 0 with an exponent: MOPAC computes no overlaps for it). Only
// INDO's two-term d function uses WeightD, ZetaD2 and WeightD2.
struct ElementBasis {
  int Number;
  std::string Symbol;  // as MOPAC prints it in ATOM_EL
  int Orbitals;        // 1, 4 or 9
  int Ns;
  double ZetaS;  // per bohr
  int Np;
  double ZetaP;
  int Nd;
  double ZetaD;
  double WeightD = 1, ZetaD2 = 0, WeightD2 = 0;
};

// The table a method keyword uses, by its canonical name ("PM6-D3H4" -> "PM6",
// "MNDO/D" -> "MNDOD", "pm7-ts" -> "PM7-TS"); empty for an empty or unknown
// keyword. A run that names no method is PM7 in MOPAC, but that is for the
// caller to decide.
std::string MethodTableName(const std::string& keyword);

// The rows of a canonical table name, ordered by atomic number; nullptr if
// there is no such table.
const std::vector<ElementBasis>* BasisTable(const std::string& method);

// The canonical table names.
std::vector<std::string> KnownMethods();

// Gives every atomic orbital of the run its n and exponent from the table of
// method (a keyword, mapped by MethodTableName) and sets AngstromPerBohr
// (0.529167 for MNDOD). Orbitals that already carry n and exponent, as an AUX
// file gives them, keep them, so for such runs only INDO's d functions come
// from the table: INDO's AUX file prints a placeholder exponent for them.
//
// INDO orders its five d coefficients z2, x2-y2, xy, xz, yz, but the files
// label them with the NDDO labels X2, XZ, Z2, YZ, XY. The record holds the
// true function: the k-th d orbital of an INDO atom gets the k-th kind of
// INDO's order, whatever label it came with, so assigning twice is harmless.
//
// False, with the reason in *why and the run possibly partly assigned, for a
// method without a table (when one is needed), an element the table lacks, an
// atom with a kind of orbital or a count of orbitals its table row does not
// give, and a shell with n = 0 (Th). The capped-bond atom Cb's p and d shells,
// printed with n = 0, get n = l + 1 as MOPAC's overlaps use.
bool AssignBasis(MopacRun& run, const std::string& method, std::string* why);
