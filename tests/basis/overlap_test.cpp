// The overlap matrix computed from the basis against the one MOPAC itself
// prints with AUX(PRECISION=9), for molecules whose atoms carry s, p and d
// functions of n = 1 to 5 in general orientations.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "aux_blocks.h"
#include "basis/exact_orbital.h"
#include "basis/slater.h"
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
  const std::string input = MopacInput(std::string(c.Keywords) + " 1SCF AUX(PRECISION=9)", c.Name, c.Geometry);
  AuxBlocks aux;
  ASSERT_TRUE(RunMopac(Folder, "molecule", input, aux)) << Read(Folder + "/molecule.out");
  const MopacRun run = RunOfAux(Folder + "/molecule.aux");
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

// Far pairs are left at 0 only where a bound puts their overlap below 1e-14:
// two atoms at every distance from 1 to 60 bohr along a slanted line, with
// diffuse functions (n up to 5, exponents down to 0.6) and a two-term d, where
// the overlap passes through the screen's threshold; every entry agrees with
// the integral computed on its own.
TEST(OverlapScreenTest, FarPairsAreDroppedOnlyBelowTheThreshold) {
  const double bohr = 0.529177210903;
  const struct {
    OrbitalKind Kind;
    int N;
    double Zeta, Weight, Zeta2, Weight2;
  } functions[] = {
      {OrbitalKind::S, 1, 1.0, 1, 0, 0},      {OrbitalKind::Pz, 2, 0.6, 1, 0, 0},
      {OrbitalKind::S, 5, 0.7, 1, 0, 0},      {OrbitalKind::Z2, 4, 1.2, 1, 0, 0},
      {OrbitalKind::Xz, 3, 5.0, 0.6, 1.6, 0.5},
  };
  double skipped = 0;
  for (double distance = 1; distance <= 60; distance += 0.25) {
    MopacRun run;
    const double along = distance * bohr / std::sqrt(3.0);
    run.Atoms = {{"X", 0, 0, 0, 0}, {"Y", 0, along, -along, along}};
    for (std::size_t atom = 0; atom < 2; ++atom) {
      for (const auto& f : functions) {
        AtomicOrbital orbital;
        orbital.Atom = atom, orbital.Kind = f.Kind, orbital.N = f.N, orbital.Zeta = f.Zeta;
        orbital.Weight = f.Weight, orbital.Zeta2 = f.Zeta2, orbital.Weight2 = f.Weight2;
        run.Orbitals.push_back(orbital);
      }
    }
    Eigen::MatrixXd s;
    std::string why;
    ASSERT_TRUE(ComputeOverlap(run, s, &why)) << why;
    const std::size_t n = std::size(functions);
    for (std::size_t i = 0; i < n; ++i) {
      for (std::size_t j = 0; j < n; ++j) {
        const AtomicOrbital& a = run.Orbitals[i];
        const AtomicOrbital& b = run.Orbitals[n + j];
        double direct = 0;
        for (int ta = 0; ta < 2; ++ta) {
          for (int tb = 0; tb < 2; ++tb) {
            const double wa = ta ? a.Weight2 : a.Weight, wb = tb ? b.Weight2 : b.Weight;
            if (wa == 0 || wb == 0) continue;
            const SlaterFunction fa{a.N, ta ? a.Zeta2 : a.Zeta, a.Kind, 0, 0, 0};
            const SlaterFunction fb{b.N, tb ? b.Zeta2 : b.Zeta, b.Kind, along / bohr, -along / bohr, along / bohr};
            direct += wa * wb * SlaterOverlap(fa, fb);
          }
        }
        const double computed = s(static_cast<Eigen::Index>(n + j), static_cast<Eigen::Index>(i));
        if (computed == 0 && direct != 0) skipped = std::max(skipped, std::fabs(direct));
        EXPECT_LE(std::fabs(computed - direct), 1e-14) << "functions " << i << " and " << j << " at " << distance;
      }
    }
  }
  EXPECT_GT(skipped, 0) << "no pair was left out: the screen was not reached";
}

}  // namespace
