// The back-transformed orbitals are normalised in space: the Riemann sum of
// psi^2 over the whole reach of the field is 1, for occupied and virtual
// orbitals of molecules with S (3d), Br (4d) and Fe (3d, 4s, 4p). Without
// S^(-1/2) these sums are off by several per cent.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "aux_blocks.h"
#include "basis/exact_orbital.h"
#include "temporary_folder.h"

namespace {

struct NormCase {
  const char* Name;
  std::string Geometry;  // "symbol x y z" lines, angstrom
};

std::string Ferrocene() {
  // Eclipsed rings 3.32 angstrom apart, C-C 1.42, C-H 1.08.
  std::string text = "Fe 0 0 0\n";
  const double ring = 1.42 / (2 * std::sin(3.14159265358979 / 5));
  for (int side = -1; side <= 1; side += 2) {
    for (int k = 0; k < 5; ++k) {
      const double angle = 2 * 3.14159265358979 * k / 5;
      text += "C " + std::to_string(ring * std::cos(angle)) + " " + std::to_string(ring * std::sin(angle)) + " " +
              std::to_string(1.66 * side) + "\n";
      text += "H " + std::to_string((ring + 1.08) * std::cos(angle)) + " " +
              std::to_string((ring + 1.08) * std::sin(angle)) + " " + std::to_string(1.66 * side) + "\n";
    }
  }
  return text;
}

const NormCase NormCases[] = {
    {"thiophene",
     "S 0 1.205 0\nC 1.2338 -0.0046 0\nC -1.2338 -0.0046 0\nC 0.7124 -1.2659 0\nC -0.7124 -1.2659 0\n"
     "H 2.27 0.29 0\nH -2.27 0.29 0\nH 1.32 -2.16 0\nH -1.32 -2.16 0\n"},
    {"bromomethane", "C 0 0 0\nBr 0 0 1.94\nH 1.03 0 -0.36\nH -0.515 0.892 -0.36\nH -0.515 -0.892 -0.36\n"},
    {"ferrocene", Ferrocene()},
};

// psi^2 summed over every grid point of spacing 1/scale angstrom within the
// field's reach, in bohr^3.
double SquaredNorm(const ExactField& field, int scale, double bohr) {
  double low[3], high[3];
  if (!field.AtomExtent(low, high)) return 0;
  const double reach = field.LargestReach();
  int from[3], to[3];
  for (int axis = 0; axis < 3; ++axis) {
    from[axis] = static_cast<int>(std::floor((low[axis] - reach) * scale));
    to[axis] = static_cast<int>(std::ceil((high[axis] + reach) * scale));
  }
  double sum = 0;
  for (int i = from[0]; i <= to[0]; ++i) {
    for (int j = from[1]; j <= to[1]; ++j) {
      for (int k = from[2]; k <= to[2]; ++k) {
        const double psi =
            field.Value(static_cast<double>(i) / scale, static_cast<double>(j) / scale, static_cast<double>(k) / scale);
        sum += psi * psi;
      }
    }
  }
  const double step = 1.0 / scale / bohr;
  return sum * step * step * step;
}

class NormTest : public TemporaryFolderTest, public testing::WithParamInterface<NormCase> {};

TEST_P(NormTest, OccupiedAndVirtualOrbitalsHaveUnitNorm) {
  if (!MopacInstalled()) GTEST_SKIP() << "mopac is not installed";
  const NormCase& c = GetParam();
  const std::string input = MopacInput("PM7 1SCF AUX(PRECISION=9,MOS=99999)", c.Name, c.Geometry);
  AuxBlocks aux;
  ASSERT_TRUE(RunMopac(Folder, "molecule", input, aux)) << Read(Folder + "/molecule.out");
  const MopacRun run = RunOfAux(Folder + "/molecule.aux");
  ASSERT_EQ(run.Sets.size(), 1u);
  const OrbitalSet& set = run.Sets[0];
  const int electrons = std::atoi(aux.Scalars.at("NUM_ELECTRONS").c_str());
  ExactBasis basis;
  std::string why;
  ASSERT_TRUE(basis.Build(run, &why)) << why;
  constexpr int Scale = 8;
  for (const int number : {electrons / 2, electrons / 2 + 1}) {
    const long column = set.Column(number);
    ASSERT_GE(column, 0);
    const ExactField field(run, basis.RealCoefficients(set, static_cast<std::size_t>(column)), Scale);
    EXPECT_NEAR(SquaredNorm(field, Scale, run.AngstromPerBohr), 1.0, 2e-3) << "orbital " << number;
  }
}

INSTANTIATE_TEST_SUITE_P(Molecules, NormTest, testing::ValuesIn(NormCases),
                         [](const testing::TestParamInfo<NormCase>& info) { return std::string(info.param.Name); });

}  // namespace
