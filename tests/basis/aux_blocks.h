// Just enough of MOPAC's AUX file for the basis tests and the exact-walk
// benchmark: blocks "KEY[count]=" with their values, scalar lines, and a
// MopacRun made from them. Also runs Debian's `mopac` on an input.
#pragma once

#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "mopac/mopac_run.h"

struct AuxBlocks {
  std::map<std::string, std::vector<std::string>> Blocks;
  std::map<std::string, std::string> Scalars;

  bool Has(const std::string& key) const { return Blocks.count(key) != 0; }
  std::vector<double> Numbers(const std::string& key) const {
    std::vector<double> values;
    const auto found = Blocks.find(key);
    if (found == Blocks.end()) return values;
    for (std::string text : found->second) {
      for (char& c : text) {
        if (c == 'D' || c == 'd') c = 'E';
      }
      values.push_back(std::strtod(text.c_str(), nullptr));
    }
    return values;
  }
};

// Comment lines ("#") may stand inside blocks; values may follow "=" on the key's own line.
inline AuxBlocks ReadAuxBlocks(const std::string& path) {
  AuxBlocks aux;
  std::ifstream in(path);
  std::string line;
  std::string key;
  std::size_t wanted = 0;
  while (std::getline(in, line)) {
    const std::size_t first = line.find_first_not_of(" \t\r");
    if (first == std::string::npos || line[first] == '#') continue;
    std::string values;
    if (wanted == 0) {
      const std::size_t equals = line.find('=');
      if (equals == std::string::npos) continue;
      const std::size_t open = line.find('[');
      if (open != std::string::npos && open < equals && line[equals - 1] == ']') {
        key = line.substr(first, open - first);
        wanted = std::strtoul(line.c_str() + open + 1, nullptr, 10);
        aux.Blocks[key];
        values = line.substr(equals + 1);
      } else {
        aux.Scalars[line.substr(first, equals - first)] = line.substr(equals + 1);
        continue;
      }
    } else {
      values = line;
    }
    std::istringstream tokens(values);
    std::string token;
    while (wanted > 0 && tokens >> token) {
      aux.Blocks[key].push_back(token);
      --wanted;
    }
  }
  return aux;
}

inline OrbitalKind KindOf(const std::string& label) {
  static const char* const Labels[] = {"S", "PX", "PY", "PZ", "X2", "XZ", "Z2", "YZ", "XY"};
  for (int k = 0; k < 9; ++k) {
    if (label == Labels[k]) return static_cast<OrbitalKind>(k);
  }
  return OrbitalKind::S;
}

// The run the AUX file describes: the final geometry, the basis as printed,
// and the closed-shell or alpha and beta sets.
inline MopacRun RunFromAux(const AuxBlocks& aux) {
  MopacRun run;
  const auto symbols = aux.Blocks.count("ATOM_EL") ? aux.Blocks.at("ATOM_EL") : std::vector<std::string>();
  const std::vector<double> xyz =
      aux.Has("ATOM_X_OPT:ANGSTROMS") ? aux.Numbers("ATOM_X_OPT:ANGSTROMS") : aux.Numbers("ATOM_X:ANGSTROMS");
  for (std::size_t a = 0; a < symbols.size() && 3 * a + 2 < xyz.size(); ++a) {
    RunAtom atom;
    atom.Symbol = symbols[a];
    atom.X = xyz[3 * a], atom.Y = xyz[3 * a + 1], atom.Z = xyz[3 * a + 2];
    run.Atoms.push_back(atom);
  }
  const std::vector<double> index = aux.Numbers("AO_ATOMINDEX"), zeta = aux.Numbers("AO_ZETA"),
                            pqn = aux.Numbers("ATOM_PQN");
  const auto types = aux.Blocks.count("ATOM_SYMTYPE") ? aux.Blocks.at("ATOM_SYMTYPE") : std::vector<std::string>();
  for (std::size_t i = 0; i < index.size() && i < zeta.size() && i < pqn.size() && i < types.size(); ++i) {
    AtomicOrbital orbital;
    orbital.Atom = static_cast<std::size_t>(index[i]) - 1;
    orbital.Kind = KindOf(types[i]);
    orbital.N = static_cast<int>(pqn[i]);
    orbital.Zeta = zeta[i];
    run.Orbitals.push_back(orbital);
  }
  if (aux.Scalars.count("METHOD")) {
    std::istringstream method(aux.Scalars.at("METHOD"));
    method >> run.Method;
    if (run.Method == "MNDOD") run.AngstromPerBohr = 0.529167;
  }
  const char* const sets[][2] = {{"SET_OF_MOS", "EIGENVECTORS"},
                                 {"SET_OF_ALPHA_MOS", "ALPHA_EIGENVECTORS"},
                                 {"SET_OF_BETA_MOS", "BETA_EIGENVECTORS"}};
  for (const auto& names : sets) {
    if (!aux.Scalars.count(names[0]) || !aux.Has(names[1])) continue;
    OrbitalSet set;
    std::istringstream range(aux.Scalars.at(names[0]));
    int first = 0, last = -1;
    range >> first >> last;
    for (int number = first; number <= last; ++number) set.Numbers.push_back(number);
    set.AtomicOrbitals = run.Orbitals.size();
    set.Coefficients = aux.Numbers(names[1]);
    if (names[0][7] == 'A') set.Spin = OrbitalSet::SpinKind::Alpha;
    if (names[0][7] == 'B') set.Spin = OrbitalSet::SpinKind::Beta;
    if (aux.Has(std::string(names[1]) == "EIGENVECTORS" ? "MOLECULAR_ORBITAL_OCCUPANCIES" : "")) {
      set.Occupancies = aux.Numbers("MOLECULAR_ORBITAL_OCCUPANCIES");
    }
    run.Sets.push_back(set);
  }
  return run;
}

inline bool MopacInstalled() { return std::system("command -v mopac >/dev/null 2>&1") == 0; }

// Writes folder/name.mop, runs mopac there and reads name.aux; false when no AUX file came out.
inline bool RunMopac(const std::string& folder, const std::string& name, const std::string& input, AuxBlocks& aux) {
  std::ofstream(folder + "/" + name + ".mop") << input;
  const std::string command = "cd '" + folder + "' && mopac " + name + ".mop >/dev/null 2>&1";
  if (std::system(command.c_str()) != 0) return false;
  std::ifstream check(folder + "/" + name + ".aux");
  if (!check) return false;
  aux = ReadAuxBlocks(folder + "/" + name + ".aux");
  return aux.Has("AO_ZETA");
}
