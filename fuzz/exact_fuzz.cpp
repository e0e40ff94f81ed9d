// The exact basis on a small run built from the bytes: a few atoms, some on
// one another, any n, exponents and weights from plain to zero, negative,
// huge and undefined, and any coefficients. Either Build refuses with a
// reason, or S, S^(-1/2), the back-transformed coefficients, the field at and
// near the atoms and the grid box are all finite. The field is evaluated for
// refused runs too: orbitals that CheckBasis refuses must add nothing.
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "basis/exact_orbital.h"
#include "check.h"

namespace {

class Bytes {
 public:
  Bytes(const std::uint8_t* data, std::size_t size) : Data(data), Size(size) {}
  std::uint8_t Next() {
    if (Size == 0) return 0;
    --Size;
    return *Data++;
  }
  // From a few values that break arithmetic, else a plain one from the byte.
  double Pick(const std::vector<double>& special, double plain(std::uint8_t)) {
    const std::uint8_t b = Next();
    return b < special.size() ? special[b] : plain(b);
  }

 private:
  const std::uint8_t* Data;
  std::size_t Size;
};

constexpr double Nan = std::numeric_limits<double>::quiet_NaN();
constexpr double Inf = std::numeric_limits<double>::infinity();

const std::vector<double> SpecialZetas = {0, -1, Nan, Inf, 1e300, 1e-300, MaxSlaterExponent, 100.0000001, 1e-3, 4e-3};
const std::vector<double> SpecialWeights = {0, -1, Nan, Inf, 1e300, 1e-300, 0.5, 1e10};
const std::vector<double> SpecialPositions = {Nan, Inf, -Inf, 1e300, 1e6, -1e6, 1000000.5, 0, 1e-300};
const std::vector<double> SpecialCoefficients = {Nan, Inf, 1e300, -1e300, 1e10, -9.99e9, 1e5, 0, 1.7e308};
const std::vector<double> SpecialBohrs = {0.529177210903, 0.529167, 0, Nan, 0.1, 9.99};

bool Finite(const std::vector<double>& values) {
  for (const double v : values) {
    if (!std::isfinite(v)) return false;
  }
  return true;
}

bool SameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Every way of looking at the field gives finite values, and the same bits.
void CheckField(const MopacRun& run, const std::vector<double>& coefficients, int scale, float threshold,
                bool usable) {
  const ExactField field(run, coefficients, scale);
  const ExactField baseline(run, coefficients, scale, OrbitalSampler::Instructions::Baseline);
  const ExactSampler sampler(field);
  std::vector<float> x, y, z;
  for (const RunAtom& atom : run.Atoms) {
    const double offsets[][3] = {{0, 0, 0}, {0.3, -0.2, 0.1}, {1.5, 0, 0}, {0, 0, -4}};
    for (const auto& d : offsets) {
      const double value = field.Value(atom.X + d[0], atom.Y + d[1], atom.Z + d[2]);
      FUZZ_CHECK(std::isfinite(value) || !std::isfinite(atom.X + atom.Y + atom.Z));
      // Grid points are floats: an atom beyond their range has none.
      if (!(std::fabs(atom.X) + std::fabs(atom.Y) + std::fabs(atom.Z) < 1e30)) continue;
      x.push_back(static_cast<float>((atom.X + d[0]) * scale));
      y.push_back(static_cast<float>((atom.Y + d[1]) * scale));
      z.push_back(static_cast<float>((atom.Z + d[2]) * scale));
    }
  }
  std::vector<float> many(x.size());
  std::vector<unsigned char> above(x.size());
  sampler.Evaluate(x.data(), y.data(), z.data(), many.data(), x.size());
  sampler.Above(x.data(), y.data(), z.data(), threshold, above.data(), x.size());
  for (std::size_t i = 0; i < x.size(); ++i) {
    const float one = field.Orbital(x[i], y[i], z[i]);
    FUZZ_CHECK(SameBits(one, many[i]));
    FUZZ_CHECK(SameBits(one, baseline.Orbital(x[i], y[i], z[i])));
    FUZZ_CHECK(std::isfinite(one));
    FUZZ_CHECK(static_cast<bool>(above[i]) == (std::fabs(one) > threshold));
  }
  FUZZ_CHECK(!(field.LargestReach() < 0));
  // The box search evaluates the faces of a box as large as the walk's, so
  // only boxes of a few hundred thousand cubes are searched here, and those
  // so large that the first count refuses them at once.
  double low[3], high[3];
  if (!usable || !field.AtomExtent(low, high)) return;
  double cubes = 1, start = 1;
  for (int axis = 0; axis < 3; ++axis) {
    cubes *= (high[axis] - low[axis] + 2 * (field.LargestReach() + 1.5)) * scale + 1;
    start *= (high[axis] - low[axis] + 3) * scale - 2;
  }
  if (!(cubes <= 2e5) && !(start > 4.0 * INT_MAX)) return;
  GridBox box;
  std::string why;
  if (!ComputeExactGridBox(field, threshold, scale, box, &why)) {
    FUZZ_CHECK(!why.empty());
    return;
  }
  FUZZ_CHECK(box.LoX <= low[0] * scale && high[0] * scale <= box.HiX);
  FUZZ_CHECK(box.LoY <= low[1] * scale && high[1] * scale <= box.HiY);
  FUZZ_CHECK(box.LoZ <= low[2] * scale && high[2] * scale <= box.HiZ);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Bytes bytes(data, size);
  MopacRun run;
  const std::uint8_t header = bytes.Next();
  const std::size_t atoms = 1 + header % 4;
  const int scale = 1 + (header >> 2) % 3;
  const float threshold = (header >> 4) % 2 ? 0.05f : 0.01f;
  run.AngstromPerBohr = bytes.Pick(SpecialBohrs, [](std::uint8_t) { return 0.529177210903; });
  static const char* const Symbols[] = {"H", "C", "O", "S", "Fe", "Xx"};
  for (std::size_t a = 0; a < atoms; ++a) {
    RunAtom atom;
    const std::uint8_t kind = bytes.Next();
    atom.Symbol = Symbols[kind % 6];
    if (kind >= 0xf0 && a > 0) {
      atom.X = run.Atoms[a - 1].X, atom.Y = run.Atoms[a - 1].Y, atom.Z = run.Atoms[a - 1].Z;
    } else {
      const auto plain = [](std::uint8_t b) { return static_cast<std::int8_t>(b) / 16.0; };
      atom.X = bytes.Pick(SpecialPositions, plain);
      atom.Y = bytes.Pick(SpecialPositions, plain);
      atom.Z = bytes.Pick(SpecialPositions, plain);
    }
    run.Atoms.push_back(atom);
    const int orbitals[] = {1, 4, 9};
    for (int k = 0; k < orbitals[(kind >> 3) % 3]; ++k) {
      AtomicOrbital orbital;
      orbital.Atom = a;
      orbital.Kind = static_cast<OrbitalKind>(k);
      const std::uint8_t n = bytes.Next();
      orbital.N = n % 100;
      orbital.Zeta = bytes.Pick(SpecialZetas, [](std::uint8_t b) { return b / 32.0; });
      // INDO's two-term d functions, and weights of any value, now and then.
      if (n >= 200) {
        orbital.Weight = bytes.Pick(SpecialWeights, [](std::uint8_t b) { return b / 128.0; });
        orbital.Weight2 = bytes.Pick(SpecialWeights, [](std::uint8_t b) { return b / 128.0; });
        orbital.Zeta2 = bytes.Pick(SpecialZetas, [](std::uint8_t b) { return b / 32.0; });
      }
      run.Orbitals.push_back(orbital);
    }
  }
  const std::size_t count = run.Orbitals.size();
  OrbitalSet set;
  set.AtomicOrbitals = count;
  const std::size_t columns = 1 + bytes.Next() % count;
  for (std::size_t j = 0; j < columns; ++j) set.Numbers.push_back(static_cast<int>(j) + 1);
  for (std::size_t i = 0; i < columns * count; ++i) {
    set.Coefficients.push_back(
        bytes.Pick(SpecialCoefficients, [](std::uint8_t b) { return static_cast<std::int8_t>(b) / 64.0; }));
  }
  run.Sets.push_back(set);

  ExactBasis basis;
  std::string why;
  const bool built = basis.Build(run, &why);
  if (!built) {
    FUZZ_CHECK(!why.empty());
    FUZZ_CHECK(basis.Overlap().size() == 0 && basis.InverseSquareRoot().size() == 0);
    FUZZ_CHECK(basis.RealCoefficients(run.Sets[0], 0).empty());
    CheckField(run, std::vector<double>(set.Coefficients.begin(), set.Coefficients.begin() + count), scale, threshold,
               false);
    return 0;
  }
  FUZZ_CHECK(CheckBasis(run, nullptr));
  const auto n = static_cast<Eigen::Index>(count);
  FUZZ_CHECK(basis.Overlap().rows() == n && basis.Overlap().cols() == n);
  FUZZ_CHECK(basis.InverseSquareRoot().rows() == n && basis.InverseSquareRoot().cols() == n);
  FUZZ_CHECK(basis.Overlap().allFinite() && basis.InverseSquareRoot().allFinite());
  // Two normalised functions overlap by at most 1; weighted sums of two
  // terms are normalised only with weights that fit their exponents.
  bool oneTerm = true;
  for (const AtomicOrbital& orbital : run.Orbitals) oneTerm = oneTerm && orbital.Weight == 1 && orbital.Weight2 == 0;
  for (Eigen::Index i = 0; i < n; ++i) {
    FUZZ_CHECK(basis.Overlap()(i, i) == 1);
    for (Eigen::Index j = 0; j < i; ++j) {
      FUZZ_CHECK(basis.Overlap()(i, j) == basis.Overlap()(j, i));
      FUZZ_CHECK(!oneTerm || std::fabs(basis.Overlap()(i, j)) <= 1 + 1e-9);
    }
  }
  FUZZ_CHECK(std::isfinite(basis.SmallestEigenvalue()) && basis.SmallestEigenvalue() >= SmallestOverlapEigenvalue);
  for (std::size_t column = 0; column <= columns; ++column) {
    const std::vector<double> real = basis.RealCoefficients(run.Sets[0], column);
    if (column == columns) FUZZ_CHECK(real.empty());
    if (real.empty()) continue;
    FUZZ_CHECK(real.size() == count && Finite(real));
    if (column == 0) CheckField(run, real, scale, threshold, true);
  }
  return 0;
}
