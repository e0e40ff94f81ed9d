// MOPAC's AUX file as raw blocks ("KEY[count]=" with their values, scalar
// lines), for checks that must not go through the program's reader: the
// printed overlap matrix, the basis as printed. The run itself comes from the
// program's reader. Also runs Debian's `mopac` on an input.
#pragma once

#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "basis/basis_tables.h"
#include "mopac/aux_reader.h"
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

// The run the program itself makes of an AUX file: its reader, then the
// basis completed as a run completes it.
inline MopacRun RunOfAux(const std::string& path) {
  MopacRun run;
  std::ifstream in(path);
  std::string why;
  if (ReadAux(in, run, &why)) AssignBasis(run, run.Method, &why);
  return run;
}

// A MOPAC input: the keyword line, a title, and "symbol x y z" lines in
// angstrom turned into Cartesian coordinates that MOPAC keeps fixed.
inline std::string MopacInput(const std::string& keywords, const std::string& title, const std::string& geometry) {
  std::string input = keywords + "\n" + title + "\n\n";
  std::istringstream atoms(geometry);
  std::string symbol;
  double x, y, z;
  while (atoms >> symbol >> x >> y >> z) {
    input += symbol + " " + std::to_string(x) + " 0 " + std::to_string(y) + " 0 " + std::to_string(z) + " 0\n";
  }
  return input;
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
