// The exact field as the walks see it: the sampler gives the bits of
// ExactField::Orbital, the fast walk over it writes what the cube-by-cube
// walk writes, the grid box leaves no lobe clipped, and bases that cannot be
// drawn are refused with a reason.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "basis/exact_orbital.h"
#include "basis/slater.h"
#include "scene/scene_writer.h"
#include "surface/fast_walk.h"
#include "surface/surface.h"

namespace {

// Loops over the nine OrbitalKind values in order and gives each kept function the principal
// number and exponent of its own shell. An s function is always added, even when ns is 0; only a
// zero np or nd switches off the p or d shell. So hydrogen, called with np and nd 0, gets one
// function, and sulfur gets nine.
void AddShells(MopacRun& run, std::size_t atom, int ns, double zetaS, int np, double zetaP, int nd, double zetaD) {
  for (int k = 0; k < 9; ++k) {
    const int l = AngularMomentum(static_cast<OrbitalKind>(k));
    if ((l == 1 && np == 0) || (l == 2 && nd == 0)) continue;
    AtomicOrbital orbital;
    orbital.Atom = atom;
    orbital.Kind = static_cast<OrbitalKind>(k);
    orbital.N = l == 0 ? ns : l == 1 ? np : nd;
    orbital.Zeta = l == 0 ? zetaS : l == 1 ? zetaP : zetaD;
    run.Orbitals.push_back(orbital);
  }
}

// H2S and HBr side by side with PM7's exponents (S 3d, Br 4d), and a copper
// atom whose d functions are INDO's two-term sums.
MopacRun SmallRun() {
  MopacRun run;
  // Coordinates are in angstroms: the tests below divide them by AngstromPerBohr to get the bohr
  // positions that SlaterFunction takes.
  run.Atoms = {{"S", 16, 0.0, 0.0, 0.1},   {"H", 1, 0.96, 0.0, 0.9}, {"H", 1, -0.96, 0.1, 0.9},
               {"Br", 35, 0.3, 2.6, -0.4}, {"H", 1, 0.4, 3.9, 0.6},  {"Cu", 29, -2.1, -1.9, -0.8}};
  // Functions are appended atom by atom, so their indices follow this order: sulfur 0 to 8, the
  // hydrogens 9 and 10, bromine 11 to 19, hydrogen 20, copper 21 to 29. The spoiled cases below
  // rely on this order: indices 0, 2, 3 and 5 are sulfur's, and the last function is copper's.
  AddShells(run, 0, 3, 2.046153, 3, 1.807678, 3, 3.510309);
  AddShells(run, 1, 1, 1.260237, 0, 0, 0, 0);
  AddShells(run, 2, 1, 1.260237, 0, 0, 0, 0);
  AddShells(run, 3, 4, 3.72548, 4, 2.242318, 4, 1.591034);
  AddShells(run, 4, 1, 1.260237, 0, 0, 0, 0);
  AddShells(run, 5, 4, 1.5, 4, 1.5, 3, 5.95);
  for (AtomicOrbital& orbital : run.Orbitals) {
    if (orbital.Atom == 5 && AngularMomentum(orbital.Kind) == 2) {
      // Each copper d function becomes Weight times one Slater function plus Weight2 times a
      // second one with Zeta2, which is how the reference sum in the first test builds it.
      orbital.Weight = 0.5933, orbital.Zeta2 = 2.3, orbital.Weight2 = 0.5744;
    }
  }
  return run;
}

// A fixed seed gives the same coefficients on every run with the same standard library, uniform in
// [-0.6, 0.6).
std::vector<double> SeededCoefficients(std::size_t count, unsigned seed) {
  std::mt19937 random(seed);
  std::uniform_real_distribution<double> coefficient(-0.6, 0.6);
  std::vector<double> c(count);
  for (double& v : c) v = coefficient(random);
  return c;
}

// Copies the float's 32-bit pattern so that comparisons are exact: 0.0f and -0.0f differ here, and
// two equal NaN patterns match, unlike with ==.
std::uint32_t Bits(float v) {
  std::uint32_t bits;
  std::memcpy(&bits, &v, sizeof bits);
  return bits;
}

// Each function alone, as the field sums it, against its definition: a
// wrong harmonic constant, sign, power of r or unit shows here.
TEST(ExactFieldTest, EachFunctionAloneIsItsSlaterFunction) {
  MopacRun run = SmallRun();
  const std::size_t count = run.Orbitals.size();
  const double points[][3] = {{0.31, -0.42, 0.77}, {-1.1, 0.9, -0.2}, {2.0, 2.9, 0.4}, {-2.4, -1.5, -1.3}};
  for (std::size_t i = 0; i < count; ++i) {
    std::vector<double> c(count, 0.0);
    // One coefficient of 1 and the rest 0, so the field is exactly function i.
    c[i] = 1.0;
    const ExactField field(run, c, 8);
    const AtomicOrbital& orbital = run.Orbitals[i];
    const RunAtom& atom = run.Atoms[orbital.Atom];
    const double bohr = run.AngstromPerBohr;
    for (const auto& p : points) {
      double expected = 0;
      // Term 0 uses Zeta and Weight, term 1 uses Zeta2 and Weight2; a term whose weight is 0 adds
      // nothing and is skipped.
      for (int term = 0; term < 2; ++term) {
        const double weight = term == 0 ? orbital.Weight : orbital.Weight2;
        if (weight == 0) continue;
        const SlaterFunction function{orbital.N,     term == 0 ? orbital.Zeta : orbital.Zeta2,
                                      orbital.Kind,  atom.X / bohr,
                                      atom.Y / bohr, atom.Z / bohr};
        expected += weight * SlaterValue(function, p[0] / bohr, p[1] / bohr, p[2] / bohr);
      }
      const double value = field.Value(p[0], p[1], p[2]);
      // Beyond the cutoff the field is 0 and the function below 1e-6.
      EXPECT_NEAR(value, expected, std::max(1e-12 * std::fabs(expected), value == 0 ? 1e-6 : 1e-15))
          << "orbital " << i << " (" << OrbitalKindName(orbital.Kind) << ")";
    }
  }
}

TEST(ExactSamplerTest, GivesTheBitsOfOrbitalAtEveryPoint) {
  const MopacRun run = SmallRun();
  const ExactField field(run, SeededCoefficients(run.Orbitals.size(), 7), 8);
  const ExactSampler sampler(field);
  // Grid corners, bisection midpoints, the atoms' own positions and points
  // near the cutoffs, in groups of odd sizes so that spare lanes occur.
  std::mt19937 random(11);
  // At scale 8, grid units from -60 to 60 are ±7.5 angstrom.
  std::uniform_real_distribution<float> coordinate(-60.0f, 60.0f);
  std::vector<float> x, y, z;
  for (int i = 0; i < 997; ++i) {
    x.push_back(coordinate(random)), y.push_back(coordinate(random)), z.push_back(coordinate(random));
    // Every third point is rounded to integers, as a grid corner would be.
    if (i % 3 == 0) x.back() = std::round(x.back()), y.back() = std::round(y.back()), z.back() = std::round(z.back());
  }
  for (const RunAtom& atom : run.Atoms) {
    // The atom positions in grid units: Orbital takes angstroms times the field's scale, here 8.
    x.push_back(static_cast<float>(atom.X * 8)), y.push_back(static_cast<float>(atom.Y * 8));
    z.push_back(static_cast<float>(atom.Z * 8));
  }
  std::vector<float> values(x.size());
  std::vector<unsigned char> above(x.size());
  // There are 997 + 6 = 1003 points, so batches of 5 end with 3 points and batches of 13 end with
  // 2 (13 × 77 = 1001), leaving lanes unfilled.
  for (const std::size_t batch : {std::size_t{1}, std::size_t{5}, std::size_t{13}, x.size()}) {
    for (std::size_t start = 0; start < x.size(); start += batch) {
      const std::size_t count = std::min(batch, x.size() - start);
      sampler.Evaluate(&x[start], &y[start], &z[start], &values[start], count);
      sampler.Above(&x[start], &y[start], &z[start], 0.02f, &above[start], count);
    }
    for (std::size_t i = 0; i < x.size(); ++i) {
      const float expected = field.Orbital(x[i], y[i], z[i]);
      ASSERT_EQ(Bits(values[i]), Bits(expected)) << "point " << i << " in batches of " << batch;
      // Above must mark exactly the points where |value| is strictly greater than 0.02.
      ASSERT_EQ(above[i] != 0, std::fabs(expected) > 0.02f) << "point " << i;
      ASSERT_TRUE(std::isfinite(expected));
    }
  }
}

// Scene files must not depend on the processor that wrote them.
TEST(ExactFieldTest, EveryInstructionSetGivesTheSameBits) {
  const MopacRun run = SmallRun();
  const std::vector<double> c = SeededCoefficients(run.Orbitals.size(), 5);
  const ExactField baseline(run, c, 8, OrbitalSampler::Instructions::Baseline);
  std::vector<OrbitalSampler::Instructions> sets = {OrbitalSampler::Instructions::Baseline};
  // Avx2 is added whenever the machine offers more than Baseline, and Avx512 only when that is the
  // widest set.
  if (OrbitalSampler::Widest() != OrbitalSampler::Instructions::Baseline)
    sets.push_back(OrbitalSampler::Instructions::Avx2);
  if (OrbitalSampler::Widest() == OrbitalSampler::Instructions::Avx512)
    sets.push_back(OrbitalSampler::Instructions::Avx512);
  // random is not reseeded for each set, so each instruction set is checked at its own 2000
  // points.
  std::mt19937 random(17);
  std::uniform_real_distribution<float> coordinate(-40.0f, 40.0f);
  for (const auto use : sets) {
    const ExactField field(run, c, 8, use);
    for (int i = 0; i < 2000; ++i) {
      const float x = coordinate(random), y = coordinate(random), z = coordinate(random);
      ASSERT_EQ(Bits(field.Orbital(x, y, z)), Bits(baseline.Orbital(x, y, z))) << static_cast<int>(use);
    }
  }
}

TEST(ExactSamplerTest, FastWalkWritesWhatTheLiteralWalkWrites) {
  const MopacRun run = SmallRun();
  constexpr int Scale = 4;
  const ExactField field(run, SeededCoefficients(run.Orbitals.size(), 3), Scale);
  const ExactSampler sampler(field);
  for (const float threshold : {0.01f, 0.05f, 0.15f}) {
    GridBox box;
    std::string why;
    // The box is computed for each threshold, since a lower threshold reaches further out.
    ASSERT_TRUE(ComputeExactGridBox(field, threshold, Scale, box, &why)) << why;
    std::ostringstream literal;
    MeshWriter literalMesh(literal);
    WalkGridOf(field, box, threshold, 3, ProgressFunction(), literalMesh);
    // Requires a real surface, so that the comparison is not between two nearly empty meshes.
    ASSERT_GT(literalMesh.Triangles, 100) << "threshold " << threshold;
    // The fast walk's output must not depend on the number of threads.
    for (const int threads : {1, 2}) {
      std::ostringstream fast;
      MeshWriter fastMesh(fast);
      WalkGridFast(sampler, box, threshold, 3, threads, ProgressFunction(), fastMesh);
      EXPECT_EQ(fastMesh.Triangles, literalMesh.Triangles) << "threshold " << threshold << ", threads " << threads;
      // Comparing with == inside EXPECT_TRUE reports only the threshold and thread count on a
      // mismatch, not the two mesh texts.
      EXPECT_TRUE(fast.str() == literal.str()) << "threshold " << threshold << ", threads " << threads;
    }
  }
}

// A diffuse orbital reaches well past the classic margin of 1.5 angstrom.
TEST(ExactGridBoxTest, GrowsUntilNoFaceIsAboveTheThreshold) {
  MopacRun run;
  run.Atoms = {{"K", 19, 0, 0, 0}};
  // One potassium atom with s and p shells and no d, which gives four functions.
  AddShells(run, 0, 4, 0.9, 4, 0.9, 0, 0);
  constexpr int Scale = 4;
  const float threshold = 0.005f;
  const ExactField field(run, {1.0, 0.0, 0.0, 0.9}, Scale);
  GridBox box;
  std::string why;
  ASSERT_TRUE(ComputeExactGridBox(field, threshold, Scale, box, &why)) << why;
  // 1.5 × 4 = 6 grid units, so LoZ must fall below -8, more than two grid points past the classic
  // margin.
  EXPECT_LT(box.LoZ, -static_cast<int>(1.5 * Scale) - 2);
  EXPECT_GT(box.HiZ, static_cast<int>(1.5 * Scale) + 2);
  // Every grid point of every face is at or below the threshold, and the
  // box did not grow where it had no need to (one step of half an angstrom).
  float largestInside = 0;
  for (int x = box.LoX; x <= box.HiX; ++x) {
    for (int y = box.LoY; y <= box.HiY; ++y) {
      for (int z = box.LoZ; z <= box.HiZ; ++z) {
        const float magnitude =
            std::fabs(field.Orbital(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)));
        const bool onFace =
            x == box.LoX || x == box.HiX || y == box.LoY || y == box.HiY || z == box.LoZ || z == box.HiZ;
        if (onFace) {
          ASSERT_LE(magnitude, threshold) << x << " " << y << " " << z;
        }
        // Within Scale / 2 = 2 grid points, half an angstrom, of any face.
        const bool nearFace = x < box.LoX + Scale / 2 || x > box.HiX - Scale / 2 || z < box.LoZ + Scale / 2 ||
                              z > box.HiZ - Scale / 2 || y < box.LoY + Scale / 2 || y > box.HiY - Scale / 2;
        if (nearFace) largestInside = std::max(largestInside, magnitude);
      }
    }
  }
  // If the box had grown a needless step, the band next to its faces would fall far below 0.2 ×
  // 0.005 = 0.001.
  EXPECT_GT(largestInside, threshold * 0.2f);
}

TEST(ExactGridBoxTest, RefusesABoxBeyondAnInt) {
  struct Case {
    double Far;  // the hydrogens stand at -Far and +Far on the axes named
    bool AllAxes;
    int Scale;
    const char* Why;
  };
  // The last: three spans of millions of cubes each, whose product is past a long long.
  for (const Case& c : {Case{4e5, false, 10000, "does not fit"}, Case{4e5, false, 100, "cubes"},
                        Case{1e6, true, 3, "cubes"}}) {
    MopacRun run;
    const double across = c.AllAxes ? c.Far : 0;
    run.Atoms = {{"H", 1, -c.Far, -across, -across}, {"H", 1, c.Far, across, across}};
    AddShells(run, 0, 1, 1.26, 0, 0, 0, 0);
    AddShells(run, 1, 1, 1.26, 0, 0, 0, 0);
    const ExactField field(run, {0.7, 0.7}, c.Scale);
    GridBox box;
    // Set beforehand, so that the check at the end shows a refused call resets the box.
    box.HiX = 5;
    std::string why;
    EXPECT_FALSE(ComputeExactGridBox(field, 0.05f, c.Scale, box, &why));
    EXPECT_NE(why.find(c.Why), std::string::npos) << why;
    EXPECT_EQ(box.HiX, 0);
  }
}

TEST(ExactBasisTest, RefusesBasesThatCannotBeDrawn) {
  struct Case {
    const char* Name;
    void (*Spoil)(MopacRun&);
    const char* Why;
  };
  const Case cases[] = {
      {"zero exponent", [](MopacRun& r) { r.Orbitals[2].Zeta = 0; }, "exponent"},
      {"negative exponent", [](MopacRun& r) { r.Orbitals[2].Zeta = -1.7; }, "exponent"},
      {"huge exponent", [](MopacRun& r) { r.Orbitals[2].Zeta = 1e9; }, "exponent"},
      {"undefined exponent", [](MopacRun& r) { r.Orbitals[2].Zeta = std::nan(""); }, "exponent"},
      {"infinite second exponent", [](MopacRun& r) { r.Orbitals.back().Zeta2 = HUGE_VAL; }, "exponent"},
      {"n of 0", [](MopacRun& r) { r.Orbitals[0].N = 0; }, "outside 1 to 7"},
      {"n of 99", [](MopacRun& r) { r.Orbitals[0].N = 99; }, "outside 1 to 7"},
      {"2d function", [](MopacRun& r) { r.Orbitals[5].N = 2; }, "too small"},
      {"no atom", [](MopacRun& r) { r.Orbitals[3].Atom = 40; }, "no atom"},
      {"undefined coordinate", [](MopacRun& r) { r.Atoms[1].Y = std::nan(""); }, "coordinates"},
      // Finite, but they carry the field past a double.
      {"huge weight", [](MopacRun& r) { r.Orbitals.back().Weight = 1e300; }, "weight"},
      {"huge second weight", [](MopacRun& r) { r.Orbitals.back().Weight2 = -1e300; }, "weight"},
      {"coincident atoms", [](MopacRun& r) { r.Atoms[2] = r.Atoms[1]; }, "singular"},
      {"a second bromine a hair away",
       [](MopacRun& r) {
         // A near copy of the bromine with all its functions makes pairs of nearly equal
         // functions, and S close to singular.
         RunAtom copy = r.Atoms[3];
         copy.Z += 1e-7;
         r.Atoms.push_back(copy);
         // The count is taken before appending, so the loop does not visit the copies it adds.
         const std::size_t count = r.Orbitals.size();
         for (std::size_t i = 0; i < count; ++i) {
           if (r.Orbitals[i].Atom != 3) continue;
           r.Orbitals.push_back(r.Orbitals[i]);
           r.Orbitals.back().Atom = r.Atoms.size() - 1;
         }
       },
       "singular"},
      {"no orbitals", [](MopacRun& r) { r.Orbitals.clear(); }, "no atomic orbitals"},
  };
  ExactBasis good;
  std::string why;
  // The unspoiled run must build, so each refusal below comes from its own spoil.
  ASSERT_TRUE(good.Build(SmallRun(), &why)) << why;
  EXPECT_TRUE(good.Overlap().allFinite());
  EXPECT_TRUE(good.InverseSquareRoot().allFinite());
  for (const Case& c : cases) {
    MopacRun run = SmallRun();
    c.Spoil(run);
    ExactBasis basis;
    why.clear();
    EXPECT_FALSE(basis.Build(run, &why)) << c.Name;
    EXPECT_NE(why.find(c.Why), std::string::npos) << c.Name << ": " << why;
    // A refused Build keeps no S^(-1/2).
    EXPECT_EQ(basis.InverseSquareRoot().size(), 0) << c.Name;
    OrbitalSet set;
    set.Numbers = {1};
    set.AtomicOrbitals = run.Orbitals.size();
    set.Coefficients.assign(run.Orbitals.size(), 0.5);
    EXPECT_TRUE(basis.RealCoefficients(set, 0).empty()) << c.Name;
    // A field made from it anyway leaves the bad functions out and stays finite.
    const ExactField field(run, std::vector<double>(run.Orbitals.size(), 0.5), 4);
    // Evaluates at the unspoiled positions, because the spoiled run may hold a NaN coordinate,
    // which would make the point itself undefined.
    for (const RunAtom& atom : SmallRun().Atoms) {
      EXPECT_TRUE(std::isfinite(field.Value(atom.X + 0.1, atom.Y, atom.Z))) << c.Name;
    }
  }
}

TEST(ExactBasisTest, RealCoefficientsRefuseASetOfAnotherBasis) {
  ExactBasis basis;
  std::string why;
  ASSERT_TRUE(basis.Build(SmallRun(), &why)) << why;
  const std::size_t n = SmallRun().Orbitals.size();
  OrbitalSet set;
  // Two columns of n coefficients each.
  set.Numbers = {4, 5};
  set.AtomicOrbitals = n;
  set.Coefficients.assign(2 * n, 0.1);
  EXPECT_EQ(basis.RealCoefficients(set, 1).size(), n);
  // Column 2 does not exist, so the result is empty.
  EXPECT_TRUE(basis.RealCoefficients(set, 2).empty());
  // The NaN sits in column 1 at function 3.
  set.Coefficients[n + 3] = std::nan("");
  EXPECT_TRUE(basis.RealCoefficients(set, 1).empty());
  // Finite printed values whose back-transform overflows, or that the field
  // would leave out.
  for (const double huge : {1.7e308, 1e12}) {
    set.Coefficients.assign(2 * n, huge);
    EXPECT_TRUE(basis.RealCoefficients(set, 0).empty()) << huge;
  }
  // The coefficients no longer match the basis's n functions, though the vector is long enough.
  set.AtomicOrbitals = n - 1;
  EXPECT_TRUE(basis.RealCoefficients(set, 0).empty());
}

}  // namespace
