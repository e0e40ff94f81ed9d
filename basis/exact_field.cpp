// The exact orbital evaluated for groups of points side by side, in double.
// A single point is a group whose lanes all hold it, so ExactField::Value,
// ExactField::Orbital and the sampler share every operation in one order;
// nothing is fused (the build forbids contraction), so each lane yields the
// same bits whichever instruction set runs it.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "basis/exact_orbital.h"
#include "basis/slater.h"

namespace {

constexpr std::size_t Lanes = 8;
typedef double Doubles __attribute__((vector_size(Lanes * sizeof(double))));
typedef std::int64_t Longs __attribute__((vector_size(Lanes * sizeof(std::int64_t))));

// Vectors wider than a register would pass through memory between real
// calls, so the helpers are always inlined and their calling convention,
// about which GCC warns, never applies.
#pragma GCC diagnostic ignored "-Wpsabi"
#if (defined(__x86_64__) || defined(__i386__)) && defined(__GNUC__)
#define EXACT_X86 1
#else
#define EXACT_X86 0
#endif
#define EXACT_INLINE inline __attribute__((always_inline))

constexpr double ExactPi = 3.14159265358979323846;

EXACT_INLINE bool AnySet(const Longs& mask) {
  std::int64_t any = 0;
  for (std::size_t lane = 0; lane < Lanes; ++lane) any |= mask[lane];
  return any != 0;
}

// 1/k! for the polynomial of exp on [-ln2/2, ln2/2]; the first left-out term is below 1e-14 of the value.
constexpr double ExpSeries[12] = {1.0,       1.0,        1.0 / 2,     1.0 / 6,      1.0 / 24,      1.0 / 120,
                                  1.0 / 720, 1.0 / 5040, 1.0 / 40320, 1.0 / 362880, 1.0 / 3628800, 1.0 / 39916800};

// exp(x) for x <= 0 (0 below -700) from x = k ln2 + f: the polynomial at f
// scaled by 2^k built in the exponent bits. Adding 1.5 * 2^52 rounds k to the
// nearest integer in every lane alike.
EXACT_INLINE Doubles ExpNonPositive(Doubles x) {
  const Longs inRange = x > -700.0;
  x = inRange ? x : Doubles{};
  const double shifter = 6755399441055744.0;
  const Doubles k = (x * 1.44269504088896338700 + shifter) - shifter;
  const Doubles f = (x - k * 6.93147180369123816490e-01) - k * 1.90821492927058770002e-10;
  Doubles p = Doubles{} + ExpSeries[11];
  for (int i = 10; i >= 0; --i) p = p * f + ExpSeries[i];
  const Longs bits = (__builtin_convertvector(k, Longs) + 1023) << 52;
  const Doubles result = p * (Doubles)bits;
  return inRange ? result : Doubles{};
}

// The largest value of r^power exp(-zeta r) for r >= distance.
double RadialBound(int power, double zeta, double distance) {
  const double peak = power / zeta;
  const double r = distance > peak ? distance : peak;
  return std::pow(r, power) * std::exp(-zeta * r);
}

double ShellEnvelope(const double* factor, const double* zeta, int terms, int power, double r) {
  double sum = 0;
  for (int t = 0; t < terms; ++t) sum += std::fabs(factor[t]) * std::pow(r, power) * std::exp(-zeta[t] * r);
  return sum;
}

double HarmonicBound(int l) { return std::sqrt((2 * l + 1) / (4 * ExactPi)); }

// Adds c times the normalised harmonic of kind to the polynomial in dx, dy, dz
// that k holds (s: k[0]; p: x, y, z; d: xx, yy, zz, xy, xz, yz).
void FoldCoefficient(OrbitalKind kind, double c, double* k) {
  const double s = std::sqrt(1 / (4 * ExactPi)), p = std::sqrt(3 / (4 * ExactPi));
  const double d2 = std::sqrt(15 / (16 * ExactPi)), d1 = std::sqrt(15 / (4 * ExactPi)),
               d0 = std::sqrt(5 / (16 * ExactPi));
  switch (kind) {
    case OrbitalKind::S:
      k[0] += c * s;
      break;
    case OrbitalKind::Px:
      k[0] += c * p;
      break;
    case OrbitalKind::Py:
      k[1] += c * p;
      break;
    case OrbitalKind::Pz:
      k[2] += c * p;
      break;
    case OrbitalKind::X2:
      k[0] += c * d2, k[1] -= c * d2;
      break;
    case OrbitalKind::Xz:
      k[4] += c * d1;
      break;
    case OrbitalKind::Z2:
      k[0] -= c * d0, k[1] -= c * d0, k[2] += 2 * c * d0;
      break;
    case OrbitalKind::Yz:
      k[5] += c * d1;
      break;
    case OrbitalKind::Xy:
      k[3] += c * d1;
      break;
  }
}

}  // namespace

// Up to Lanes points side by side, in bohr; spare lanes repeat the last point
// and their results are dropped. Low and High bound the points on each axis.
struct ExactField::Group {
  Doubles X, Y, Z;
  double Low[3], High[3];
  std::size_t Count;

  void Bound() {
    Low[0] = High[0] = X[0], Low[1] = High[1] = Y[0], Low[2] = High[2] = Z[0];
    for (std::size_t lane = 1; lane < Lanes; ++lane) {
      Low[0] = std::min(Low[0], X[lane]), High[0] = std::max(High[0], X[lane]);
      Low[1] = std::min(Low[1], Y[lane]), High[1] = std::max(High[1], Y[lane]);
      Low[2] = std::min(Low[2], Z[lane]), High[2] = std::max(High[2], Z[lane]);
    }
  }
  static double Gap(double low, double high, double c) { return c < low ? low - c : (c > high ? c - high : 0.0); }
  // The squared distance from the group's box to a point.
  double GapSquared(double x, double y, double z) const {
    const double gapX = Gap(Low[0], High[0], x), gapY = Gap(Low[1], High[1], y), gapZ = Gap(Low[2], High[2], z);
    return gapX * gapX + gapY * gapY + gapZ * gapZ;
  }
};

ExactField::ExactField(const MopacRun& run, std::vector<double> realCoefficients, int scale,
                       OrbitalSampler::Instructions use)
    : GridScale(scale < 1 ? 1 : scale), Use(use) {
  AngstromPerBohr =
      run.AngstromPerBohr > 0 && std::isfinite(run.AngstromPerBohr) ? run.AngstromPerBohr : 0.529177210903;
  BohrPerAngstrom = 1 / AngstromPerBohr;
  BohrPerGrid = 1 / (static_cast<double>(GridScale) * AngstromPerBohr);
  for (const RunAtom& atom : run.Atoms) {
    AtomAngstrom.push_back(atom.X), AtomAngstrom.push_back(atom.Y), AtomAngstrom.push_back(atom.Z);
  }
  if (realCoefficients.size() != run.Orbitals.size()) realCoefficients.assign(run.Orbitals.size(), 0.0);
  for (std::size_t a = 0; a < run.Atoms.size(); ++a) {
    const RunAtom& source = run.Atoms[a];
    if (!std::isfinite(source.X) || !std::isfinite(source.Y) || !std::isfinite(source.Z)) continue;
    Atom atom{source.X / AngstromPerBohr, source.Y / AngstromPerBohr, source.Z / AngstromPerBohr, 0, Shells.size(), 0};
    // One shell per run of orbitals of this atom with one l, n and exponents, in the run's order.
    for (std::size_t i = 0; i < run.Orbitals.size(); ++i) {
      const AtomicOrbital& orbital = run.Orbitals[i];
      const int l = AngularMomentum(orbital.Kind);
      const double c = realCoefficients[i];
      if (orbital.Atom != a || !(std::fabs(c) > 0 && std::fabs(c) < MaxRealCoefficient)) continue;
      if (orbital.N < l + 1 || orbital.N > 7 || !(orbital.Zeta > 0 && orbital.Zeta <= MaxSlaterExponent)) continue;
      const bool second = orbital.Weight2 != 0;
      if (second && !(orbital.Zeta2 > 0 && orbital.Zeta2 <= MaxSlaterExponent)) continue;
      if (!(std::fabs(orbital.Weight) <= MaxSlaterWeight) || !(std::fabs(orbital.Weight2) <= MaxSlaterWeight)) continue;
      Shell& shell = ShellFor(atom.FirstShell, orbital);
      FoldCoefficient(orbital.Kind, c, shell.C);
      // The bound of |angular part| / r^l is |c| sqrt((2l + 1) / (4 pi)) by the
      // addition theorem; AngularBound holds the sum of c^2 until the end.
      shell.AngularBound += c * c;
    }
    double reachSquared = 0;
    for (std::size_t s = atom.FirstShell; s < Shells.size(); ++s) {
      Shell& shell = Shells[s];
      const double norm = std::sqrt(shell.AngularBound);
      shell.AngularBound = norm * HarmonicBound(shell.L);
      const double cutoff = CutoffRadius(shell);
      shell.CutoffSquared = cutoff * cutoff;
      reachSquared = std::max(reachSquared, shell.CutoffSquared);
    }
    atom.EndShell = Shells.size();
    // A group farther than this from the atom lies outside every cutoff, whatever the roundings of r^2.
    atom.SkipSquared = reachSquared * (1 + 1e-9) + 1e-300;
    if (atom.EndShell > atom.FirstShell) Atoms.push_back(atom);
  }
  MakeAtomGrid();
}

// Cubes as wide as the largest reach plus 8 bohr. A group at most 7 bohr wide
// whose lowest corner lies in a cube reaches only atoms of the cubes round
// it, with a bohr to spare for the roundings of the cube indices; wider
// groups (and fields with too many cubes for their atoms) take every atom.
void ExactField::MakeAtomGrid() {
  Every.resize(Atoms.size());
  for (std::size_t a = 0; a < Atoms.size(); ++a) Every[a] = a;
  GridCell = 0;
  if (Atoms.empty()) return;
  const auto coordinate = [](const Atom& atom, int axis) { return axis == 0 ? atom.X : axis == 1 ? atom.Y : atom.Z; };
  double reachSquared = 0, low[3], high[3];
  for (int axis = 0; axis < 3; ++axis) low[axis] = high[axis] = coordinate(Atoms[0], axis);
  for (const Atom& atom : Atoms) {
    reachSquared = std::max(reachSquared, atom.SkipSquared);
    for (int axis = 0; axis < 3; ++axis) {
      low[axis] = std::min(low[axis], coordinate(atom, axis));
      high[axis] = std::max(high[axis], coordinate(atom, axis));
    }
  }
  const double margin = 8, cell = std::sqrt(reachSquared) + margin;
  double cells = 1;
  for (int axis = 0; axis < 3; ++axis) {
    GridLow[axis] = low[axis] - cell;
    const double count = std::floor((high[axis] - low[axis] + 2 * cell) / cell) + 1;
    if (!std::isfinite(count)) return;
    GridCount[axis] = static_cast<long long>(std::min(count, 1e9));
    cells *= count;
  }
  if (!(cells <= 8.0 * static_cast<double>(Atoms.size()) + 64)) return;
  const auto index = [&](double v, int axis) {
    const double k = std::floor((v - GridLow[axis]) / cell);
    return static_cast<long long>(std::min(std::max(k, 0.0), static_cast<double>(GridCount[axis] - 1)));
  };
  const auto flat = [&](long long x, long long y, long long z) {
    return static_cast<std::size_t>((z * GridCount[1] + y) * GridCount[0] + x);
  };
  const std::size_t total = static_cast<std::size_t>(cells);
  std::vector<std::vector<std::size_t>> members(total);
  for (std::size_t a = 0; a < Atoms.size(); ++a) {
    members[flat(index(Atoms[a].X, 0), index(Atoms[a].Y, 1), index(Atoms[a].Z, 2))].push_back(a);
  }
  NearStart.assign(total + 1, 0);
  Near.clear();
  for (long long z = 0; z < GridCount[2]; ++z) {
    for (long long y = 0; y < GridCount[1]; ++y) {
      for (long long x = 0; x < GridCount[0]; ++x) {
        const std::size_t from = Near.size();
        for (long long k = std::max(z - 1, 0LL); k <= std::min(z + 1, GridCount[2] - 1); ++k) {
          for (long long j = std::max(y - 1, 0LL); j <= std::min(y + 1, GridCount[1] - 1); ++j) {
            for (long long i = std::max(x - 1, 0LL); i <= std::min(x + 1, GridCount[0] - 1); ++i) {
              const std::vector<std::size_t>& in = members[flat(i, j, k)];
              Near.insert(Near.end(), in.begin(), in.end());
            }
          }
        }
        std::sort(Near.begin() + static_cast<std::ptrdiff_t>(from), Near.end());
        NearStart[flat(x, y, z) + 1] = Near.size();
      }
    }
  }
  GridCell = cell;
  GridWidest = margin - 1;
}

void ExactField::NearbyAtoms(const Group& group, const std::size_t*& begin, const std::size_t*& end) const {
  begin = Every.data(), end = Every.data() + Every.size();
  if (GridCell == 0) return;
  long long at[3];
  for (int axis = 0; axis < 3; ++axis) {
    if (!(group.High[axis] - group.Low[axis] <= GridWidest)) return;
    const double k = std::floor((group.Low[axis] - GridLow[axis]) / GridCell);
    // Outside the grid the group is more than a cube from every atom.
    if (!(k >= 0 && k < static_cast<double>(GridCount[axis]))) {
      if (!std::isfinite(k)) return;
      begin = end;
      return;
    }
    at[axis] = static_cast<long long>(k);
  }
  const std::size_t cell = static_cast<std::size_t>((at[2] * GridCount[1] + at[1]) * GridCount[0] + at[0]);
  begin = Near.data() + NearStart[cell], end = Near.data() + NearStart[cell + 1];
}

// The shell of the atom whose shells start at firstShell that takes the
// orbital: one per l, n, exponents and weights, in the order first met.
ExactField::Shell& ExactField::ShellFor(std::size_t firstShell, const AtomicOrbital& orbital) {
  const int l = AngularMomentum(orbital.Kind);
  const bool second = orbital.Weight2 != 0;
  Shell made;
  made.L = l, made.N = orbital.N, made.Power = orbital.N - 1 - l, made.Terms = second ? 2 : 1;
  made.MinusZeta[0] = -orbital.Zeta;
  made.Factor[0] = orbital.Weight * SlaterNormalisation(orbital.N, orbital.Zeta);
  if (second) {
    made.MinusZeta[1] = -orbital.Zeta2;
    made.Factor[1] = orbital.Weight2 * SlaterNormalisation(orbital.N, orbital.Zeta2);
  }
  for (std::size_t s = firstShell; s < Shells.size(); ++s) {
    const Shell& shell = Shells[s];
    if (shell.L == made.L && shell.N == made.N && shell.Terms == made.Terms &&
        shell.MinusZeta[0] == made.MinusZeta[0] && shell.Factor[0] == made.Factor[0] &&
        shell.MinusZeta[1] == made.MinusZeta[1] && shell.Factor[1] == made.Factor[1]) {
      return Shells[s];
    }
  }
  Shells.push_back(made);
  return Shells.back();
}

// The radius in bohr past which the shell's bound (AngularBound times its
// radial envelope) stays below ExactCutoffValue; 0 when it never reaches it.
// Past the outermost peak every term only falls, so the radius is found by
// doubling and then halving the step.
double ExactField::CutoffRadius(const Shell& shell) {
  const double zeta[2] = {-shell.MinusZeta[0], -shell.MinusZeta[1]};
  const int power = shell.N - 1;
  const auto envelope = [&](double r) {
    return shell.AngularBound * ShellEnvelope(shell.Factor, zeta, shell.Terms, power, r);
  };
  double maxima = 0;
  for (int t = 0; t < shell.Terms; ++t) maxima += std::fabs(shell.Factor[t]) * RadialBound(power, zeta[t], 0);
  if (shell.AngularBound * maxima < ExactCutoffValue) return 0;
  double low = power / std::min(zeta[0], shell.Terms == 2 ? zeta[1] : zeta[0]);
  if (envelope(low) < ExactCutoffValue) return low;
  double high = std::max(low, 1.0);
  while (envelope(high) >= ExactCutoffValue && high < 1e4) high *= 2;
  for (int step = 0; step < 60; ++step) {
    const double middle = (low + high) / 2;
    (envelope(middle) >= ExactCutoffValue ? low : high) = middle;
  }
  return high;
}

double ExactField::LargestReach() const {
  double reachSquared = 0;
  for (const Shell& shell : Shells) reachSquared = std::max(reachSquared, shell.CutoffSquared);
  return std::sqrt(reachSquared) * AngstromPerBohr;
}

bool ExactField::AtomExtent(double low[3], double high[3]) const {
  if (AtomAngstrom.empty()) return false;
  for (int axis = 0; axis < 3; ++axis) low[axis] = high[axis] = AtomAngstrom[axis];
  for (std::size_t i = 0; i < AtomAngstrom.size(); i += 3) {
    for (int axis = 0; axis < 3; ++axis) {
      low[axis] = std::min(low[axis], AtomAngstrom[i + axis]);
      high[axis] = std::max(high[axis], AtomAngstrom[i + axis]);
    }
  }
  return true;
}

double ExactField::Value(double x, double y, double z) const {
  Group group;
  group.X = Doubles{} + x * BohrPerAngstrom;
  group.Y = Doubles{} + y * BohrPerAngstrom;
  group.Z = Doubles{} + z * BohrPerAngstrom;
  group.Count = 1;
  group.Bound();
  double out[Lanes];
  EvaluateGroup(group, out);
  return out[0];
}

float ExactField::Orbital(float x, float y, float z) const {
  Group group;
  group.X = Doubles{} + static_cast<double>(x) * BohrPerGrid;
  group.Y = Doubles{} + static_cast<double>(y) * BohrPerGrid;
  group.Z = Doubles{} + static_cast<double>(z) * BohrPerGrid;
  group.Count = 1;
  group.Bound();
  double out[Lanes];
  EvaluateGroup(group, out);
  return static_cast<float>(out[0]);
}

void ExactField::EvaluateGroup(const Group& group, double* out) const {
#if EXACT_X86
  if (Use == OrbitalSampler::Instructions::Avx512) return EvaluateGroupAvx512(group, out);
  if (Use == OrbitalSampler::Instructions::Avx2) return EvaluateGroupAvx2(group, out);
#endif
  SumGroup(group, out);
}

// The same arithmetic in wider registers. Neither set brings fused
// multiply-add (that is a separate set, and contraction is off anyway), and
// their conversions, products, sums and square roots round as the baseline's.
#if EXACT_X86
__attribute__((target("avx512f"))) void ExactField::EvaluateGroupAvx512(const Group& group, double* out) const {
  SumGroup(group, out);
}
__attribute__((target("avx2"))) void ExactField::EvaluateGroupAvx2(const Group& group, double* out) const {
  SumGroup(group, out);
}
#else
void ExactField::EvaluateGroupAvx512(const Group& group, double* out) const { SumGroup(group, out); }
void ExactField::EvaluateGroupAvx2(const Group& group, double* out) const { SumGroup(group, out); }
#endif

// Atoms in ascending order, their shells in the run's order; a shell adds to
// a lane only where r^2 is below its cutoff, so skipping an atom that no lane
// reaches (whether by the grid or by its gap) changes no bit.
EXACT_INLINE void ExactField::SumGroup(const Group& group, double* out) const {
  Doubles sum = Doubles{};
  const std::size_t *begin, *end;
  NearbyAtoms(group, begin, end);
  for (const std::size_t* at = begin; at != end; ++at) {
    const Atom& atom = Atoms[*at];
    if (group.GapSquared(atom.X, atom.Y, atom.Z) > atom.SkipSquared) continue;
    const Doubles dx = group.X - atom.X, dy = group.Y - atom.Y, dz = group.Z - atom.Z;
    const Doubles r2 = dx * dx + dy * dy + dz * dz;
    Doubles r = Doubles{} - 1.0;  // computed once a shell reaches a lane
    for (std::size_t s = atom.FirstShell; s < atom.EndShell; ++s) {
      const Shell& shell = Shells[s];
      const Longs inside = r2 < shell.CutoffSquared;
      if (!AnySet(inside)) continue;
      if (r[0] < 0) {
        for (std::size_t lane = 0; lane < Lanes; ++lane) r[lane] = std::sqrt(r2[lane]);
      }
      Doubles radial = shell.Factor[0] * ExpNonPositive(shell.MinusZeta[0] * r);
      if (shell.Terms == 2) radial = radial + shell.Factor[1] * ExpNonPositive(shell.MinusZeta[1] * r);
      for (int i = 0; i < shell.Power; ++i) radial = radial * r;
      Doubles angular;
      if (shell.L == 0) {
        angular = Doubles{} + shell.C[0];
      } else if (shell.L == 1) {
        angular = shell.C[0] * dx + shell.C[1] * dy + shell.C[2] * dz;
      } else {
        angular = shell.C[0] * (dx * dx) + shell.C[1] * (dy * dy) + shell.C[2] * (dz * dz) + shell.C[3] * (dx * dy) +
                  shell.C[4] * (dx * dz) + shell.C[5] * (dy * dz);
      }
      const Doubles next = sum + radial * angular;
      sum = inside ? next : sum;
    }
  }
  for (std::size_t lane = 0; lane < group.Count; ++lane) out[lane] = sum[lane];
}

// An upper bound of |field| over the group: every shell within reach adds
// its angular bound times the largest envelope at any distance it can have
// from the group.
double ExactField::GroupBound(const Group& group) const {
  double bound = 0;
  const std::size_t *begin, *end;
  NearbyAtoms(group, begin, end);
  for (const std::size_t* at = begin; at != end; ++at) {
    const Atom& atom = Atoms[*at];
    const double gapSquared = group.GapSquared(atom.X, atom.Y, atom.Z);
    if (gapSquared > atom.SkipSquared) continue;
    const double distance = std::sqrt(gapSquared) * (1 - 1e-12);
    for (std::size_t s = atom.FirstShell; s < atom.EndShell; ++s) {
      const Shell& shell = Shells[s];
      if (gapSquared > shell.CutoffSquared * (1 + 1e-9)) continue;
      double radial = 0;
      for (int t = 0; t < shell.Terms; ++t) {
        radial += std::fabs(shell.Factor[t]) * RadialBound(shell.N - 1, -shell.MinusZeta[t], distance);
      }
      bound += shell.AngularBound * radial;
    }
  }
  return bound;
}

namespace {

template <class Body>
void ForGroups(const float* x, const float* y, const float* z, std::size_t count, double bohrPerGrid, Body body) {
  for (std::size_t start = 0; start < count; start += Lanes) {
    const std::size_t lanes = std::min(Lanes, count - start);
    alignas(64) double gx[Lanes], gy[Lanes], gz[Lanes];
    for (std::size_t lane = 0; lane < Lanes; ++lane) {
      const std::size_t from = start + (lane < lanes ? lane : lanes - 1);
      gx[lane] = static_cast<double>(x[from]) * bohrPerGrid;
      gy[lane] = static_cast<double>(y[from]) * bohrPerGrid;
      gz[lane] = static_cast<double>(z[from]) * bohrPerGrid;
    }
    body(start, lanes, gx, gy, gz);
  }
}

}  // namespace

void ExactSampler::Evaluate(const float* x, const float* y, const float* z, float* out, std::size_t count) const {
  ForGroups(x, y, z, count, Field.BohrPerGrid,
            [&](std::size_t start, std::size_t lanes, const double* gx, const double* gy, const double* gz) {
              ExactField::Group group;
              for (std::size_t lane = 0; lane < Lanes; ++lane)
                group.X[lane] = gx[lane], group.Y[lane] = gy[lane], group.Z[lane] = gz[lane];
              group.Count = lanes;
              group.Bound();
              double value[Lanes];
              Field.EvaluateGroup(group, value);
              for (std::size_t lane = 0; lane < lanes; ++lane) out[start + lane] = static_cast<float>(value[lane]);
            });
}

void ExactSampler::Above(const float* x, const float* y, const float* z, float threshold, unsigned char* above,
                         std::size_t count) const {
  ForGroups(x, y, z, count, Field.BohrPerGrid,
            [&](std::size_t start, std::size_t lanes, const double* gx, const double* gy, const double* gz) {
              ExactField::Group group;
              for (std::size_t lane = 0; lane < Lanes; ++lane)
                group.X[lane] = gx[lane], group.Y[lane] = gy[lane], group.Z[lane] = gz[lane];
              group.Count = lanes;
              group.Bound();
              // The slack covers every rounding of the sum and of the float
              // result many times over; a NaN bound is never trusted.
              if (Field.GroupBound(group) * 1.001 + 1e-30 < threshold) {
                std::fill(above + start, above + start + lanes, 0);
                return;
              }
              double value[Lanes];
              Field.EvaluateGroup(group, value);
              for (std::size_t lane = 0; lane < lanes; ++lane) {
                const float v = static_cast<float>(value[lane]);
                const float magnitude = v > 0 ? v : -v;
                above[start + lane] = magnitude > threshold;
              }
            });
}
