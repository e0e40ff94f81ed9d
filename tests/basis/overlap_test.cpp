// The overlap matrix computed from the basis against the one MOPAC itself
// prints with AUX(PRECISION=9), for molecules whose atoms carry s, p and d
// functions of n = 1 to 5 in general orientations.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "aux_blocks.h"
#include "basis/exact_orbital.h"
#include "temporary_folder.h"

namespace {

struct OverlapCase {
  const char* Name;
  const char* Keywords;
  const char* Geometry;  // "symbol x y z" lines, angstrom
};

// Bond lengths near the real ones; the molecules are tilted off the axes so
// that every d function mixes with every other under the turn to the bond.
const OverlapCase OverlapCases[] = {
    {"thiophosphoryl_chloride", "PM7",
     "P 0.1 0.2 0.05\nS 0.9 1.3 1.2\nCl -1.6 0.9 -0.6\nCl 0.6 -1.7 0.4\nCl 0.5 0.4 -1.85\n"},
    {"bromochloromethane", "PM7", "C 0 0 0\nBr 1.2 1.3 0.7\nCl -1.1 0.5 -1.2\nH -0.4 -0.9 0.5\nH 0.5 -0.6 -0.8\n"},
    {"titanium_tetrachloride", "PM7",
     "Ti 0.1 -0.1 0.2\nCl 1.35 1.35 1.35\nCl -1.15 -1.35 1.45\nCl -1.2 1.35 -1.0\nCl 1.3 -1.4 -1.1\n"},
    {"iron_bromide_hydride", "PM7", "Fe 0 0 0\nBr 1.9 1.1 0.6\nH -0.5 0.7 -1.3\nCl -1.2 -1.6 0.3\n"},
    {"molybdenum_oxide_chloride", "PM7",
     "Mo 0 0 0\nO 1.1 1.0 0.7\nO -1.3 0.4 -0.9\nCl 0.4 -2.1 0.6\nCl -0.3 0.8 2.2\n"},
    {"silver_chloride_on_a_slant", "PM6", "Ag 0.3 0.2 0.1\nCl 1.5 1.2 1.3\n"},
    {"mndod_chlorine_and_bromine", "MNDOD", "C 0 0 0\nBr 1.2 1.3 0.7\nCl -1.1 0.5 -1.2\nS 0.3 -1.5 0.8\n"},
};

class OverlapTest : public TemporaryFolderTest, public testing::WithParamInterface<OverlapCase> {};

TEST_P(OverlapTest, MatchesMopacsPrintedMatrix) {
  if (!MopacInstalled()) GTEST_SKIP() << "mopac is not installed";
  const OverlapCase& c = GetParam();
  std::string input = std::string(c.Keywords) + " 1SCF AUX(PRECISION=9)\n" + c.Name + "\n\n";
  std::istringstream geometry(c.Geometry);
  std::string symbol;
  double x, y, z;
  while (geometry >> symbol >> x >> y >> z) {
    input += symbol + " " + std::to_string(x) + " 0 " + std::to_string(y) + " 0 " + std::to_string(z) + " 0\n";
  }
  AuxBlocks aux;
  ASSERT_TRUE(RunMopac(Folder, "molecule", input, aux)) << Read(Folder + "/molecule.out");
  const MopacRun run = RunFromAux(aux);
  const std::vector<double> printed = aux.Numbers("OVERLAP_MATRIX");
  const std::size_t n = run.Orbitals.size();
  ASSERT_GT(n, 0u);
  ASSERT_EQ(printed.size(), n * (n + 1) / 2);

  Eigen::MatrixXd s;
  std::string why;
  ASSERT_TRUE(ComputeOverlap(run, s, &why)) << why;
  double worst = 0;
  std::size_t worstI = 0, worstJ = 0, k = 0;
  for (std::size_t i = 0; i < n; ++i) {
    for (std::size_t j = 0; j <= i; ++j, ++k) {
      const double difference = std::fabs(s(i, j) - printed[k]);
      if (difference > worst) worst = difference, worstI = i, worstJ = j;
      EXPECT_EQ(s(i, j), s(j, i));
    }
  }
  EXPECT_LE(worst, 1e-6) << "AO " << worstI + 1 << " " << OrbitalKindName(run.Orbitals[worstI].Kind) << " with AO "
                         << worstJ + 1 << " " << OrbitalKindName(run.Orbitals[worstJ].Kind);
}

INSTANTIATE_TEST_SUITE_P(Molecules, OverlapTest, testing::ValuesIn(OverlapCases),
                         [](const testing::TestParamInfo<OverlapCase>& info) { return std::string(info.param.Name); });

}  // namespace
