// The embedded exponent tables, the method keywords that use them, and their
// assignment to a run's atomic orbitals.
#include "basis/basis_tables.h"

#include <cctype>
#include <cstdlib>
#include <map>
#include <sstream>

#include "basis/basis_table_text.h"

namespace {

// MNDOD's own bohr length in angstrom; AssignBasis gives it to the run only when the method maps
// to the MNDOD table, and AngstromPerBohr to every other table.
constexpr double MndodAngstromPerBohr = 0.529167;
constexpr double AngstromPerBohr = 0.529177210903;
// Atomic number of the capped-bond row; FillFromRow gives that row's n = 0 shells n = l + 1
// instead of refusing them.
constexpr int CappedBond = 102;
// Below any real exponent: MOPAC prints 1e-6 where it has none (INDO's d).
constexpr double SmallestExponent = 1e-3;

// Keywords MOPAC accepts for each table, upper case; the canonical name is
// accepted too.
const std::pair<const char*, const char*> KeywordTables[] = {
    {"PM7-HH", "PM7"}, {"PM7-", "PM7"},     {"PM6-DH+", "PM6"},   {"PM6-DH2", "PM6"},    {"PM6-DH2X", "PM6"},
    {"PM6-D3", "PM6"}, {"PM6-D3H4", "PM6"}, {"PM6-D3H4X", "PM6"}, {"PM6-D3(H4)", "PM6"}, {"MNDO/D", "MNDOD"}};

std::string Upper(const std::string& text) {
  std::string upper;
  // Each char goes through unsigned char before toupper, so bytes above 127 never reach it as
  // negative values.
  for (char c : text) upper += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return upper;
}

std::string Trimmed(const std::string& text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return {};
  // Whitespace-only text gives an empty string; for example " PM6\r" gives "PM6".
  return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// Empty cells read as 0; atoi and strtod also give 0 for text that starts with no number.
int Integer(const std::string& cell) { return cell.empty() ? 0 : std::atoi(cell.c_str()); }
double Real(const std::string& cell) { return cell.empty() ? 0 : std::strtod(cell.c_str(), nullptr); }

// The build embeds well-formed files; a row with fewer cells leaves the rest empty.
std::vector<ElementBasis> ParseTable(const char* text) {
  std::vector<ElementBasis> rows;
  std::istringstream in(text);
  std::string line;
  // The first line is dropped unread, so a table's data must start on its second line.
  std::getline(in, line);  // header
  while (std::getline(in, line)) {
    if (Trimmed(line).empty()) continue;
    std::vector<std::string> cells;
    std::istringstream fields(line);
    for (std::string cell; std::getline(fields, cell, '\t');) cells.push_back(Trimmed(cell));
    // Padding to twelve cells turns missing trailing columns into empty strings that read as 0;
    // cells past the twelfth are ignored.
    cells.resize(12);
    // Columns in order: number, symbol, orbital count, then n and exponent for s, p and d.
    ElementBasis row{Integer(cells[0]), cells[1],       Integer(cells[2]), Integer(cells[3]), Real(cells[4]),
                     Integer(cells[5]), Real(cells[6]), Integer(cells[7]), Real(cells[8])};
    // An empty WeightD cell keeps the default 1, giving a plain one-term d; an explicit 0 is kept
    // as 0.
    if (!cells[9].empty()) row.WeightD = Real(cells[9]);
    row.ZetaD2 = Real(cells[10]);
    row.WeightD2 = Real(cells[11]);
    rows.push_back(row);
  }
  return rows;
}

const std::map<std::string, std::vector<ElementBasis>>& Tables() {
  // Parsed once, on first use; being a std::map, it keeps names sorted for KnownMethods, and a
  // repeated Method lets the later text replace the earlier.
  static const std::map<std::string, std::vector<ElementBasis>> tables = [] {
    std::map<std::string, std::vector<ElementBasis>> parsed;
    for (std::size_t i = 0; i < BasisTableTextCount; ++i) {
      parsed[BasisTableTexts[i].Method] = ParseTable(BasisTableTexts[i].Text);
    }
    return parsed;
  }();
  return tables;
}

const ElementBasis* FindRow(const std::vector<ElementBasis>& table, const RunAtom& atom) {
  for (const ElementBasis& row : table) {
    // An atom with a symbol is matched by symbol, ignoring case; one without is matched by atomic
    // number. The first matching row wins.
    if (atom.Symbol.empty() ? row.Number == atom.Number : Upper(row.Symbol) == Upper(atom.Symbol)) return &row;
  }
  return nullptr;
}

std::string AtomName(const MopacRun& run, std::size_t atom) {
  return "atom " + std::to_string(atom + 1) + " (" + run.Atoms[atom].Symbol + ")";
}

bool Fail(std::string* why, const std::string& reason) {
  if (why) *why = reason;
  return false;
}

// The SmallestExponent floor makes MOPAC's 1e-6 placeholder count as no exponent.
bool Given(const AtomicOrbital& orbital) { return orbital.N > 0 && orbital.Zeta >= SmallestExponent; }

// INDO's storage order of the five d functions.
const OrbitalKind IndoDOrder[] = {OrbitalKind::Z2, OrbitalKind::X2, OrbitalKind::Xy, OrbitalKind::Xz, OrbitalKind::Yz};

// n and exponents of one shell of a row into orbital; false with the reason.
bool FillFromRow(const ElementBasis& row, const std::string& method, int l, AtomicOrbital& orbital, std::string* why) {
  // l indexes these arrays, so it must be 0, 1 or 2; AssignBasis only calls this with l at most
  // the row's highest shell.
  const int n[] = {row.Ns, row.Np, row.Nd};
  const double zeta[] = {row.ZetaS, row.ZetaP, row.ZetaD};
  orbital.N = n[l];
  orbital.Zeta = zeta[l];
  // s and p shells get weight 1 and no second term, overwriting whatever the orbital held.
  orbital.Weight = l == 2 ? row.WeightD : 1;
  orbital.Zeta2 = l == 2 ? row.ZetaD2 : 0;
  orbital.Weight2 = l == 2 ? row.WeightD2 : 0;
  // For Cb, a p shell printed with n 0 becomes n = 2, and a d shell becomes n = 3.
  if (orbital.N == 0 && row.Number == CappedBond) orbital.N = l + 1;
  if (orbital.N == 0) {
    return Fail(why, "the " + method + " basis gives " + row.Symbol +
                         " the principal quantum number 0, for which MOPAC computes no overlaps; its "
                         "orbitals cannot be drawn");
  }
  return true;
}

}  // namespace

std::string MethodTableName(const std::string& keyword) {
  // Exact table names win over aliases: " pm6-d3h4 " becomes "PM6-D3H4", and unless a table has
  // that name, the alias list maps it to "PM6".
  const std::string upper = Upper(Trimmed(keyword));
  if (upper.empty()) return {};
  if (Tables().count(upper)) return upper;
  for (const auto& entry : KeywordTables) {
    if (upper == entry.first) return entry.second;
  }
  return {};
}

const std::vector<ElementBasis>* BasisTable(const std::string& method) {
  const auto found = Tables().find(Upper(method));
  return found == Tables().end() ? nullptr : &found->second;
}

std::vector<std::string> KnownMethods() {
  std::vector<std::string> names;
  for (const auto& table : Tables()) names.push_back(table.first);
  return names;
}

bool AssignBasis(MopacRun& run, const std::string& method, std::string* why) {
  const std::string name = MethodTableName(method);
  const std::vector<ElementBasis>* table = BasisTable(name);
  const bool indo = name == "INDO";
  // Without a table the run keeps its bohr length, even when no atom turns out to need one.
  if (table) run.AngstromPerBohr = name == "MNDOD" ? MndodAngstromPerBohr : AngstromPerBohr;

  // Orbitals per atom, and the atoms that need the table.
  std::vector<int> counts(run.Atoms.size(), 0);
  std::vector<bool> needed(run.Atoms.size(), false);
  // This first pass changes no orbital: it checks atom indices, and for each atom that needs the
  // table, a row with the same orbital count, before anything is written.
  for (std::size_t i = 0; i < run.Orbitals.size(); ++i) {
    const AtomicOrbital& orbital = run.Orbitals[i];
    if (orbital.Atom >= run.Atoms.size()) {
      return Fail(why, "atomic orbital " + std::to_string(i + 1) + " belongs to no atom of the run");
    }
    ++counts[orbital.Atom];
    // INDO's d orbitals always count as missing, since its file prints a placeholder exponent for
    // them.
    const bool given = Given(orbital) && !(indo && AngularMomentum(orbital.Kind) == 2);
    if (!given) needed[orbital.Atom] = true;
  }
  for (std::size_t atom = 0; atom < run.Atoms.size(); ++atom) {
    if (!needed[atom]) continue;
    if (!table) {
      // An empty keyword gets its own message; a non-empty one that maps to no table is quoted
      // back.
      if (name.empty() && Trimmed(method).empty()) {
        return Fail(why, "the run names no method, so the basis of " + AtomName(run, atom) + " is unknown");
      }
      return Fail(why, "there is no basis table for the method \"" + Trimmed(method) + "\" (needed for " +
                           AtomName(run, atom) + ")");
    }
    const ElementBasis* row = FindRow(*table, run.Atoms[atom]);
    if (!row) {
      return Fail(why, "the " + name + " basis has no element " + run.Atoms[atom].Symbol + " (atom " +
                           std::to_string(atom + 1) + ")");
    }
    // For example, a row giving 4 orbitals refuses an atom that carries 9.
    if (counts[atom] != row->Orbitals) {
      return Fail(why, "the " + name + " basis gives " + row->Symbol + " " + std::to_string(row->Orbitals) +
                           " atomic orbitals, but " + AtomName(run, atom) + " has " + std::to_string(counts[atom]));
    }
  }

  // Counts each INDO atom's d orbitals in run order, so the k-th one gets IndoDOrder[k]; a sixth
  // fails.
  std::vector<int> dSeen(run.Atoms.size(), 0);
  for (AtomicOrbital& orbital : run.Orbitals) {
    if (!needed[orbital.Atom]) continue;
    const int l = AngularMomentum(orbital.Kind);
    // The first pass found a row for every needed atom, so FindRow cannot return null here.
    const ElementBasis& row = *FindRow(*table, run.Atoms[orbital.Atom]);
    // The row's orbital count gives its highest shell: 9 means d, 4 means p, anything else means s
    // only.
    const int rowL = row.Orbitals == 9 ? 2 : row.Orbitals == 4 ? 1 : 0;
    if (l > rowL) {
      return Fail(why, AtomName(run, orbital.Atom) + " has a " + OrbitalKindName(orbital.Kind) + " orbital, but the " +
                           name + " basis gives " + row.Symbol + " no " + (l == 1 ? "p" : "d") + " functions");
    }
    if (indo && l == 2) {
      const int k = dSeen[orbital.Atom]++;
      if (k >= 5) return Fail(why, AtomName(run, orbital.Atom) + " has more than five d orbitals");
      orbital.Kind = IndoDOrder[k];
    } else if (Given(orbital)) {
      continue;  // as the file gives it
    }
    if (!FillFromRow(row, name, l, orbital, why)) return false;
  }
  return true;
}
