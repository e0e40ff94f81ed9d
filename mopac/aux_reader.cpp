// The AUX reader: the blocks that describe the orbitals are checked against
// each other and put into the run record.
#include "mopac/aux_reader.h"

#include <cmath>
#include <sstream>
#include <utility>

#include "mopac/aux_blocks.h"
#include "mopac/elements.h"

namespace {

// Length of one bohr in angstrom, used to convert geometry blocks whose units are BOHR or BOHRS.
constexpr double AngstromPerBohr = 0.529177210903;

// Strips leading and trailing spaces, tabs, CR and LF; a line of nothing but these gives an empty
// string.
std::string Trimmed(const std::string& text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// Stores the reason only when the caller gave a place for it, and always returns false, so a check
// can end with return Fail(...).
bool Fail(std::string* why, const std::string& reason) {
  if (why) *why = reason;
  return false;
}

// True only for a whole number inside [low, high]; a NaN fails every comparison and is refused.
bool IsInteger(double number, double low, double high) {
  return number >= low && number <= high && number == std::floor(number);
}

// Points into the map, or is null when the key never appeared; the pointer stays valid while the
// map keeps that entry.
const AuxBlock* Find(const std::map<std::string, AuxBlock>& blocks, const std::string& name) {
  const auto found = blocks.find(name);
  return found == blocks.end() ? nullptr : &found->second;
}

// Builds one RunAtom per ATOM_EL name, in file order, with coordinates taken three at a time from
// the chosen geometry block.
bool ReadAtoms(const std::map<std::string, AuxBlock>& blocks, MopacRun& run, std::string* why) {
  const AuxBlock* symbols = Find(blocks, "ATOM_EL");
  if (!symbols || symbols->Texts.empty()) return Fail(why, "the file names no atoms (ATOM_EL)");
  // Only whether a block is present decides the choice; the chosen block is not checked against
  // the other two.
  const char* geometryName = Find(blocks, "ATOM_X_OPT")       ? "ATOM_X_OPT"
                             : Find(blocks, "ATOM_X_UPDATED") ? "ATOM_X_UPDATED"
                                                              : "ATOM_X";
  const AuxBlock* geometry = Find(blocks, geometryName);
  if (!geometry) return Fail(why, "the file gives no geometry (ATOM_X)");
  const std::size_t atoms = symbols->Texts.size();
  // For 2 atoms the block must hold exactly 6 numbers: x, y and z for each atom.
  if (geometry->Numbers.size() != 3 * atoms) {
    return Fail(why, std::string(geometryName) + " holds " + std::to_string(geometry->Numbers.size()) +
                         " coordinates for " + std::to_string(atoms) + " atoms");
  }
  double scale = 1;
  // A block with no unit is taken as angstrom; any unit other than these three is refused.
  if (geometry->Units == "BOHR" || geometry->Units == "BOHRS") {
    scale = AngstromPerBohr;
  } else if (!geometry->Units.empty() && geometry->Units != "ANGSTROMS") {
    return Fail(why, std::string(geometryName) + " is in an unknown unit: " + geometry->Units);
  }
  // ATOM_CORE is checked only for its length; its values are not stored.
  const AuxBlock* cores = Find(blocks, "ATOM_CORE");
  if (cores && cores->Numbers.size() != atoms) {
    return Fail(why, "ATOM_CORE holds " + std::to_string(cores->Numbers.size()) + " values for " +
                         std::to_string(atoms) + " atoms");
  }
  for (std::size_t i = 0; i < atoms; ++i) {
    RunAtom atom;
    atom.Symbol = symbols->Texts[i];
    // A symbol that AtomicNumber does not know gets 0 and is kept rather than refused.
    atom.Number = AtomicNumber(atom.Symbol);
    atom.X = geometry->Numbers[3 * i] * scale;
    atom.Y = geometry->Numbers[3 * i + 1] * scale;
    atom.Z = geometry->Numbers[3 * i + 2] * scale;
    run.Atoms.push_back(atom);
  }
  return true;
}

// Tries each OrbitalKind from S to Xy against its AUX spelling; the match is exact, so a
// lower-case "px" is refused.
bool ParseKind(const std::string& label, OrbitalKind& kind) {
  for (int k = 0; k <= static_cast<int>(OrbitalKind::Xy); ++k) {
    if (label == OrbitalKindName(static_cast<OrbitalKind>(k))) {
      kind = static_cast<OrbitalKind>(k);
      return true;
    }
  }
  return false;
}

// Needs the atoms already read, because each AO_ATOMINDEX entry is checked against run.Atoms.
bool ReadBasis(std::map<std::string, AuxBlock>& blocks, MopacRun& run, std::string* why) {
  const AuxBlock* atomIndex = Find(blocks, "AO_ATOMINDEX");
  const AuxBlock* kinds = Find(blocks, "ATOM_SYMTYPE");
  if (!atomIndex || !kinds || atomIndex->Numbers.empty()) {
    return Fail(why, "the file does not list its atomic orbitals (AO_ATOMINDEX, ATOM_SYMTYPE)");
  }
  const std::size_t count = atomIndex->Numbers.size();
  const AuxBlock* zetas = Find(blocks, "AO_ZETA");
  const AuxBlock* pqns = Find(blocks, "ATOM_PQN");
  // A missing AO_ZETA or ATOM_PQN is given the size count, so it passes this check and is skipped
  // later.
  const std::pair<const char*, std::size_t> sizes[] = {{"ATOM_SYMTYPE", kinds->Texts.size()},
                                                       {"AO_ZETA", zetas ? zetas->Numbers.size() : count},
                                                       {"ATOM_PQN", pqns ? pqns->Numbers.size() : count}};
  for (const auto& size : sizes) {
    if (size.second != count) {
      return Fail(why, std::string(size.first) + " holds " + std::to_string(size.second) + " values for " +
                           std::to_string(count) + " atomic orbitals");
    }
  }
  for (std::size_t i = 0; i < count; ++i) {
    const std::string where = "atomic orbital " + std::to_string(i + 1);
    AtomicOrbital orbital;
    const double atom = atomIndex->Numbers[i];
    // Atom indices are 1-based in the file: with 3 atoms only 1, 2 or 3 pass, and the stored Atom
    // is 0, 1 or 2.
    if (!IsInteger(atom, 1, static_cast<double>(run.Atoms.size()))) {
      return Fail(why, where + " belongs to atom " + std::to_string(atom) + ", but the file has " +
                           std::to_string(run.Atoms.size()) + " atoms");
    }
    orbital.Atom = static_cast<std::size_t>(atom) - 1;
    if (!ParseKind(kinds->Texts[i], orbital.Kind)) {
      return Fail(why, where + " is of an unknown kind \"" + kinds->Texts[i] + "\"");
    }
    if (zetas) {
      orbital.Zeta = zetas->Numbers[i];
      if (orbital.Zeta < 0) return Fail(why, where + " has a negative exponent");
    }
    if (pqns) {
      // Without an ATOM_PQN block, N stays 0.
      if (!IsInteger(pqns->Numbers[i], 0, 10)) return Fail(why, where + " has no principal quantum number");
      orbital.N = static_cast<int>(pqns->Numbers[i]);
    }
    run.Orbitals.push_back(orbital);
  }
  // An overlap matrix with a non-finite number is skipped without failing. A finite one must be a
  // full lower triangle, for example 10 values for 4 orbitals, and is moved out of the block map.
  AuxBlock* overlap = blocks.count("OVERLAP_MATRIX") ? &blocks["OVERLAP_MATRIX"] : nullptr;
  if (overlap && overlap->Finite) {
    if (overlap->Numbers.size() != count * (count + 1) / 2) {
      return Fail(why, "OVERLAP_MATRIX holds " + std::to_string(overlap->Numbers.size()) +
                           " values, not a triangle of " + std::to_string(count) + " atomic orbitals");
    }
    run.Overlap = std::move(overlap->Numbers);
  }
  return true;
}

// One set of orbitals: prefix is "", "ALPHA_" or "BETA_".
bool ReadSet(std::map<std::string, AuxBlock>& blocks, const AuxScalars& scalars, const std::string& prefix,
             OrbitalSet& set, std::size_t orbitals, std::string* why) {
  // Reads prefix+EIGENVECTORS as columns of orbitals coefficients each. The callers have already
  // checked that this block exists.
  const std::string vectorsName = prefix + "EIGENVECTORS";
  std::vector<double>& vectors = blocks[vectorsName].Numbers;
  // orbitals is never zero here, because ReadBasis refused an empty AO_ATOMINDEX. With 10 atomic
  // orbitals, 40 values make 4 columns and 45 values are refused.
  if (vectors.empty() || vectors.size() % orbitals != 0) {
    return Fail(why, vectorsName + " holds " + std::to_string(vectors.size()) + " values, not whole orbitals of " +
                         std::to_string(orbitals) + " atomic orbitals");
  }
  const std::size_t columns = vectors.size() / orbitals;
  if (columns > orbitals) {
    return Fail(why, vectorsName + " holds " + std::to_string(columns) + " orbitals over " + std::to_string(orbitals) +
                         " atomic orbitals");
  }
  int first = 1;
  // The matching SET_OF_…MOS range must count exactly the columns held and end inside the basis;
  // with 4 columns, 7 to 10 passes and 7 to 11 fails.
  const auto range = scalars.Sets.find("SET_OF_" + prefix + "MOS");
  if (range != scalars.Sets.end()) {
    first = range->second.first;
    const int last = range->second.second;
    if (static_cast<std::size_t>(last - first) + 1 != columns || static_cast<std::size_t>(last) > orbitals) {
      return Fail(why, range->first + " names orbitals " + std::to_string(first) + " to " + std::to_string(last) +
                           " but " + vectorsName + " holds " + std::to_string(columns) + " orbitals of " +
                           std::to_string(orbitals) + " atomic orbitals");
    }
  }
  set.AtomicOrbitals = orbitals;
  // The coefficients are moved out of the block map, so each prefix can be read only once.
  set.Coefficients = std::move(vectors);
  // Columns are numbered one after another from first, so without a range they are 1, 2, 3 and so
  // on.
  for (std::size_t j = 0; j < columns; ++j) set.Numbers.push_back(first + static_cast<int>(j));
  // Energies and occupancies may be absent, but when present they must give exactly one value per
  // column.
  const std::pair<std::string, std::vector<double>*> lists[] = {
      {prefix + "EIGENVALUES", &set.Energies}, {prefix + "MOLECULAR_ORBITAL_OCCUPANCIES", &set.Occupancies}};
  for (const auto& list : lists) {
    const AuxBlock* block = Find(blocks, list.first);
    if (!block) continue;
    if (block->Numbers.size() != columns) {
      return Fail(why, list.first + " holds " + std::to_string(block->Numbers.size()) + " values for " +
                           std::to_string(columns) + " orbitals");
    }
    *list.second = block->Numbers;
  }
  const AuxBlock* labels = Find(blocks, prefix + "M.O.SYMMETRY_LABELS");
  if (labels) {
    if (labels->Texts.size() != columns) {
      return Fail(why, prefix + "M.O.SYMMETRY_LABELS holds " + std::to_string(labels->Texts.size()) + " labels for " +
                           std::to_string(columns) + " orbitals");
    }
    set.Symmetry = labels->Texts;
  }
  return true;
}

bool ReadSets(std::map<std::string, AuxBlock>& blocks, const AuxScalars& scalars, MopacRun& run, std::string* why) {
  const bool closed = Find(blocks, "EIGENVECTORS") != nullptr;
  const bool alpha = Find(blocks, "ALPHA_EIGENVECTORS") != nullptr;
  const bool beta = Find(blocks, "BETA_EIGENVECTORS") != nullptr;
  if (!closed && !alpha && !beta) {
    return Fail(why, "the file holds no molecular orbitals (no EIGENVECTORS; PM7-TS, for one, writes none)");
  }
  // A closed set must come alone; without it, alpha and beta must both be present.
  if (closed ? alpha || beta : alpha != beta) {
    return Fail(why, "the file holds an incomplete mix of EIGENVECTORS, ALPHA_EIGENVECTORS and BETA_EIGENVECTORS");
  }
  const std::size_t orbitals = run.Orbitals.size();
  if (closed) {
    run.Sets.resize(1);
    return ReadSet(blocks, scalars, "", run.Sets[0], orbitals, why);
  }
  // The alpha set is read first, and if it fails the beta set is not read.
  run.Sets.resize(2);
  run.Sets[0].Spin = OrbitalSet::SpinKind::Alpha;
  run.Sets[1].Spin = OrbitalSet::SpinKind::Beta;
  return ReadSet(blocks, scalars, "ALPHA_", run.Sets[0], orbitals, why) &&
         ReadSet(blocks, scalars, "BETA_", run.Sets[1], orbitals, why);
}
}  // namespace

// Blank and # lines are skipped. "START OF MOPAC" counts only on the first line with text, while
// MOPAC_VERSION= or ATOM_EL[ counts on any line of start.
bool LooksLikeAux(const std::string& start) {
  std::istringstream in(start);
  bool firstLine = true;
  for (std::string line; std::getline(in, line);) {
    const std::string text = Trimmed(line);
    if (text.empty() || text[0] == '#') continue;
    if (firstLine && text.compare(0, 14, "START OF MOPAC") == 0) return true;
    firstLine = false;
    if (text.compare(0, 14, "MOPAC_VERSION=") == 0 || text.compare(0, 8, "ATOM_EL[") == 0) return true;
  }
  return false;
}
// The record is built in a local copy and moved into run only at the end, so on any failure the
// caller's run keeps what it held.
bool ReadAux(std::istream& in, MopacRun& run, std::string* why) {
  std::map<std::string, AuxBlock> blocks;
  AuxScalars scalars;
  if (!ReadAuxBlocks(in, blocks, scalars, why)) return false;

  MopacRun read;
  read.Method = scalars.Method.empty() ? scalars.KeywordMethod : scalars.Method;
  read.Electrons = scalars.Electrons;
  read.AlphaElectrons = scalars.AlphaElectrons;
  read.BetaElectrons = scalars.BetaElectrons;
  // The order matters: ReadBasis checks atom indices against the atoms ReadAtoms stored, and
  // ReadSets takes the basis size from ReadBasis.
  if (!ReadAtoms(blocks, read, why) || !ReadBasis(blocks, read, why) || !ReadSets(blocks, scalars, read, why)) {
    return false;
  }
  run = std::move(read);
  return true;
}
