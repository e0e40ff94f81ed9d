// The AUX reader: the file is cut into KEY=value lines and KEY[count]= blocks
// whose values run over the following lines, and the blocks that describe the
// orbitals are then checked against each other and put into the run record.
#include "mopac/aux_reader.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <map>
#include <sstream>
#include <utility>

#include "mopac/elements.h"

namespace {

constexpr double AngstromPerBohr = 0.529177210903;
// Far above any real principal quantum number, electron count or orbital number.
constexpr double LargestInteger = 1e8;

// The blocks read, and whether their values are words (true) or numbers.
const std::pair<const char*, bool> ReadBlocks[] = {
    {"ATOM_EL", true},
    {"ATOM_SYMTYPE", true},
    {"M.O.SYMMETRY_LABELS", true},
    {"ALPHA_M.O.SYMMETRY_LABELS", true},
    {"BETA_M.O.SYMMETRY_LABELS", true},
    {"ATOM_CORE", false},
    {"ATOM_X", false},
    {"ATOM_X_UPDATED", false},
    {"ATOM_X_OPT", false},
    {"AO_ATOMINDEX", false},
    {"AO_ZETA", false},
    {"ATOM_PQN", false},
    {"OVERLAP_MATRIX", false},
    {"EIGENVECTORS", false},
    {"ALPHA_EIGENVECTORS", false},
    {"BETA_EIGENVECTORS", false},
    {"EIGENVALUES", false},
    {"ALPHA_EIGENVALUES", false},
    {"BETA_EIGENVALUES", false},
    {"MOLECULAR_ORBITAL_OCCUPANCIES", false},
    {"ALPHA_MOLECULAR_ORBITAL_OCCUPANCIES", false},
    {"BETA_MOLECULAR_ORBITAL_OCCUPANCIES", false},
};

struct Block {
  bool Words = false;
  std::size_t Announced = 0;
  std::string Units;
  std::vector<std::string> Texts;
  std::vector<double> Numbers;
  bool Finite = true;  // every number is finite
  std::size_t Held() const { return Words ? Texts.size() : Numbers.size(); }
};

// MOPAC's method keywords, upper case: INDO runs write no METHOD line, so
// the method is then taken from KEYWORDS.
const char* const MethodKeywords[] = {"PM7",      "PM7-TS", "PM7-HH",   "PM7-",      "PM6",        "PM6-DH+", "PM6-DH2",
                                      "PM6-DH2X", "PM6-D3", "PM6-D3H4", "PM6-D3H4X", "PM6-D3(H4)", "PM6-ORG", "PM8",
                                      "PM3",      "AM1",    "RM1",      "MNDO",      "MNDOD",      "MNDO/D",  "INDO"};

struct Scalars {
  std::string Method;
  std::string KeywordMethod;  // the method keyword of KEYWORDS
  int Electrons = -1, AlphaElectrons = -1, BetaElectrons = -1;
  std::map<std::string, std::pair<int, int>> Sets;  // SET_OF_MOS and its spin variants: first, last
};

std::string Trimmed(const std::string& text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

std::string Unquoted(const std::string& value) {
  if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
    return Trimmed(value.substr(1, value.size() - 2));
  return value;
}

bool Fail(std::string* why, const std::string& reason) {
  if (why) *why = reason;
  return false;
}

// A number as MOPAC writes it, Fortran's D exponent included.
bool ParseNumber(std::string token, double& value) {
  for (char& c : token) {
    if (c == 'D' || c == 'd') c = 'E';
  }
  char* end = nullptr;
  value = std::strtod(token.c_str(), &end);
  return !token.empty() && end == token.c_str() + token.size();
}

// A whole number in [low, high]; the range check comes before the cast.
bool ParseInteger(const std::string& token, double low, double high, int& value) {
  double number = 0;
  if (!ParseNumber(token, number) || !(number >= low && number <= high) || number != std::floor(number)) return false;
  value = static_cast<int>(number);
  return true;
}

bool IsInteger(double number, double low, double high) {
  return number >= low && number <= high && number == std::floor(number);
}

// The count between the brackets of a block key; saturates rather than
// overflows, since only values actually present are ever stored.
bool ParseCount(const std::string& text, std::size_t& count) {
  if (text.empty()) return false;
  count = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    if (count < std::numeric_limits<std::size_t>::max() / 20) count = count * 10 + static_cast<std::size_t>(c - '0');
  }
  return true;
}

class BlockReader {
 public:
  BlockReader(std::map<std::string, Block>& blocks, Scalars& scalars, std::string* why)
      : Blocks(blocks), Values(scalars), Why(why) {}

  bool Line(const std::string& line) {
    const auto first = line.find_first_not_of(" \t\r");
    if (first == std::string::npos || line[first] == '#') return true;
    const auto equals = line.find('=');
    if (equals == std::string::npos) return Current ? Add(line) : true;
    if (!Finish()) return false;
    return Key(Trimmed(line.substr(0, equals)), line.substr(equals + 1));
  }

  // A block still short of its announced values when the file ends or the next key begins.
  bool Finish() {
    if (Current && Current->Held() < Current->Announced) {
      return Fail(Why, CurrentName + " announces " + std::to_string(Current->Announced) + " values but holds only " +
                           std::to_string(Current->Held()) + "; the file is cut short or damaged");
    }
    Current = nullptr;
    return true;
  }

 private:
  bool Key(const std::string& key, const std::string& rest) {
    const auto bracket = key.find('[');
    std::string name = key.substr(0, bracket);
    std::string units;
    const auto colon = name.find(':');
    if (colon != std::string::npos) {
      units = name.substr(colon + 1);
      name.erase(colon);
    }
    if (bracket == std::string::npos) return Scalar(name, Trimmed(rest));
    for (const auto& read : ReadBlocks) {
      if (name != read.first) continue;
      std::size_t count = 0;
      const auto close = key.find(']', bracket);
      if (close == std::string::npos || !ParseCount(key.substr(bracket + 1, close - bracket - 1), count)) {
        return Fail(Why, "the count of " + name + " is not a number: " + key);
      }
      Block& block = Blocks[name] = Block();  // a later block (ATOM_X_UPDATED) replaces an earlier one
      block.Words = read.second;
      block.Announced = count;
      block.Units = units;
      Current = &block;
      CurrentName = name;
      return Add(rest);
    }
    return true;
  }

  bool Scalar(const std::string& name, const std::string& value) {
    if (name == "METHOD") {
      Values.Method = Unquoted(value);
      return true;
    }
    if (name == "KEYWORDS") {
      std::istringstream words(Unquoted(value));
      for (std::string word; words >> word;) {
        std::string upper;
        for (char c : word) upper += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        for (const char* keyword : MethodKeywords) {
          if (upper == keyword && Values.KeywordMethod.empty()) Values.KeywordMethod = upper;
        }
      }
      return true;
    }
    int* count = name == "NUM_ELECTRONS"         ? &Values.Electrons
                 : name == "NUM_ALPHA_ELECTRONS" ? &Values.AlphaElectrons
                 : name == "NUM_BETA_ELECTRONS"  ? &Values.BetaElectrons
                                                 : nullptr;
    if (count) {
      if (!ParseInteger(value, 0, LargestInteger, *count))
        return Fail(Why, name + " is not a number of electrons: " + value);
      return true;
    }
    if (name == "SET_OF_MOS" || name == "SET_OF_ALPHA_MOS" || name == "SET_OF_BETA_MOS") {
      std::istringstream words(value);
      std::string first, last, extra;
      std::pair<int, int> range;
      if (!(words >> first >> last) || (words >> extra) || !ParseInteger(first, 1, LargestInteger, range.first) ||
          !ParseInteger(last, 1, LargestInteger, range.second) || range.second < range.first) {
        return Fail(Why, name + " is not a range of orbital numbers: " + value);
      }
      Values.Sets[name] = range;
    }
    return true;
  }

  // The values of a data line, up to the announced count; what follows a
  // complete block ("END OF MOPAC FILE") is not data.
  bool Add(const std::string& line) {
    std::istringstream words(line);
    for (std::string word; Current->Held() < Current->Announced && words >> word;) {
      if (Current->Words) {
        Current->Texts.push_back(word);
        continue;
      }
      double value = 0;
      if (!ParseNumber(word, value)) return Fail(Why, CurrentName + " holds \"" + word + "\", which is not a number");
      if (!std::isfinite(value)) {
        // INDO prints -inf into its unusable overlap matrix; that matrix is dropped.
        if (CurrentName != "OVERLAP_MATRIX") {
          return Fail(Why, CurrentName + " holds \"" + word + "\", which is not a finite number");
        }
        Current->Finite = false;
      }
      Current->Numbers.push_back(value);
    }
    return true;
  }

  std::map<std::string, Block>& Blocks;
  Scalars& Values;
  std::string* Why;
  Block* Current = nullptr;
  std::string CurrentName;
};

const Block* Find(const std::map<std::string, Block>& blocks, const std::string& name) {
  const auto found = blocks.find(name);
  return found == blocks.end() ? nullptr : &found->second;
}

bool ReadAtoms(const std::map<std::string, Block>& blocks, MopacRun& run, std::string* why) {
  const Block* symbols = Find(blocks, "ATOM_EL");
  if (!symbols || symbols->Texts.empty()) return Fail(why, "the file names no atoms (ATOM_EL)");
  const char* geometryName = Find(blocks, "ATOM_X_OPT")       ? "ATOM_X_OPT"
                             : Find(blocks, "ATOM_X_UPDATED") ? "ATOM_X_UPDATED"
                                                              : "ATOM_X";
  const Block* geometry = Find(blocks, geometryName);
  if (!geometry) return Fail(why, "the file gives no geometry (ATOM_X)");
  const std::size_t atoms = symbols->Texts.size();
  if (geometry->Numbers.size() != 3 * atoms) {
    return Fail(why, std::string(geometryName) + " holds " + std::to_string(geometry->Numbers.size()) +
                         " coordinates for " + std::to_string(atoms) + " atoms");
  }
  double scale = 1;
  if (geometry->Units == "BOHR" || geometry->Units == "BOHRS") {
    scale = AngstromPerBohr;
  } else if (!geometry->Units.empty() && geometry->Units != "ANGSTROMS") {
    return Fail(why, std::string(geometryName) + " is in an unknown unit: " + geometry->Units);
  }
  const Block* cores = Find(blocks, "ATOM_CORE");
  if (cores && cores->Numbers.size() != atoms) {
    return Fail(why, "ATOM_CORE holds " + std::to_string(cores->Numbers.size()) + " values for " +
                         std::to_string(atoms) + " atoms");
  }
  for (std::size_t i = 0; i < atoms; ++i) {
    RunAtom atom;
    atom.Symbol = symbols->Texts[i];
    atom.Number = AtomicNumber(atom.Symbol);
    atom.X = geometry->Numbers[3 * i] * scale;
    atom.Y = geometry->Numbers[3 * i + 1] * scale;
    atom.Z = geometry->Numbers[3 * i + 2] * scale;
    run.Atoms.push_back(atom);
  }
  return true;
}

bool ParseKind(const std::string& label, OrbitalKind& kind) {
  for (int k = 0; k <= static_cast<int>(OrbitalKind::Xy); ++k) {
    if (label == OrbitalKindName(static_cast<OrbitalKind>(k))) {
      kind = static_cast<OrbitalKind>(k);
      return true;
    }
  }
  return false;
}

bool ReadBasis(std::map<std::string, Block>& blocks, MopacRun& run, std::string* why) {
  const Block* atomIndex = Find(blocks, "AO_ATOMINDEX");
  const Block* kinds = Find(blocks, "ATOM_SYMTYPE");
  if (!atomIndex || !kinds || atomIndex->Numbers.empty()) {
    return Fail(why, "the file does not list its atomic orbitals (AO_ATOMINDEX, ATOM_SYMTYPE)");
  }
  const std::size_t count = atomIndex->Numbers.size();
  const Block* zetas = Find(blocks, "AO_ZETA");
  const Block* pqns = Find(blocks, "ATOM_PQN");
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
      if (!IsInteger(pqns->Numbers[i], 0, 10)) return Fail(why, where + " has no principal quantum number");
      orbital.N = static_cast<int>(pqns->Numbers[i]);
    }
    run.Orbitals.push_back(orbital);
  }
  Block* overlap = blocks.count("OVERLAP_MATRIX") ? &blocks["OVERLAP_MATRIX"] : nullptr;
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
bool ReadSet(std::map<std::string, Block>& blocks, const Scalars& scalars, const std::string& prefix, OrbitalSet& set,
             std::size_t orbitals, std::string* why) {
  const std::string vectorsName = prefix + "EIGENVECTORS";
  std::vector<double>& vectors = blocks[vectorsName].Numbers;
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
  set.Coefficients = std::move(vectors);
  for (std::size_t j = 0; j < columns; ++j) set.Numbers.push_back(first + static_cast<int>(j));
  const std::pair<std::string, std::vector<double>*> lists[] = {
      {prefix + "EIGENVALUES", &set.Energies}, {prefix + "MOLECULAR_ORBITAL_OCCUPANCIES", &set.Occupancies}};
  for (const auto& list : lists) {
    const Block* block = Find(blocks, list.first);
    if (!block) continue;
    if (block->Numbers.size() != columns) {
      return Fail(why, list.first + " holds " + std::to_string(block->Numbers.size()) + " values for " +
                           std::to_string(columns) + " orbitals");
    }
    *list.second = block->Numbers;
  }
  const Block* labels = Find(blocks, prefix + "M.O.SYMMETRY_LABELS");
  if (labels) {
    if (labels->Texts.size() != columns) {
      return Fail(why, prefix + "M.O.SYMMETRY_LABELS holds " + std::to_string(labels->Texts.size()) + " labels for " +
                           std::to_string(columns) + " orbitals");
    }
    set.Symmetry = labels->Texts;
  }
  return true;
}

bool ReadSets(std::map<std::string, Block>& blocks, const Scalars& scalars, MopacRun& run, std::string* why) {
  const bool closed = Find(blocks, "EIGENVECTORS") != nullptr;
  const bool alpha = Find(blocks, "ALPHA_EIGENVECTORS") != nullptr;
  const bool beta = Find(blocks, "BETA_EIGENVECTORS") != nullptr;
  if (!closed && !alpha && !beta) {
    return Fail(why, "the file holds no molecular orbitals (no EIGENVECTORS; PM7-TS, for one, writes none)");
  }
  if (closed ? alpha || beta : alpha != beta) {
    return Fail(why, "the file holds an incomplete mix of EIGENVECTORS, ALPHA_EIGENVECTORS and BETA_EIGENVECTORS");
  }
  const std::size_t orbitals = run.Orbitals.size();
  if (closed) {
    run.Sets.resize(1);
    return ReadSet(blocks, scalars, "", run.Sets[0], orbitals, why);
  }
  run.Sets.resize(2);
  run.Sets[0].Spin = OrbitalSet::SpinKind::Alpha;
  run.Sets[1].Spin = OrbitalSet::SpinKind::Beta;
  return ReadSet(blocks, scalars, "ALPHA_", run.Sets[0], orbitals, why) &&
         ReadSet(blocks, scalars, "BETA_", run.Sets[1], orbitals, why);
}

}  // namespace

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

bool ReadAux(std::istream& in, MopacRun& run, std::string* why) {
  std::map<std::string, Block> blocks;
  Scalars scalars;
  BlockReader reader(blocks, scalars, why);
  for (std::string line; std::getline(in, line);) {
    if (!reader.Line(line)) return false;
  }
  if (in.bad()) return Fail(why, "the file could not be read to its end");
  if (!reader.Finish()) return false;

  MopacRun read;
  read.Method = scalars.Method.empty() ? scalars.KeywordMethod : scalars.Method;
  read.Electrons = scalars.Electrons;
  read.AlphaElectrons = scalars.AlphaElectrons;
  read.BetaElectrons = scalars.BetaElectrons;
  if (!ReadAtoms(blocks, read, why) || !ReadBasis(blocks, read, why) || !ReadSets(blocks, scalars, read, why)) {
    return false;
  }
  run = std::move(read);
  return true;
}
