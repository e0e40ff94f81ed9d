// Long molecules: S built from near pairs of atoms only and kept sparse,
// S^(-1/2) c by Lanczos above DenseBasisLimit, the refusals of a singular S,
// on a long alkane and on a compact three-dimensional cluster of C and H atoms
// with PM7's exponents, against the dense computation of the same quantities;
// and the field, which sums only the atoms of the cubes round each group of
// points, against the sum of every atom's own field.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "basis/exact_orbital.h"
#include "basis/slater.h"

namespace {

void AddAtom(MopacRun& run, bool carbon, double x, double y, double z) {
  run.Atoms.push_back({carbon ? "C" : "H", carbon ? 6 : 1, x, y, z});
  for (int k = 0; k < (carbon ? 4 : 1); ++k) {
    AtomicOrbital orbital;
    orbital.Atom = run.Atoms.size() - 1;
    orbital.Kind = static_cast<OrbitalKind>(k);
    orbital.N = carbon ? 2 : 1;
    orbital.Zeta = carbon ? (k == 0 ? 1.942244 : 1.708723) : 1.260237;
    run.Orbitals.push_back(orbital);
  }
}

// A zigzag CnH2n+2 (C-C 1.54, C-H 1.09 angstrom, tetrahedral angles).
MopacRun Alkane(int carbons) {
  MopacRun run;
  const double half = 109.47 / 2 * M_PI / 180;
  const double dx = 1.54 * std::sin(half), dy = 1.54 * std::cos(half) / 2;
  for (int i = 0; i < carbons; ++i) {
    const double s = i % 2 ? 1 : -1, x = i * dx, y = s * dy;
    AddAtom(run, true, x, y, 0);
    AddAtom(run, false, x, y + s * 1.09 * std::cos(half), 1.09 * std::sin(half));
    AddAtom(run, false, x, y + s * 1.09 * std::cos(half), -1.09 * std::sin(half));
  }
  AddAtom(run, false, -1.09 * std::sin(half), -dy + 1.09 * std::cos(half), 0);
  const double s = (carbons - 1) % 2 ? 1 : -1;
  AddAtom(run, false, (carbons - 1) * dx + 1.09 * std::sin(half), s * dy - s * 1.09 * std::cos(half), 0);
  return run;
}

// Atoms on a jittered cubic lattice of 1.6 angstrom, two in three carbon:
// every atom has neighbours on all sides, at negative coordinates too.
MopacRun Cluster() {
  MopacRun run;
  std::mt19937 random(31);
  std::uniform_real_distribution<double> jitter(-0.2, 0.2);
  for (int i = 0; i < 6; ++i) {
    for (int j = 0; j < 6; ++j) {
      for (int k = 0; k < 5; ++k) {
        const bool carbon = random() % 3 != 0;
        AddAtom(run, carbon, 1.6 * (i - 3) + jitter(random), 1.6 * (j - 2) + jitter(random), 1.6 * k + jitter(random));
      }
    }
  }
  return run;
}

struct LargeCase {
  const char* Name;
  MopacRun (*Make)();
};

const LargeCase LargeCases[] = {
    {"alkane_c80h162", [] { return Alkane(80); }},
    {"cluster_of_180_atoms", Cluster},
};

class LargeBasisTest : public testing::TestWithParam<LargeCase> {};

// Every pair of functions on two atoms: the entry is the integral itself, bit
// for bit, or 0 where the integral is below the screen's 1e-14. A pair that
// the search for near atoms misses shows here.
TEST_P(LargeBasisTest, SparseOverlapHoldsEveryPairThatMatters) {
  const MopacRun run = GetParam().Make();
  const std::size_t n = run.Orbitals.size();
  ASSERT_GT(n, DenseBasisLimit);
  Eigen::SparseMatrix<double> sparse;
  Eigen::MatrixXd dense;
  std::string why;
  ASSERT_TRUE(ComputeOverlap(run, sparse, &why)) << why;
  ASSERT_TRUE(ComputeOverlap(run, dense, &why)) << why;
  ASSERT_EQ(sparse.rows(), static_cast<Eigen::Index>(n));
  const Eigen::MatrixXd expanded = sparse.toDense();
  ASSERT_EQ(std::memcmp(expanded.data(), dense.data(), sizeof(double) * n * n), 0);
  const double bohr = run.AngstromPerBohr;
  for (std::size_t i = 0; i < n; ++i) {
    const AtomicOrbital& a = run.Orbitals[i];
    const RunAtom& atomA = run.Atoms[a.Atom];
    ASSERT_EQ(dense(i, i), 1.0);
    for (std::size_t j = 0; j < i; ++j) {
      const AtomicOrbital& b = run.Orbitals[j];
      if (a.Atom == b.Atom) {
        ASSERT_EQ(dense(i, j), 0.0);
        continue;
      }
      const RunAtom& atomB = run.Atoms[b.Atom];
      const double direct = SlaterOverlap({a.N, a.Zeta, a.Kind, atomA.X / bohr, atomA.Y / bohr, atomA.Z / bohr},
                                          {b.N, b.Zeta, b.Kind, atomB.X / bohr, atomB.Y / bohr, atomB.Z / bohr});
      if (dense(i, j) == 0) {
        ASSERT_LT(std::fabs(direct), 1e-14) << "functions " << i << " and " << j << " were left out";
      } else {
        ASSERT_EQ(dense(i, j), direct) << "functions " << i << " and " << j;
      }
    }
  }
}

// Lanczos against the dense S^(-1/2) for a seeded column, a single function,
// the zero column (0, never NaN) and S's lowest eigenvector (an invariant
// subspace of one vector, where Lanczos stops at its first step).
TEST_P(LargeBasisTest, KrylovGivesTheDenseInverseSquareRoot) {
  const MopacRun run = GetParam().Make();
  const std::size_t n = run.Orbitals.size();
  ExactBasis basis;
  std::string why;
  ASSERT_TRUE(basis.Build(run, &why)) << why;
  EXPECT_FALSE(basis.Dense());
  EXPECT_EQ(basis.InverseSquareRoot().size(), 0);

  Eigen::MatrixXd s;
  ASSERT_TRUE(ComputeOverlap(run, s, &why)) << why;
  const Eigen::SelfAdjointEigenSolver<Eigen::MatrixXd> solver(s);
  const Eigen::VectorXd& values = solver.eigenvalues();
  const Eigen::MatrixXd root =
      solver.eigenvectors() * values.array().rsqrt().matrix().asDiagonal() * solver.eigenvectors().transpose();
  // The estimate is a Ritz value: never below the smallest eigenvalue, and close to it.
  EXPECT_GE(basis.SmallestEigenvalue(), values(0) * (1 - 1e-10));
  EXPECT_LE(basis.SmallestEigenvalue(), values(0) * (1 + 1e-3));

  OrbitalSet set;
  set.Numbers = {1, 2, 3, 4};
  set.AtomicOrbitals = n;
  std::mt19937 random(8);
  std::uniform_real_distribution<double> coefficient(-0.3, 0.3);
  for (std::size_t i = 0; i < n; ++i) set.Coefficients.push_back(coefficient(random));
  for (std::size_t i = 0; i < n; ++i) set.Coefficients.push_back(i == n / 2 ? 1.0 : 0.0);
  for (std::size_t i = 0; i < n; ++i) set.Coefficients.push_back(0.0);
  for (std::size_t i = 0; i < n; ++i) set.Coefficients.push_back(solver.eigenvectors()(i, 0));
  for (std::size_t column = 0; column < set.Columns(); ++column) {
    const std::vector<double> real = basis.RealCoefficients(set, column);
    ASSERT_EQ(real.size(), n) << "column " << column;
    const Eigen::VectorXd expected =
        root * Eigen::Map<const Eigen::VectorXd>(&set.Coefficients[column * n], static_cast<Eigen::Index>(n));
    const Eigen::VectorXd got = Eigen::Map<const Eigen::VectorXd>(real.data(), static_cast<Eigen::Index>(n));
    ASSERT_TRUE(got.allFinite()) << "column " << column;
    EXPECT_LE((got - expected).norm(), 1e-10 * expected.norm()) << "column " << column;
  }
}

// No random start, no reduction whose order varies: two builds give the same bits.
TEST_P(LargeBasisTest, TwoBuildsGiveTheSameBits) {
  const MopacRun run = GetParam().Make();
  const std::size_t n = run.Orbitals.size();
  OrbitalSet set;
  set.Numbers = {1};
  set.AtomicOrbitals = n;
  for (std::size_t i = 0; i < n; ++i) set.Coefficients.push_back(std::sin(0.37 * static_cast<double>(i)));
  std::vector<double> first;
  double firstSmallest = 0;
  for (int build = 0; build < 2; ++build) {
    ExactBasis basis;
    std::string why;
    ASSERT_TRUE(basis.Build(run, &why)) << why;
    const std::vector<double> real = basis.RealCoefficients(set, 0);
    ASSERT_EQ(real.size(), n);
    if (build == 0) {
      first = real, firstSmallest = basis.SmallestEigenvalue();
      continue;
    }
    EXPECT_EQ(std::memcmp(real.data(), first.data(), sizeof(double) * n), 0);
    const double smallest = basis.SmallestEigenvalue();
    EXPECT_EQ(std::memcmp(&firstSmallest, &smallest, sizeof(double)), 0);
  }
}

INSTANTIATE_TEST_SUITE_P(Molecules, LargeBasisTest, testing::ValuesIn(LargeCases),
                         [](const testing::TestParamInfo<LargeCase>& info) { return std::string(info.param.Name); });

// A singular or broken large basis is refused with its reason and leaves
// nothing behind that RealCoefficients would use.
TEST(LargeBasisRefusalTest, RefusesWhatCannotBeDrawn) {
  struct Case {
    const char* Name;
    void (*Spoil)(MopacRun&);
    const char* Why;
  };
  const Case cases[] = {
      {"two carbons at one place", [](MopacRun& r) { r.Atoms[30] = r.Atoms[90]; }, "singular"},
      {"a hydrogen on top of another", [](MopacRun& r) { r.Atoms[31] = r.Atoms[121]; }, "singular"},
      {"a carbon a hair from another",
       [](MopacRun& r) {
         r.Atoms[60] = r.Atoms[150];
         r.Atoms[60].X += 1e-6;
       },
       "singular"},
      {"undefined exponent", [](MopacRun& r) { r.Orbitals[200].Zeta = std::nan(""); }, "exponent"},
      {"undefined coordinate", [](MopacRun& r) { r.Atoms[100].Z = std::nan(""); }, "coordinates"},
  };
  for (const Case& c : cases) {
    MopacRun run = Alkane(80);
    c.Spoil(run);
    ExactBasis basis;
    std::string why;
    EXPECT_FALSE(basis.Build(run, &why)) << c.Name;
    EXPECT_NE(why.find(c.Why), std::string::npos) << c.Name << ": " << why;
    EXPECT_EQ(basis.SparseOverlap().size(), 0) << c.Name;
    OrbitalSet set;
    set.Numbers = {1};
    set.AtomicOrbitals = run.Orbitals.size();
    set.Coefficients.assign(run.Orbitals.size(), 0.5);
    EXPECT_TRUE(basis.RealCoefficients(set, 0).empty()) << c.Name;
  }
}

// Each atom's field on its own (the other coefficients 0), summed: an atom
// that the grid of cubes leaves out of a group it reaches shows as a
// difference far above the roundings. Single points, rows of eight grid points
// narrow enough for the cubes (Scale 4) and too wide for them (Scale 1), at
// points all along the chain and beyond its ends.
TEST(LongFieldTest, EveryAtomInReachIsSummed) {
  const MopacRun run = Alkane(40);
  const std::size_t n = run.Orbitals.size();
  std::mt19937 random(5);
  std::uniform_real_distribution<double> coefficient(-0.6, 0.6);
  std::vector<double> c(n);
  for (double& v : c) v = coefficient(random);
  std::vector<ExactField> alone;
  for (std::size_t a = 0; a < run.Atoms.size(); ++a) {
    std::vector<double> own(n, 0.0);
    for (std::size_t i = 0; i < n; ++i) {
      if (run.Orbitals[i].Atom == a) own[i] = c[i];
    }
    alone.emplace_back(run, own, 1);
  }
  const auto reference = [&](double x, double y, double z) {
    double sum = 0, size = 0;
    for (const ExactField& field : alone) {
      const double v = field.Value(x, y, z);
      sum += v, size += std::fabs(v);
    }
    return std::make_pair(sum, size);
  };
  std::uniform_real_distribution<double> along(-8.0, 58.0), across(-7.0, 7.0);
  for (const int scale : {4, 1}) {
    const ExactField field(run, c, scale);
    const ExactSampler sampler(field);
    for (int row = 0; row < 150; ++row) {
      const double x0 = along(random), y0 = across(random), z0 = across(random);
      // Single points through Value.
      const auto [expected, size] = reference(x0, y0, z0);
      ASSERT_NEAR(field.Value(x0, y0, z0), expected, 1e-13 + 1e-13 * size) << x0 << " " << y0 << " " << z0;
      // A row of grid points through the sampler.
      float x[8], y[8], z[8], values[8];
      unsigned char above[8];
      for (int k = 0; k < 8; ++k) {
        x[k] = static_cast<float>(std::round(x0 * scale) + k);
        y[k] = static_cast<float>(std::round(y0 * scale)), z[k] = static_cast<float>(std::round(z0 * scale));
      }
      sampler.Evaluate(x, y, z, values, 8);
      sampler.Above(x, y, z, 0.01f, above, 8);
      for (int k = 0; k < 8; ++k) {
        const auto [sum, magnitude] = reference(static_cast<double>(x[k]) / scale, static_cast<double>(y[k]) / scale,
                                                static_cast<double>(z[k]) / scale);
        ASSERT_NEAR(values[k], sum, 1e-12 + 1e-7 * magnitude) << "scale " << scale << ", " << x[k] << " " << y[k];
        ASSERT_EQ(above[k] != 0, std::fabs(values[k]) > 0.01f) << "scale " << scale << ", " << x[k] << " " << y[k];
      }
    }
  }
}

}  // namespace
