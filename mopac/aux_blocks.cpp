// Cuts an AUX file into its blocks and scalar lines.
#include "mopac/aux_blocks.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <sstream>

namespace {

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

// MOPAC's method keywords, upper case: INDO runs write no METHOD line, so
// the method is then taken from KEYWORDS.
const char* const MethodKeywords[] = {"PM7",      "PM7-TS", "PM7-HH",   "PM7-",      "PM6",        "PM6-DH+", "PM6-DH2",
                                      "PM6-DH2X", "PM6-D3", "PM6-D3H4", "PM6-D3H4X", "PM6-D3(H4)", "PM6-ORG", "PM8",
                                      "PM3",      "AM1",    "RM1",      "MNDO",      "MNDOD",      "MNDO/D",  "INDO"};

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
  BlockReader(std::map<std::string, AuxBlock>& blocks, AuxScalars& scalars, std::string* why)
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
      AuxBlock& block = Blocks[name] = AuxBlock();  // a later block (ATOM_X_UPDATED) replaces an earlier one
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

  std::map<std::string, AuxBlock>& Blocks;
  AuxScalars& Values;
  std::string* Why;
  AuxBlock* Current = nullptr;
  std::string CurrentName;
};
}  // namespace

bool ReadAuxBlocks(std::istream& in, std::map<std::string, AuxBlock>& blocks, AuxScalars& scalars, std::string* why) {
  BlockReader reader(blocks, scalars, why);
  for (std::string line; std::getline(in, line);) {
    if (!reader.Line(line)) return false;
  }
  if (in.bad()) return Fail(why, "the file could not be read to its end");
  return reader.Finish();
}
