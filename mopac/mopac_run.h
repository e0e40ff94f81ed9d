// What one MOPAC run tells about its orbitals, as the files print it: atoms,
// atomic orbitals, one or two sets of molecular orbitals, electron counts.
// Every reader of today's files fills this record; it has no capacities of
// its own.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

// MOPAC's order of the atomic orbitals on one atom.
enum class OrbitalKind : unsigned char { S, Px, Py, Pz, X2, Xz, Z2, Yz, Xy };

// "S", "PX", ..., "XY", as the AUX file spells them.
const char* OrbitalKindName(OrbitalKind kind);
// The angular momentum: 0, 1 or 2.
int AngularMomentum(OrbitalKind kind);

struct RunAtom {
  std::string Symbol;  // as MOPAC prints it ("C", "Cl", "Cb")
  int Number = 0;      // atomic number; 0 where the reader does not know it
  double X = 0, Y = 0, Z = 0;  // angstrom
};

// A normalised real Slater function centred on atom Atom (from 0):
// N r^(n-1) exp(-Zeta r) Y(kind), r in bohr. INDO's d functions are a sum of
// two such terms with one n: Weight * STO(Zeta) + Weight2 * STO(Zeta2).
struct AtomicOrbital {
  std::size_t Atom = 0;
  OrbitalKind Kind = OrbitalKind::S;
  int N = 0;          // principal quantum number; 0 until a basis is assigned
  double Zeta = 0;    // per bohr
  double Weight = 1;  // coefficient of the first term
  double Zeta2 = 0;   // per bohr; 0 when there is one term
  double Weight2 = 0;
};

// The orbitals of one spin (or of a closed shell). Column j holds MOPAC's
// orbital Numbers[j]: its coefficient of atomic orbital i is
// Coefficients[j * AtomicOrbitals + i]. Energies, Occupancies and Symmetry
// are either empty or have one entry per column.
struct OrbitalSet {
  enum class SpinKind { Closed, Alpha, Beta };
  SpinKind Spin = SpinKind::Closed;
  std::vector<int> Numbers;
  std::vector<double> Energies;     // eV
  std::vector<double> Occupancies;  // electrons in the orbital
  std::vector<std::string> Symmetry;
  std::vector<double> Coefficients;
  std::size_t AtomicOrbitals = 0;

  std::size_t Columns() const { return Numbers.size(); }
  // The column of MOPAC's orbital number, or -1.
  long Column(int number) const;
};

struct MopacRun {
  std::string Method;  // "PM7", "AM1", ...; empty where the file names none
  std::vector<RunAtom> Atoms;
  std::vector<AtomicOrbital> Orbitals;
  // One set for a closed shell, alpha then beta for UHF.
  std::vector<OrbitalSet> Sets;
  // Lower triangle of the printed overlap matrix, row by row; empty if not given.
  std::vector<double> Overlap;
  int Electrons = -1;       // -1 where not stated
  int AlphaElectrons = -1;  // UHF only
  int BetaElectrons = -1;
  int FilledLevels = -1;    // text outputs: NO. OF FILLED LEVELS / DOUBLY OCCUPIED LEVELS
  // Angstrom per bohr for this run's basis (MNDOD uses the older value).
  double AngstromPerBohr = 0.529177210903;

  bool Unrestricted() const { return Sets.size() == 2; }
};
