// The overlap matrix of a run's Slater basis and S^(-1/2), which turns
// MOPAC's coefficients over orthogonalised orbitals into coefficients over the
// real functions.
#include <cmath>

#include "basis/exact_orbital.h"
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
  if (!CheckBasis(run, why)) return false;
  const std::size_t count = run.Orbitals.size();
  s = Eigen::MatrixXd::Identity(static_cast<Eigen::Index>(count), static_cast<Eigen::Index>(count));
  const double bohr = run.AngstromPerBohr;
  for (std::size_t i = 0; i < count; ++i) {
    const AtomicOrbital& a = run.Orbitals[i];
    const RunAtom& atomA = run.Atoms[a.Atom];
    for (std::size_t j = 0; j < i; ++j) {
      const AtomicOrbital& b = run.Orbitals[j];
      // MOPAC takes the functions of one atom as orthonormal.
      if (a.Atom == b.Atom) {
        s(i, j) = s(j, i) = 0;
        continue;
      }
      const RunAtom& atomB = run.Atoms[b.Atom];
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
        s.resize(0, 0);
        return false;
      }
      s(i, j) = s(j, i) = sum;
    }
  }
  return true;
}

bool ExactBasis::Build(const MopacRun& run, std::string* why) {
  S.resize(0, 0);
  Root.resize(0, 0);
  Smallest = 0;
  if (run.Orbitals.empty()) {
    if (why) *why = "the run has no atomic orbitals";
    return false;
  }
  Eigen::MatrixXd s;
  if (!ComputeOverlap(run, s, why)) return false;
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
  Smallest = smallest;
  return true;
}

std::vector<double> ExactBasis::RealCoefficients(const OrbitalSet& set, std::size_t column) const {
  const auto count = static_cast<std::size_t>(Root.rows());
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
  const Eigen::VectorXd real = Root * c;
  // Huge printed coefficients overflow here, or give values the field would
  // leave out: either way the orbital cannot be drawn as the file has it.
  if (!(real.cwiseAbs().maxCoeff() < MaxRealCoefficient)) return {};
  return std::vector<double>(real.data(), real.data() + real.size());
}
