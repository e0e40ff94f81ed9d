// The periodic table up to lawrencium, and MOPAC's two pseudo-atoms.
#include "mopac/elements.h"

#include <cctype>

namespace {

// Index = atomic number; entry 0 is unused.
const char* const Symbols[] = {"",   "H",  "He", "Li", "Be", "B",  "C",  "N",  "O",  "F",  "Ne", "Na", "Mg", "Al", "Si",
                               "P",  "S",  "Cl", "Ar", "K",  "Ca", "Sc", "Ti", "V",  "Cr", "Mn", "Fe", "Co", "Ni", "Cu",
                               "Zn", "Ga", "Ge", "As", "Se", "Br", "Kr", "Rb", "Sr", "Y",  "Zr", "Nb", "Mo", "Tc", "Ru",
                               "Rh", "Pd", "Ag", "Cd", "In", "Sn", "Sb", "Te", "I",  "Xe", "Cs", "Ba", "La", "Ce", "Pr",
                               "Nd", "Pm", "Sm", "Eu", "Gd", "Tb", "Dy", "Ho", "Er", "Tm", "Yb", "Lu", "Hf", "Ta", "W",
                               "Re", "Os", "Ir", "Pt", "Au", "Hg", "Tl", "Pb", "Bi", "Po", "At", "Rn", "Fr", "Ra", "Ac",
                               "Th", "Pa", "U",  "Np", "Pu", "Am", "Cm", "Bk", "Cf", "Es", "Fm", "Md", "No", "Lr"};
// 103, the last index of the table, since entry 0 is the empty placeholder.
constexpr int LastNumber = sizeof Symbols / sizeof Symbols[0] - 1;

// True only when both strings have the same length and match letter by letter, ignoring case; the
// casts to unsigned char keep tolower defined for bytes above 127.
bool SameIgnoringCase(const std::string& a, const char* b) {
  std::size_t i = 0;
  for (; i < a.size() && b[i] != '\0'; ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  }
  return i == a.size() && b[i] == '\0';
}

}  // namespace

int AtomicNumber(const std::string& symbol) {
  if (symbol.empty()) return 0;
  // The pseudo-atoms are checked before the table, so their names take the numbers given here.
  if (SameIgnoringCase(symbol, "Cb")) return 102;
  if (SameIgnoringCase(symbol, "Mi")) return 98;
  // The search starts at 1, so the empty entry 0 is never matched and an empty symbol has already
  // returned 0.
  for (int number = 1; number <= LastNumber; ++number) {
    if (SameIgnoringCase(symbol, Symbols[number])) return number;
  }
  return 0;
}

std::string ElementSymbol(int number) {
  // Only 1 to 103 index the table; every other number gives an empty string.
  if (number < 1 || number > LastNumber) return {};
  return Symbols[number];
}
