// The AUX reader on files Debian's mopac writes inside the test (partial and
// full orbital sets, UHF, both precisions, optimised geometries) and on small
// hand-cut files for what today's MOPAC no longer writes; then every way a
// file can be refused.
#include "mopac/aux_reader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "mopac/frontier.h"
#include "mopac_job.h"

namespace {

MopacRun ParseAux(const std::string& text) {
  std::istringstream in(text);
  MopacRun run;
  std::string why;
  EXPECT_TRUE(ReadAux(in, run, &why)) << why;
  return run;
}

// The text without every block whose key starts with key: its line and the
// data lines up to the next key.
std::string WithoutBlocks(const std::string& aux, const std::string& key) {
  std::istringstream in(aux);
  std::string kept;
  bool dropping = false;
  for (std::string line; std::getline(in, line);) {
    if (line.find('=') != std::string::npos) dropping = line.compare(0, key.size(), key) == 0;
    if (!dropping) kept += line + "\n";
  }
  return kept;
}

std::vector<double> AtomCoordinates(const MopacRun& run) {
  std::vector<double> coordinates;
  for (const RunAtom& atom : run.Atoms) coordinates.insert(coordinates.end(), {atom.X, atom.Y, atom.Z});
  return coordinates;
}

using AuxFromMopacTest = MopacJobTest;

// Orbital k of a partial set is column k - first, holding the same numbers as
// orbital k of the full set of the same job.
TEST_F(AuxFromMopacTest, PartialSetKeepsMopacNumbering) {
  const MopacRun partial = ParseAux(RunMopac("partial", "PM7 1SCF AUX", Benzene));
  const MopacRun full = ParseAux(RunMopac("full", "PM7 1SCF AUX(MOS=99999)", Benzene));
  ASSERT_EQ(partial.Sets.size(), 1u);
  const OrbitalSet& set = partial.Sets[0];
  EXPECT_EQ(HeldOrbitals(set), "orbitals 6 to 25");
  EXPECT_EQ(set.Column(15), 9);
  EXPECT_EQ(HomoNumber(partial, set), 15);
  EXPECT_EQ(LumoNumber(partial, set), 16);
  ASSERT_EQ(HeldOrbitals(full.Sets[0]), "orbitals 1 to 30");
  for (int number : {6, 15, 16, 25}) {
    SCOPED_TRACE(number);
    const long column = set.Column(number), fullColumn = full.Sets[0].Column(number);
    for (std::size_t i = 0; i < 30; ++i) {
      EXPECT_EQ(set.Coefficients[column * 30 + i], full.Sets[0].Coefficients[fullColumn * 30 + i]);
    }
    EXPECT_EQ(set.Energies[column], full.Sets[0].Energies[fullColumn]);
    EXPECT_EQ(set.Symmetry[column], full.Sets[0].Symmetry[fullColumn]);
  }
}

// The printed vectors are orthonormal to the digits printed, so a reader that
// loses digits fails the tight bound.
TEST_F(AuxFromMopacTest, ReadsEveryPrintedDigit) {
  const struct {
    const char* Keywords;
    double Tolerance;
  } cases[] = {{"PM7 1SCF AUX(MOS=99999)", 5e-4}, {"PM7 1SCF AUX(MOS=99999,PRECISION=9)", 1e-9}};
  int job = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Keywords);
    const std::string aux = RunMopac("precision" + std::to_string(job++), c.Keywords, Water);
    const MopacRun run = ParseAux(aux);
    ASSERT_EQ(run.Sets.size(), 1u);
    const OrbitalSet& set = run.Sets[0];
    EXPECT_EQ(set.Coefficients, BlockNumbers(aux, " EIGENVECTORS"));
    EXPECT_EQ(run.Overlap, BlockNumbers(aux, " OVERLAP_MATRIX"));
    for (std::size_t a = 0; a < set.Columns(); ++a) {
      for (std::size_t b = 0; b < set.Columns(); ++b) {
        double product = 0;
        for (std::size_t i = 0; i < 6; ++i) product += set.Coefficients[a * 6 + i] * set.Coefficients[b * 6 + i];
        EXPECT_NEAR(product, a == b ? 1 : 0, c.Tolerance) << a << " " << b;
      }
    }
  }
}

TEST_F(AuxFromMopacTest, UnrestrictedSetsKeepTheirSpin) {
  const std::string aux = RunMopac("cation", "PM6 UHF 1SCF CHARGE=1 DOUBLET AUX(MOS=99999,PRECISION=9)", Water);
  const MopacRun run = ParseAux(aux);
  ASSERT_TRUE(run.Unrestricted());
  EXPECT_EQ(run.Method, "PM6");
  EXPECT_EQ(run.Electrons, 7);
  EXPECT_EQ(run.AlphaElectrons, 4);
  EXPECT_EQ(run.BetaElectrons, 3);
  const struct {
    const OrbitalSet& Set;
    OrbitalSet::SpinKind Spin;
    const char* Prefix;
    int Homo;
  } sets[] = {{run.Sets[0], OrbitalSet::SpinKind::Alpha, " ALPHA_", 4},
              {run.Sets[1], OrbitalSet::SpinKind::Beta, " BETA_", 3}};
  for (const auto& s : sets) {
    SCOPED_TRACE(s.Prefix);
    EXPECT_EQ(s.Set.Spin, s.Spin);
    EXPECT_EQ(s.Set.Coefficients, BlockNumbers(aux, std::string(s.Prefix) + "EIGENVECTORS"));
    EXPECT_EQ(s.Set.Energies, BlockNumbers(aux, std::string(s.Prefix) + "EIGENVALUES"));
    EXPECT_EQ(HomoNumber(run, s.Set), s.Homo);
    EXPECT_EQ(LumoNumber(run, s.Set), s.Homo + 1);
  }
  EXPECT_NE(run.Sets[0].Coefficients, run.Sets[1].Coefficients);
}

// The orbitals belong to the final geometry: ATOM_X_OPT, else the last
// ATOM_X_UPDATED, else the input ATOM_X.
TEST_F(AuxFromMopacTest, TakesTheGeometryOfTheOrbitals) {
  const std::string aux = RunMopac("optimised", "PM7 AUX", "O 0 0 0\nH 1.2 0 0\nH -0.5 0.8 0.3\n");
  const std::vector<double> input = BlockNumbers(aux, " ATOM_X:");
  const std::vector<double> optimised = BlockNumbers(aux, " ATOM_X_OPT");
  const std::string withoutOptimised = WithoutBlocks(aux, " ATOM_X_OPT");
  const std::vector<double> firstStep = BlockNumbers(aux, " ATOM_X_UPDATED");
  const std::vector<double> lastStep =
      BlockNumbers(withoutOptimised.substr(withoutOptimised.rfind("\n ATOM_X_UPDATED")), " ATOM_X_UPDATED");
  ASSERT_NE(input, optimised);
  ASSERT_NE(firstStep, lastStep);
  const std::string laterStep = " ATOM_X_UPDATED:ANGSTROMS[09]=\n 9 9 9 9 9 9 9 9 9\n";
  const struct {
    const char* Name;
    std::string Text;
    std::vector<double> Expected;
  } cases[] = {
      {"as written", aux, optimised},
      {"optimised before a later step", aux.substr(0, aux.find(" END OF MOPAC FILE")) + laterStep, optimised},
      {"last step without the optimised", withoutOptimised, lastStep},
      {"input alone", WithoutBlocks(withoutOptimised, " ATOM_X_UPDATED"), input},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(AtomCoordinates(ParseAux(c.Text)), c.Expected);
  }
}

// MOPAC 2012 wrote no METHOD, no SET_OF_MOS and no occupancies; comments can
// stand inside any block.
TEST(AuxReaderTest, ReadsFilesWithoutMethodSetOrOccupancies) {
  std::ifstream file(std::string(TEST_DATA_DIR) + "/aux/mopac2012-water.aux");
  ASSERT_TRUE(file) << "fixture missing";
  MopacRun run;
  std::string why;
  ASSERT_TRUE(ReadAux(file, run, &why)) << why;
  EXPECT_EQ(run.Method, "");
  ASSERT_EQ(run.Atoms.size(), 3u);
  EXPECT_EQ(run.Atoms[1].Number, 1);
  EXPECT_EQ(run.Atoms[2].Y, 0.93);
  ASSERT_EQ(run.Orbitals.size(), 6u);
  EXPECT_EQ(run.Orbitals[3].Kind, OrbitalKind::Pz);
  EXPECT_EQ(run.Orbitals[4].Atom, 1u);
  EXPECT_EQ(run.Orbitals[4].Zeta, 1.260237);
  EXPECT_EQ(run.Orbitals[4].N, 1);
  ASSERT_EQ(run.Sets.size(), 1u);
  const OrbitalSet& set = run.Sets[0];
  EXPECT_EQ(HeldOrbitals(set), "orbitals 1 to 6");
  EXPECT_TRUE(set.Occupancies.empty());
  EXPECT_EQ(HomoNumber(run, set), 4);
  // The first value after a comment line inside EIGENVECTORS, and the last.
  EXPECT_EQ(set.Coefficients[10], 0.4024529382555);
  EXPECT_EQ(set.Coefficients[35], -0.5807306504994);
}
}  // namespace
