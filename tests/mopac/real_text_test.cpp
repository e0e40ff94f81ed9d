// The text reader against real listings: the shared samples of old versions,
// and listings that Debian's mopac (22) and mopac7-bin write in a temporary
// folder. MOPAC 22's AUX file of the same run holds the same orbitals with more
// digits, so the text is checked against it, parsed here on its own.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>

#include "mopac/text_layout_case.h"
#include "mopac/text_reader.h"
#include "temporary_folder.h"

namespace {

namespace fs = std::filesystem;

// True when the shell's command -v finds the name; the tests that need a program skip otherwise.
bool HasProgram(const std::string& name) {
  return std::system(("command -v " + name + " >/dev/null 2>&1").c_str()) == 0;
}



TEST(RealTextTest, ReadsTheSharedSamples) {
  const std::string folder = SHARED_SAMPLES_DIR;
  if (!fs::is_directory(folder)) GTEST_SKIP() << "no shared samples at " << folder;
  // ExpectLayout checks each case's expected values. Path names the file inside the shared samples
  // folder.
  const LayoutCase cases[] = {
      {"classic-mopac5-formaldehyde.out", "PM3", 4, 10, 1, 10, 6, 12, 6, 2, 0.81404, 1, 1.2521, ""},
      // The first LEVELS stands in a keyword description; C.I. tables follow the vectors.
      {"classic-mopac5-allyl-cation.out", "AM1", 8, 17, 1, 17, 8, 16, 8, 7, -0.73545, 0, -1.1675, ""},
      {"mopac7-tetrazine.out", "PM3", 16, 46, 19, 34, 27, 54, 27, 3, 0.3882, 1, 1.3764, "8BU"},
      // Fe's last d row is printed "xz"; the open levels hold 5 electrons.
      {"mopac710-fecl4-d-orbitals.out", "MNDO", 5, 45, 1, 45, 16, 37, 1, 17, 0.0107, 1, 1.1344, "1a1"},
  };
  for (const LayoutCase& expected : cases) {
    SCOPED_TRACE(expected.Path);
    MopacRun run;
    std::string why;
    ASSERT_TRUE(ReadMopacText(folder + "/" + expected.Path, run, TextReadOptions(), &why)) << why;
    ExpectLayout(run, expected);
  }
  MopacRun fecl4;
  std::string why;
  ASSERT_TRUE(ReadMopacText(folder + "/mopac710-fecl4-d-orbitals.out", fecl4, TextReadOptions(), &why)) << why;
  EXPECT_EQ(fecl4.Orbitals[17].Kind, OrbitalKind::Xy);
  EXPECT_EQ(fecl4.Orbitals[17].Atom, 1u);
  EXPECT_EQ(fecl4.Sets[0].Symmetry[7], "8????");
}

// key -> words, from "KEY[n]=values" or "KEY=value" and the lines after it.
std::map<std::string, std::vector<std::string>> ReadAux(const std::string& path) {
  // A line with '=' starts a new key: the text before '=', cut at '[' or ':', so "
  // ATOM_X:ANGSTROMS[09]=" keys "ATOM_X". The key's words are cleared, so a repeated key keeps
  // only its last block. The rest of that line and the following lines split on whitespace into
  // the current key's words. Lines that start with '#' are skipped.
  std::map<std::string, std::vector<std::string>> blocks;
  std::ifstream in(path);
  std::string key;
  for (std::string line; std::getline(in, line);) {
    const std::size_t first = line.find_first_not_of(' ');
    if (first == std::string::npos || line[first] == '#') continue;
    const std::size_t equals = line.find('=');
    std::string values = line;
    if (equals != std::string::npos) {
      key = line.substr(first, equals - first);
      key = key.substr(0, key.find_first_of("[:"));
      blocks[key].clear();
      values = line.substr(equals + 1);
    }
    std::istringstream words(values);
    for (std::string word; words >> word;) blocks[key].push_back(word);
  }
  return blocks;
}

// AUX files write Fortran exponents with D, so "+0.13052D+01" becomes "+0.13052E+01", that is
// 1.3052. std::stod throws on anything else that is not a number.
double AuxNumber(std::string word) {
  for (char& c : word) {
    if (c == 'D') c = 'E';
  }
  return std::stod(word);
}

// Every orbital the text holds, compared with the AUX file's copy.
void CompareSet(const MopacRun& run, const OrbitalSet& set, std::map<std::string, std::vector<std::string>>& aux,
                const std::string& prefix) {
  SCOPED_TRACE(prefix.empty() ? "closed shell" : prefix);
  // Unrestricted files name their range SET_OF_ALPHA_MOS or SET_OF_BETA_MOS, and every other key
  // takes the same prefix.
  const std::string setKey = prefix.empty() ? "SET_OF_MOS" : "SET_OF_" + prefix + "MOS";
  ASSERT_EQ(aux[setKey].size(), 2u);
  const int first = std::stoi(aux[setKey][0]);
  const std::size_t orbitals = run.Orbitals.size();
  const std::vector<std::string>& vectors = aux[prefix + "EIGENVECTORS"];
  const std::vector<std::string>& energies = aux[prefix + "EIGENVALUES"];
  const std::vector<std::string>& occupancies = aux[prefix + "MOLECULAR_ORBITAL_OCCUPANCIES"];
  const std::vector<std::string>& labels = aux[prefix + "M.O.SYMMETRY_LABELS"];
  ASSERT_EQ(set.AtomicOrbitals, orbitals);
  for (std::size_t j = 0; j < set.Columns(); ++j) {
    const int number = set.Numbers[j];
    SCOPED_TRACE(number);
    // The AUX columns start at the first number of SET_OF_MOS, so the text's orbital k is AUX
    // column k - first; orbital 16 with first 1 is column 15.
    const std::size_t column = static_cast<std::size_t>(number - first);
    // Requires the whole column, values column × orbitals up to (column + 1) × orbitals - 1, to
    // lie inside the AUX vectors before indexing.
    ASSERT_LT((column + 1) * orbitals, vectors.size() + 1);
    for (std::size_t i = 0; i < orbitals; ++i) {
      // The text prints four decimals.
      EXPECT_NEAR(set.Coefficients[j * orbitals + i], AuxNumber(vectors[column * orbitals + i]), 5.01e-5) << i;
    }
    // The text's energies are compared to half a unit in the third decimal; occupancies must match
    // exactly.
    EXPECT_NEAR(set.Energies[j], AuxNumber(energies[column]), 5.01e-4);
    ASSERT_EQ(set.Occupancies.size(), set.Columns());
    EXPECT_EQ(set.Occupancies[j], AuxNumber(occupancies[column]));
    std::string label = set.Symmetry.empty() ? std::string() : set.Symmetry[j];
    // The text prints a double prime as '"', which the AUX file writes as two single quotes. The
    // first '"' is rewritten before comparing, so 1a2" matches 1a2''.
    const std::size_t quote = label.find('"');
    if (quote != std::string::npos) label.replace(quote, 1, "''");
    if (!labels.empty()) {
      EXPECT_EQ(label, labels[column]);
    }
  }
}

// The geometry is ATOM_X_OPT when present, else ATOM_X. The text's atom indices are zero-based,
// against one-based AO_ATOMINDEX. A closed shell must fill exactly Electrons / 2 levels, and an
// unrestricted run compares its two sets under the ALPHA_ and BETA_ prefixes.
void CompareWithAux(const MopacRun& run, const std::string& auxPath) {
  auto aux = ReadAux(auxPath);
  ASSERT_FALSE(aux.empty()) << auxPath;
  EXPECT_EQ(run.Method, aux["METHOD"].at(0));
  const std::vector<std::string>& elements = aux["ATOM_EL"];
  ASSERT_EQ(run.Atoms.size(), elements.size());
  const std::vector<std::string>& xyz = aux.count("ATOM_X_OPT") ? aux["ATOM_X_OPT"] : aux["ATOM_X"];
  ASSERT_EQ(xyz.size(), 3 * elements.size());
  for (std::size_t a = 0; a < elements.size(); ++a) {
    EXPECT_EQ(run.Atoms[a].Symbol, elements[a]);
    EXPECT_NEAR(run.Atoms[a].X, AuxNumber(xyz[3 * a]), 1e-6);
    EXPECT_NEAR(run.Atoms[a].Y, AuxNumber(xyz[3 * a + 1]), 1e-6);
    EXPECT_NEAR(run.Atoms[a].Z, AuxNumber(xyz[3 * a + 2]), 1e-6);
  }
  const std::vector<std::string>& atomOf = aux["AO_ATOMINDEX"];
  const std::vector<std::string>& kinds = aux["ATOM_SYMTYPE"];
  ASSERT_EQ(run.Orbitals.size(), atomOf.size());
  ASSERT_EQ(run.Orbitals.size(), kinds.size());
  for (std::size_t i = 0; i < run.Orbitals.size(); ++i) {
    EXPECT_EQ(run.Orbitals[i].Atom + 1, std::stoul(atomOf[i])) << i;
    EXPECT_EQ(OrbitalKindName(run.Orbitals[i].Kind), kinds[i]) << i;
  }
  EXPECT_EQ(run.Electrons, std::stoi(aux["NUM_ELECTRONS"].at(0)));
  if (run.Unrestricted()) {
    EXPECT_EQ(run.AlphaElectrons, std::stoi(aux["NUM_ALPHA_ELECTRONS"].at(0)));
    EXPECT_EQ(run.BetaElectrons, std::stoi(aux["NUM_BETA_ELECTRONS"].at(0)));
    CompareSet(run, run.Sets[0], aux, "ALPHA_");
    CompareSet(run, run.Sets[1], aux, "BETA_");
  } else {
    EXPECT_EQ(run.FilledLevels * 2, run.Electrons);
    CompareSet(run, run.Sets[0], aux, "");
  }
}

// A zigzag alkane CnH2n+2 in angstrom; its shape is immaterial here, its atom
// count is what makes MOPAC print three-digit atom numbers.
std::string Alkane(int carbons) {
  // Each line is "symbol x 1 y 1 z 1", cartesian input with every coordinate flagged. The carbons
  // step 1.2576 along x, alternating y between 0 and 0.889. Each carbon gets two hydrogens at z
  // ±0.89, and each end carbon one more. Alkane(34) thus has 34 carbons and 70 hydrogens.
  std::string text;
  char line[128];
  const double dx = 1.2576, dy = 0.8890;
  auto add = [&](const char* symbol, double x, double y, double z) {
    std::snprintf(line, sizeof line, "%-2s %10.4f 1 %10.4f 1 %10.4f 1\n", symbol, x, y, z);
    text += line;
  };
  for (int i = 0; i < carbons; ++i) add("C", i * dx, i % 2 ? dy : 0.0, 0.0);
  for (int i = 0; i < carbons; ++i) {
    const double x = i * dx, y = i % 2 ? dy : 0.0, side = i % 2 ? 1 : -1;
    add("H", x, y + side * 0.63, 0.89);
    add("H", x, y + side * 0.63, -0.89);
    if (i == 0) add("H", x - 1.0, y - 0.36, 0.0);
    if (i == carbons - 1) add("H", x + 1.0, y + side * 0.36, 0.0);
  }
  return text;
}

// These geometries use the same flagged cartesian layout as Alkane.
const char* const SulfurylChloride =
    "S     0.0000 1    0.0000 1    0.0000 1\nO     1.4200 1    0.0000 1    0.0000 1\n"
    "O    -0.7100 1    1.2300 1    0.0000 1\nCl   -0.7000 1   -0.9000 1    1.6000 1\n"
    "Cl   -0.7000 1   -0.9000 1   -1.6000 1\n";
const char* const TitaniumTetrachloride =
    "Ti    0.0000 1    0.0000 1    0.0000 1\nCl    1.2600 1    1.2600 1    1.2600 1\n"
    "Cl   -1.2600 1   -1.2600 1    1.2600 1\nCl   -1.2600 1    1.2600 1   -1.2600 1\n"
    "Cl    1.2600 1   -1.2600 1   -1.2600 1\n";
const char* const MethylRadical =
    "C     0.0000 1    0.0000 1    0.0000 1\nH     1.0800 1    0.0000 1    0.0000 1\n"
    "H    -0.5400 1    0.9353 1    0.0000 1\nH    -0.5400 1   -0.9353 1    0.0000 1\n";
const char* const Benzene =
    "C  1.3900 1  0.0000 1 0.0 1\nC  0.6950 1  1.2038 1 0.0 1\nC -0.6950 1  1.2038 1 0.0 1\n"
    "C -1.3900 1  0.0000 1 0.0 1\nC -0.6950 1 -1.2038 1 0.0 1\nC  0.6950 1 -1.2038 1 0.0 1\n"
    "H  2.4700 1  0.0000 1 0.0 1\nH  1.2350 1  2.1391 1 0.0 1\nH -1.2350 1  2.1391 1 0.0 1\n"
    "H -2.4700 1  0.0000 1 0.0 1\nH -1.2350 1 -2.1391 1 0.0 1\nH  1.2350 1 -2.1391 1 0.0 1\n";

class RealTextRunTest : public TemporaryFolderTest {};

// Columns is the number of vectors per set, one per atomic orbital when ALLVEC prints them all.
// SO2Cl2: S and both Cl carry 9 each and each O carries 4, giving 35. TiCl4: 5 × 9 = 45. The
// methyl radical: 4 + 3 = 7. The alkane: 34 × 4 + 70 = 206. Benzene has no ALLVEC, so only 16 of
// its 30 are printed.
TEST_F(RealTextRunTest, Mopac22TextAgreesWithItsAuxFile) {
  if (!HasProgram("mopac")) GTEST_SKIP() << "Debian's mopac is not installed";
  const std::string aux = " AUX(PRECISION=9,MOS=99999)";
  struct Case {
    const char* Name;
    std::string Keywords, Geometry;
    std::size_t Columns;
  } cases[] = {
      {"sulfuryl-chloride", "PM7 1SCF VECTORS ALLVEC" + aux, SulfurylChloride, 35},  // d rows on S and Cl
      {"titanium-tetrachloride", "PM7 1SCF VECTORS ALLVEC" + aux, TitaniumTetrachloride, 45},
      {"methyl-radical", "PM7 UHF 1SCF VECTORS ALLVEC" + aux, MethylRadical, 7},
      {"benzene-round-the-homo", "PM6-D3H4 1SCF VECTORS" + aux, Benzene, 16},
      {"alkane", "PM3 1SCF VECTORS ALLVEC" + aux, Alkane(34), 206},  // atom numbers past 100
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    const std::string base = Folder + "/" + c.Name;
    Write(base + ".mop", c.Keywords + "\n" + c.Name + "\n\n" + c.Geometry);
    ASSERT_EQ(std::system(("cd " + Folder + " && mopac " + c.Name + ".mop >/dev/null 2>&1").c_str()), 0);
    MopacRun run;
    std::string why;
    ASSERT_TRUE(ReadMopacText(base + ".out", run, TextReadOptions(), &why)) << why;
    for (const OrbitalSet& set : run.Sets) EXPECT_EQ(set.Columns(), c.Columns);
    CompareWithAux(run, base + ".aux");
  }
}

TEST_F(RealTextRunTest, ReadsEachJobOfAMopac22Listing) {
  if (!HasProgram("mopac")) GTEST_SKIP() << "Debian's mopac is not installed";
  // Two jobs in one input, each ending its geometry with a blank line. Water has 8 electrons and
  // so 4 filled levels; formaldehyde has 12 and 6.
  Write(Folder + "/two.mop",
        "PM7 1SCF VECTORS\nWater\n\nO 0.0 1 0.0 1 0.0 1\nH 0.9572 1 0.0 1 0.0 1\nH -0.24 1 0.9266 1 0.0 1\n\n"
        "AM1 1SCF VECTORS ALLVEC\nFormaldehyde\n\nC 0.0 1 0.0 1 0.0 1\nO 1.21 1 0.0 1 0.0 1\n"
        "H -0.55 1 0.94 1 0.0 1\nH -0.55 1 -0.94 1 0.0 1\n");
  ASSERT_EQ(std::system(("cd " + Folder + " && mopac two.mop >/dev/null 2>&1").c_str()), 0);
  struct Case {
    int Job;
    std::string Method;
    std::size_t Atoms, Orbitals;
    int FilledLevels;
  } cases[] = {{0, "PM7", 3, 6, 4}, {1, "PM7", 3, 6, 4}, {2, "AM1", 4, 10, 6}};
  for (const Case& expected : cases) {
    SCOPED_TRACE(expected.Job);
    MopacRun run;
    std::string why;
    int jobs = 0;
    TextReadOptions options;
    options.Job = expected.Job;
    ASSERT_TRUE(ReadMopacText(Folder + "/two.out", run, options, &why, &jobs)) << why;
    EXPECT_EQ(jobs, 2);
    EXPECT_EQ(run.Method, expected.Method);
    EXPECT_EQ(run.Atoms.size(), expected.Atoms);
    EXPECT_EQ(run.Orbitals.size(), expected.Orbitals);
    EXPECT_EQ(run.Sets[0].Columns(), expected.Orbitals);
    EXPECT_EQ(run.FilledLevels, expected.FilledLevels);
  }
}

// Column j of a set is a unit vector over the orthogonalised atomic orbitals.
void ExpectUnitColumns(const OrbitalSet& set, double tolerance) {
  // Column j occupies AtomicOrbitals consecutive values starting at j × AtomicOrbitals; its
  // squares must sum to 1 within tolerance.
  for (std::size_t j = 0; j < set.Columns(); ++j) {
    double sum = 0;
    for (std::size_t i = 0; i < set.AtomicOrbitals; ++i) {
      const double c = set.Coefficients[j * set.AtomicOrbitals + i];
      sum += c * c;
    }
    EXPECT_NEAR(sum, 1.0, tolerance) << "orbital " << set.Numbers[j];
  }
}

TEST_F(RealTextRunTest, ReadsMopac7WithAtomNumbersGluedToSymbols) {
  if (!HasProgram("run_mopac7")) GTEST_SKIP() << "mopac7-bin is not installed";
  Write(Folder + "/alkane.dat", "PM3 1SCF VECTORS\nC34H70, MOPAC 7\n\n" + Alkane(34));
  ASSERT_EQ(std::system(("cd " + Folder + " && run_mopac7 alkane >/dev/null 2>&1").c_str()), 0);
  // Guards the premise: with atom numbers past 99, MOPAC 7 prints symbol and number with no space
  // between, as "H100".
  ASSERT_NE(Read(Folder + "/alkane.OUT").find("S   H100"), std::string::npos) << "MOPAC 7 no longer glues";
  MopacRun run;
  std::string why;
  ASSERT_TRUE(ReadMopacText(Folder + "/alkane.OUT", run, TextReadOptions(), &why)) << why;
  EXPECT_EQ(run.Method, "PM3");
  // 104 atoms and 34 × 4 + 70 = 206 atomic orbitals. 206 electrons fill 103 levels, and the
  // printed set 95..110 holds nine orbitals up to that HOMO and seven above it.
  EXPECT_EQ(run.Atoms.size(), 104u);
  ASSERT_EQ(run.Orbitals.size(), 34u * 4 + 70);
  EXPECT_EQ(run.FilledLevels, 103);
  EXPECT_EQ(run.Electrons, 206);
  // Only the sixteen orbitals round the HOMO, with MOPAC's numbers.
  std::vector<int> numbers;
  for (int n = 95; n <= 110; ++n) numbers.push_back(n);
  EXPECT_EQ(run.Sets[0].Numbers, numbers);
  std::size_t onAtom100 = 0;
  // The carbons come first, so the 100th atom, zero-based index 99, is a hydrogen with one
  // orbital. The last orbital belongs to the last atom, index 103.
  for (const AtomicOrbital& orbital : run.Orbitals) onAtom100 += orbital.Atom == 99;
  EXPECT_EQ(onAtom100, 1u);
  EXPECT_EQ(run.Atoms[99].Symbol, "H");
  EXPECT_EQ(run.Orbitals.back().Atom, 103u);
  ExpectUnitColumns(run.Sets[0], 4e-3);
}

// MOPAC 7 states an open shell two ways: UHF with alpha and beta vectors, or
// RHF with a singly occupied level.
TEST_F(RealTextRunTest, ReadsMopac7OpenShells) {
  if (!HasProgram("run_mopac7")) GTEST_SKIP() << "mopac7-bin is not installed";
  // The geometry is a Z-matrix: C at the origin, then each H by distance, angle and dihedral to
  // the earlier atoms.
  const std::string methyl =
      "Methyl radical, MOPAC 7\n\nC\nH 1.08 1 0 0 0 0 1\nH 1.08 1 120.0 1 0 0 1 2\nH 1.08 1 120.0 1 180.0 1 1 2 3\n";
  struct Case {
    const char* Name;
    const char* Keywords;
    std::size_t Sets;
    std::vector<double> FirstOccupancies;
  } cases[] = {
      {"uhf", "PM3 UHF 1SCF VECTORS DOUBLET", 2, {1, 1, 1, 1, 0, 0, 0}},
      {"rhf", "PM3 1SCF VECTORS", 1, {2, 2, 2, 1, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    Write(Folder + "/" + c.Name + ".dat", std::string(c.Keywords) + "\n" + methyl);
    ASSERT_EQ(std::system(("cd " + Folder + " && run_mopac7 " + c.Name + " >/dev/null 2>&1").c_str()), 0);
    MopacRun run;
    std::string why;
    ASSERT_TRUE(ReadMopacText(Folder + "/" + c.Name + ".OUT", run, TextReadOptions(), &why)) << why;
    EXPECT_EQ(run.Method, "PM3");
    EXPECT_EQ(run.Atoms.size(), 4u);
    EXPECT_EQ(run.Orbitals.size(), 7u);
    EXPECT_EQ(run.Electrons, 7);
    ASSERT_EQ(run.Sets.size(), c.Sets);
    // Seven electrons give 4 alpha and 3 beta under UHF, one per level. RHF gives {2, 2, 2, 1}.
    // Either way all 7 orbitals are printed.
    EXPECT_EQ(run.Sets[0].Occupancies, c.FirstOccupancies);
    for (const OrbitalSet& set : run.Sets) {
      EXPECT_EQ(set.Numbers, std::vector<int>({1, 2, 3, 4, 5, 6, 7}));
      ExpectUnitColumns(set, 1e-3);
    }
    if (c.Sets == 2) {
      EXPECT_EQ(run.AlphaElectrons, 4);
      EXPECT_EQ(run.BetaElectrons, 3);
      EXPECT_EQ(run.Sets[1].Occupancies, std::vector<double>({1, 1, 1, 0, 0, 0, 0}));
    }
  }
}

}  // namespace
