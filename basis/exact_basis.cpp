// The overlap matrix of a run's Slater basis and S^(-1/2), which turns
// MOPAC's coefficients over orthogonalised orbitals into coefficients over the
// real functions.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "basis/exact_orbital.h"
#include "basis/lanczos.h"
#include "basis/slater.h"

namespace {

bool Finite(double v) { return std::isfinite(v); }

std::string OrbitalName(const MopacRun& run, std::size_t i) {
  const AtomicOrbital& orbital = run.Orbitals[i];
  std::string name = "atomic orbital " + std::to_string(i + 1) + " (" + OrbitalKindName(orbital.Kind);
  if (orbital.Atom < run.Atoms.size())
    name += " of " + run.Atoms[orbital.Atom].Symbol + std::to_string(orbital.Atom + 1);
  return name + ")";
}

bool UsableExponent(double zeta) { return Finite(zeta) && zeta > 0 && zeta <= MaxSlaterExponent; }

// Overlaps that a rigorous bound puts below this are left at 0: far below the
// float field, and computing every pair of a long molecule costs more than
// the rest of the set-up.
constexpr double NegligibleOverlap = 1e-14;

// For one term w N r^(n-1) exp(-zeta r) Y of an orbital: the integral of its
// magnitude over space, and the largest magnitude it takes at least rho bohr
// from its atom (r^(n-1) exp(-zeta r) falls beyond its peak at (n-1)/zeta;
// |Y| <= sqrt((2l + 1) / (4 pi))).
struct TermBound {
  double Weight = 0, Zeta = 1, Peak = 0, Norm = 0, Integral = 0;
  int N = 1, L = 0;
  void Set(int n, int l, double weight, double zeta) {
    Weight = weight, Zeta = zeta, N = n, L = l;
    Peak = (n - 1) / zeta;
    Norm = SlaterNormalisation(n, zeta);
    double factorial = 1;
    for (int k = 2; k <= n + 1; ++k) factorial *= k;
    Integral = std::fabs(weight) * Norm * factorial / std::pow(zeta, n + 2) * std::sqrt(4 * M_PI);
  }
  double Beyond(double rho) const {
    const double r = std::max(rho, Peak);
    return std::fabs(Weight) * Norm * std::pow(r, N - 1) * std::exp(-Zeta * r) * std::sqrt((2 * L + 1) / (4 * M_PI));
  }
};
using OrbitalBound = std::array<TermBound, 2>;

// |S_ab| is at most the integral of |chi_a| times the largest |chi_b| on a's
// side of the plane halfway between the atoms (at least R/2 from b), plus the same the other way round.
bool NegligiblePair(const OrbitalBound& a, const OrbitalBound& b, double distance) {
  double bound = 0;
  for (const TermBound& ta : a) {
    for (const TermBound& tb : b) {
      if (ta.Weight == 0 || tb.Weight == 0) continue;
      bound += ta.Integral * tb.Beyond(distance / 2) + tb.Integral * ta.Beyond(distance / 2);
    }
  }
  return bound < NegligibleOverlap;
}

// A distance in bohr beyond which NegligiblePair holds for every pair of the
// basis: each of its at most eight terms is then below a sixteenth of the
// threshold (twice the margin any rounding of the sum needs). Infinite when no
// such distance is found below 1e8 bohr.
double NegligibleBeyond(const std::vector<OrbitalBound>& bounds) {
  double integral = 0;
  for (const OrbitalBound& orbital : bounds) {
    for (const TermBound& term : orbital) {
      if (term.Weight != 0) integral = std::max(integral, term.Integral);
    }
  }
  const double infinite = std::numeric_limits<double>::infinity();
  if (!Finite(integral)) return infinite;
  if (integral == 0) return 0;
  const double small = NegligibleOverlap / 16 / integral;
  double rho = 0;
  for (const OrbitalBound& orbital : bounds) {
    for (const TermBound& term : orbital) {
      if (term.Weight == 0) continue;
      // Beyond falls only past the peak, so the first radius found stands for every larger one.
      double low = term.Peak;
      if (!(term.Beyond(low) >= small)) {
        rho = std::max(rho, low);
        continue;
      }
      double high = std::max(2 * low, 1.0);
      while (term.Beyond(high) >= small) {
        high *= 2;
        if (high > 1e8) return infinite;
      }
      for (int step = 0; step < 60; ++step) {
        const double middle = (low + high) / 2;
        (term.Beyond(middle) >= small ? low : high) = middle;
      }
      rho = std::max(rho, high);
    }
  }
  return 2 * rho * (1 + 1e-9);
}

// For every atom, the other atoms at most reach bohr away (coincident ones
// included), in ascending order, found through cells at least reach wide so
// that only neighbouring cells need looking at.
std::vector<std::vector<std::size_t>> NearAtoms(const MopacRun& run, double reach) {
  const std::size_t atoms = run.Atoms.size();
  std::vector<std::vector<std::size_t>> near(atoms);
  if (atoms == 0) return near;
  const double bohr = run.AngstromPerBohr;
  double low[3], high[3];
  for (int axis = 0; axis < 3; ++axis) low[axis] = high[axis] = 0;
  for (std::size_t a = 0; a < atoms; ++a) {
    const double p[3] = {run.Atoms[a].X, run.Atoms[a].Y, run.Atoms[a].Z};
    for (int axis = 0; axis < 3; ++axis) {
      low[axis] = a == 0 ? p[axis] : std::min(low[axis], p[axis]);
      high[axis] = a == 0 ? p[axis] : std::max(high[axis], p[axis]);
    }
  }
  // Cells in angstrom; wider cells are always safe, so they grow until there
  // are not many more cells than atoms.
  double cell = reach * bohr;
  if (!(cell >= 1e-3)) cell = 1e-3;
  long long count[3];
  const auto cellsAlong = [&](int axis) { return Finite(cell) ? std::floor((high[axis] - low[axis]) / cell) + 1 : 1.0; };
  while (cellsAlong(0) * cellsAlong(1) * cellsAlong(2) > 4.0 * static_cast<double>(atoms) + 8) cell *= 2;
  for (int axis = 0; axis < 3; ++axis) count[axis] = static_cast<long long>(cellsAlong(axis));
  const auto index = [&](std::size_t a, int axis) {
    const double p[3] = {run.Atoms[a].X, run.Atoms[a].Y, run.Atoms[a].Z};
    const double k = Finite(cell) ? std::floor((p[axis] - low[axis]) / cell) : 0;
    return static_cast<long long>(std::min(std::max(k, 0.0), static_cast<double>(count[axis] - 1)));
  };
  const auto flat = [&](long long x, long long y, long long z) {
    return static_cast<std::size_t>((z * count[1] + y) * count[0] + x);
  };
  const std::size_t cells = static_cast<std::size_t>(count[0] * count[1] * count[2]);
  std::vector<std::size_t> start(cells + 1, 0), members(atoms);
  std::vector<std::size_t> home(atoms);
  for (std::size_t a = 0; a < atoms; ++a) {
    home[a] = flat(index(a, 0), index(a, 1), index(a, 2));
    ++start[home[a] + 1];
  }
  for (std::size_t c = 0; c < cells; ++c) start[c + 1] += start[c];
  std::vector<std::size_t> next(start.begin(), start.end() - 1);
  for (std::size_t a = 0; a < atoms; ++a) members[next[home[a]]++] = a;
  const double reachSquared = reach * reach;
  for (std::size_t a = 0; a < atoms; ++a) {
    const RunAtom& atomA = run.Atoms[a];
    const long long at[3] = {index(a, 0), index(a, 1), index(a, 2)};
    for (long long z = std::max(at[2] - 1, 0LL); z <= std::min(at[2] + 1, count[2] - 1); ++z) {
      for (long long y = std::max(at[1] - 1, 0LL); y <= std::min(at[1] + 1, count[1] - 1); ++y) {
        for (long long x = std::max(at[0] - 1, 0LL); x <= std::min(at[0] + 1, count[0] - 1); ++x) {
          const std::size_t c = flat(x, y, z);
          for (std::size_t m = start[c]; m < start[c + 1]; ++m) {
            const std::size_t b = members[m];
            if (b == a) continue;
            const RunAtom& atomB = run.Atoms[b];
            const double dx = (atomA.X - atomB.X) / bohr, dy = (atomA.Y - atomB.Y) / bohr,
                         dz = (atomA.Z - atomB.Z) / bohr;
            if (dx * dx + dy * dy + dz * dz <= reachSquared) near[a].push_back(b);
          }
        }
      }
    }
    std::sort(near[a].begin(), near[a].end());
  }
  return near;
}

// The entries of S below the diagonal that are computed, row by row and in each
// row by ascending column, each computed as the dense matrix always had it.
bool LowerOverlaps(const MopacRun& run, std::vector<Eigen::Triplet<double>>& lower, std::string* why) {
  lower.clear();
  if (!CheckBasis(run, why)) return false;
  const std::size_t count = run.Orbitals.size();
  const double bohr = run.AngstromPerBohr;
  std::vector<OrbitalBound> bounds(count);
  for (std::size_t i = 0; i < count; ++i) {
    const AtomicOrbital& a = run.Orbitals[i];
    if (a.Weight != 0) bounds[i][0].Set(a.N, AngularMomentum(a.Kind), a.Weight, a.Zeta);
    if (a.Weight2 != 0) bounds[i][1].Set(a.N, AngularMomentum(a.Kind), a.Weight2, a.Zeta2);
  }
  const std::vector<std::vector<std::size_t>> near = NearAtoms(run, NegligibleBeyond(bounds));
  std::vector<std::vector<std::size_t>> orbitalsOf(run.Atoms.size());
  for (std::size_t i = 0; i < count; ++i) orbitalsOf[run.Orbitals[i].Atom].push_back(i);
  std::vector<std::size_t> partners;
  for (std::size_t i = 0; i < count; ++i) {
    const AtomicOrbital& a = run.Orbitals[i];
    const RunAtom& atomA = run.Atoms[a.Atom];
    // Functions on one atom are orthonormal, as MOPAC takes them; pairs of
    // atoms farther apart than the reach are negligible by the bound.
    partners.clear();
    for (const std::size_t atom : near[a.Atom]) {
      for (const std::size_t j : orbitalsOf[atom]) {
        if (j < i) partners.push_back(j);
      }
    }
    std::sort(partners.begin(), partners.end());
    for (const std::size_t j : partners) {
      const AtomicOrbital& b = run.Orbitals[j];
      const RunAtom& atomB = run.Atoms[b.Atom];
      const double dx = (atomA.X - atomB.X) / bohr, dy = (atomA.Y - atomB.Y) / bohr, dz = (atomA.Z - atomB.Z) / bohr;
      if (NegligiblePair(bounds[i], bounds[j], std::sqrt(dx * dx + dy * dy + dz * dz))) continue;
      double sum = 0;
      for (int ta = 0; ta < 2; ++ta) {
        const double weightA = ta == 0 ? a.Weight : a.Weight2;
        if (weightA == 0) continue;
        const SlaterFunction fa{a.N,           ta == 0 ? a.Zeta : a.Zeta2, a.Kind, atomA.X / bohr, atomA.Y / bohr,
                                atomA.Z / bohr};
        for (int tb = 0; tb < 2; ++tb) {
          const double weightB = tb == 0 ? b.Weight : b.Weight2;
          if (weightB == 0) continue;
          const SlaterFunction fb{b.N,           tb == 0 ? b.Zeta : b.Zeta2, b.Kind, atomB.X / bohr, atomB.Y / bohr,
                                  atomB.Z / bohr};
          sum += weightA * weightB * SlaterOverlap(fa, fb);
        }
      }
      if (!Finite(sum)) {
        if (why) *why = "the overlap of " + OrbitalName(run, i) + " and " + OrbitalName(run, j) + " is not a number";
        lower.clear();
        return false;
      }
      lower.emplace_back(static_cast<int>(i), static_cast<int>(j), sum);
    }
  }
  return true;
}

}  // namespace

bool CheckBasis(const MopacRun& run, std::string* why) {
  const auto refuse = [why](const std::string& reason) {
    if (why) *why = reason;
    return false;
  };
  if (!(Finite(run.AngstromPerBohr) && run.AngstromPerBohr > 0.1 && run.AngstromPerBohr < 10)) {
    return refuse("the length of a bohr is not usable");
  }
  for (std::size_t a = 0; a < run.Atoms.size(); ++a) {
    const RunAtom& atom = run.Atoms[a];
    if (!Finite(atom.X) || !Finite(atom.Y) || !Finite(atom.Z) || std::fabs(atom.X) > 1e6 || std::fabs(atom.Y) > 1e6 ||
        std::fabs(atom.Z) > 1e6) {
      return refuse("atom " + std::to_string(a + 1) + " has no usable coordinates");
    }
  }
  for (std::size_t i = 0; i < run.Orbitals.size(); ++i) {
    const AtomicOrbital& orbital = run.Orbitals[i];
    const int l = AngularMomentum(orbital.Kind);
    if (orbital.Atom >= run.Atoms.size()) return refuse(OrbitalName(run, i) + " belongs to no atom");
    if (orbital.N < 1 || orbital.N > 7) {
      return refuse(OrbitalName(run, i) + " has principal quantum number " + std::to_string(orbital.N) +
                    ", outside 1 to 7");
    }
    if (orbital.N < l + 1) {
      return refuse(OrbitalName(run, i) + " has principal quantum number " + std::to_string(orbital.N) +
                    ", too small for its angular momentum");
    }
    if (!UsableExponent(orbital.Zeta) || (orbital.Weight2 != 0 && !UsableExponent(orbital.Zeta2))) {
      return refuse(OrbitalName(run, i) + " has an exponent that is not a positive number up to " +
                    std::to_string(static_cast<int>(MaxSlaterExponent)) + " per bohr");
    }
    if (!(std::fabs(orbital.Weight) <= MaxSlaterWeight) || !(std::fabs(orbital.Weight2) <= MaxSlaterWeight) ||
        (orbital.Weight == 0 && orbital.Weight2 == 0)) {
      return refuse(OrbitalName(run, i) + " has no usable weight");
    }
  }
  return true;
}

bool ComputeOverlap(const MopacRun& run, Eigen::MatrixXd& s, std::string* why) {
  s.resize(0, 0);
  std::vector<Eigen::Triplet<double>> lower;
  if (!LowerOverlaps(run, lower, why)) return false;
  const auto count = static_cast<Eigen::Index>(run.Orbitals.size());
  s = Eigen::MatrixXd::Identity(count, count);
  for (const Eigen::Triplet<double>& entry : lower) s(entry.row(), entry.col()) = s(entry.col(), entry.row()) = entry.value();
  return true;
}

bool ComputeOverlap(const MopacRun& run, Eigen::SparseMatrix<double>& s, std::string* why) {
  s.resize(0, 0);
  std::vector<Eigen::Triplet<double>> entries;
  if (!LowerOverlaps(run, entries, why)) return false;
  const auto count = static_cast<Eigen::Index>(run.Orbitals.size());
  const std::size_t lower = entries.size();
  entries.reserve(2 * lower + static_cast<std::size_t>(count));
  for (std::size_t e = 0; e < lower; ++e) entries.emplace_back(entries[e].col(), entries[e].row(), entries[e].value());
  for (Eigen::Index i = 0; i < count; ++i) entries.emplace_back(i, i, 1.0);
  s.resize(count, count);
  s.setFromTriplets(entries.begin(), entries.end());
  return true;
}

bool ExactBasis::Build(const MopacRun& run, std::string* why) {
  S.resize(0, 0);
  Root.resize(0, 0);
  Sparse.resize(0, 0);
  Count = 0;
  Smallest = 0;
  if (run.Orbitals.empty()) {
    if (why) *why = "the run has no atomic orbitals";
    return false;
  }
  Eigen::SparseMatrix<double> sparse;
  if (!ComputeOverlap(run, sparse, why)) return false;
  if (run.Orbitals.size() > DenseBasisLimit) {
    Sparse = std::move(sparse);
    if (BuildSparse(why)) {
      Count = run.Orbitals.size();
      return true;
    }
    Sparse.resize(0, 0);
    Smallest = 0;
    return false;
  }
  Eigen::MatrixXd s = sparse.toDense();
  const Eigen::SelfAdjointEigenSolver<Eigen::MatrixXd> solver(s);
  if (solver.info() != Eigen::Success) {
    if (why) *why = "the overlap matrix of the basis could not be diagonalised";
    return false;
  }
  const Eigen::VectorXd& values = solver.eigenvalues();
  const double smallest = values.minCoeff();
  if (!Finite(smallest) || !Finite(values.maxCoeff())) {
    if (why) *why = "the overlap matrix of the basis has an eigenvalue that is not a number";
    return false;
  }
  if (smallest < SmallestOverlapEigenvalue) {
    if (why) {
      *why = "the overlap matrix of the basis is singular or nearly so (smallest eigenvalue " +
             std::to_string(smallest) + "): atoms may coincide";
    }
    return false;
  }
  const Eigen::VectorXd scale = values.array().rsqrt().matrix();
  Eigen::MatrixXd root = solver.eigenvectors() * scale.asDiagonal() * solver.eigenvectors().transpose();
  if (!root.allFinite()) {
    if (why) *why = "S^(-1/2) of the basis is not finite";
    return false;
  }
  S = std::move(s);
  Root = std::move(root);
  Sparse = std::move(sparse);
  Smallest = smallest;
  Count = run.Orbitals.size();
  return true;
}

// Every pivot d of S = L D L^T is at least S's smallest eigenvalue (it is
// the corner of a Schur complement), so a pivot below the limit proves S
// singular or nearly so; pivots above it prove S positive definite but not
// its smallest eigenvalue, which Lanczos then estimates.
bool ExactBasis::BuildSparse(std::string* why) {
  const auto refuse = [why](const std::string& reason) {
    if (why) *why = reason;
    return false;
  };
  const Eigen::SimplicialLDLT<SparseMatrix> factor(Sparse);
  const Eigen::VectorXd pivots = factor.info() == Eigen::Success ? factor.vectorD() : Eigen::VectorXd();
  if (pivots.size() != Sparse.rows() || !pivots.allFinite()) {
    return refuse("the overlap matrix of the basis could not be factorised: it is singular or not a number");
  }
  const double pivot = pivots.minCoeff();
  if (pivot <= 0) {
    return refuse("the overlap matrix of the basis is not positive definite (a pivot of its factorisation is " +
                  std::to_string(pivot) + "): it is singular, atoms may coincide");
  }
  if (pivot < SmallestOverlapEigenvalue) {
    return refuse("the overlap matrix of the basis is singular or nearly so (a pivot of its factorisation, " +
                  std::to_string(pivot) + ", bounds its smallest eigenvalue): atoms may coincide");
  }
  const double smallest = EstimateSmallestEigenvalue(Sparse);
  if (!Finite(smallest)) return refuse("the overlap matrix of the basis has an eigenvalue that is not a number");
  if (smallest < SmallestOverlapEigenvalue) {
    return refuse("the overlap matrix of the basis is singular or nearly so (smallest eigenvalue about " +
                  std::to_string(smallest) + "): atoms may coincide");
  }
  Smallest = smallest;
  return true;
}

std::vector<double> ExactBasis::RealCoefficients(const OrbitalSet& set, std::size_t column) const {
  const std::size_t count = Count;
  if (count == 0 || set.AtomicOrbitals != count || column >= set.Columns() ||
      set.Coefficients.size() < (column + 1) * count) {
    return {};
  }
  Eigen::VectorXd c(static_cast<Eigen::Index>(count));
  for (std::size_t i = 0; i < count; ++i) {
    const double v = set.Coefficients[column * count + i];
    if (!Finite(v)) return {};
    c(static_cast<Eigen::Index>(i)) = v;
  }
  // Huge printed coefficients overflow here, or give values the field would
  // leave out: either way the orbital cannot be drawn as the file has it.
  const auto usable = [](const std::vector<double>& real) {
    for (double v : real) {
      if (!(std::fabs(v) < MaxRealCoefficient)) return false;
    }
    return true;
  };
  if (!Dense()) {
    std::vector<double> real = KrylovInverseSquareRoot(Sparse, c);
    return usable(real) ? real : std::vector<double>();
  }
  const Eigen::VectorXd product = Root * c;
  std::vector<double> real(product.data(), product.data() + product.size());
  return usable(real) ? real : std::vector<double>();
}
