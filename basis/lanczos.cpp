// Lanczos on the sparse overlap matrix: the smallest eigenvalue and S^(-1/2) c
// of bases too large for a dense eigendecomposition.
#include "basis/lanczos.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>

#include "basis/exact_orbital.h"

namespace {

// Lanczos on S with every vector kept and each new one orthogonalised twice
// against all before it, in a fixed order, so that the tridiagonal T stays
// true to S until the Krylov space is exhausted. Everything runs on the
// calling thread in one order: the same bits on every run.
class Lanczos {
 public:
  // The space grows to at most limit vectors, its storage as needed.
  Lanczos(const SparseMatrix& s, const Eigen::VectorXd& start, Eigen::Index limit)
      : S(s), Q(s.rows(), std::min<Eigen::Index>(64, limit)), Limit(std::min(limit, s.rows())) {
    Q.col(0) = start / start.norm();
  }
  // Adds a vector to the space; false once the space is exhausted or at the limit.
  bool Step() {
    const Eigen::Index k = Size();
    Eigen::VectorXd w = S * Q.col(k - 1);
    const double alpha = Q.col(k - 1).dot(w);
    w -= alpha * Q.col(k - 1);
    if (k > 1) w -= Beta.back() * Q.col(k - 2);
    for (int pass = 0; pass < 2; ++pass) {
      const Eigen::VectorXd h = Q.leftCols(k).transpose() * w;
      w -= Q.leftCols(k) * h;
    }
    Alpha.push_back(alpha);
    Scale = std::max(Scale, std::fabs(alpha));
    const double beta = w.norm();
    if (!std::isfinite(beta) || beta <= 1e-12 * Scale || k == Limit) {
      Exhausted = (std::isfinite(beta) && beta <= 1e-12 * Scale) || k == S.rows();
      return false;
    }
    Beta.push_back(beta);
    if (k == Q.cols()) Q.conservativeResize(Eigen::NoChange, std::min(2 * k, Limit));
    Q.col(k) = w / beta;
    return true;
  }
  // The vectors of the space whose T has been formed.
  Eigen::Index Size() const { return static_cast<Eigen::Index>(Alpha.size()) + (Stopped() ? 0 : 1); }
  Eigen::Index Formed() const { return static_cast<Eigen::Index>(Alpha.size()); }
  bool Stopped() const { return Alpha.size() > Beta.size(); }
  // Whether the space holds an invariant subspace of S, where T gives f(S) start exactly.
  bool Exact() const { return Exhausted; }
  // T's eigenvalues, and its eigenvectors unless only values are asked for;
  // false when they cannot be computed.
  bool Solve(Eigen::SelfAdjointEigenSolver<Eigen::MatrixXd>& solver, bool vectors = true) const {
    const Eigen::Index k = Formed();
    const Eigen::VectorXd diagonal = Eigen::Map<const Eigen::VectorXd>(Alpha.data(), k);
    const Eigen::VectorXd off = Eigen::Map<const Eigen::VectorXd>(Beta.data(), k - 1);
    solver.computeFromTridiagonal(diagonal, off, vectors ? Eigen::ComputeEigenvectors : Eigen::EigenvaluesOnly);
    return solver.info() == Eigen::Success && solver.eigenvalues().allFinite();
  }
  // |beta_k u_k| for the eigenvector u of T's smallest eigenvalue theta: the
  // residual of that Ritz pair. T - theta = L D L^T has positive pivots but
  // the last (theta lies below the eigenvalues of every leading block), and
  // L^T x = e_k solves it with D e_k nearly 0, so u = x / |x| in O(k).
  double SmallestResidual(double theta) const {
    const Eigen::Index k = Formed();
    std::vector<double> multiplier(static_cast<std::size_t>(k > 1 ? k - 1 : 0));
    double pivot = Alpha[0] - theta;
    for (Eigen::Index i = 0; i + 1 < k; ++i) {
      const auto at = static_cast<std::size_t>(i);
      multiplier[at] = Beta[at] / pivot;
      pivot = Alpha[at + 1] - theta - Beta[at] * multiplier[at];
    }
    double x = 1, squares = 1;
    for (Eigen::Index i = k - 2; i >= 0; --i) {
      x = -multiplier[static_cast<std::size_t>(i)] * x;
      squares += x * x;
    }
    return LastBeta() / std::sqrt(squares);
  }
  // The off-diagonal element after the last formed row (0 once stopped).
  double LastBeta() const { return Stopped() ? 0 : Beta.back(); }
  const Eigen::MatrixXd& Vectors() const { return Q; }

 private:
  const SparseMatrix& S;
  Eigen::MatrixXd Q;
  Eigen::Index Limit;
  std::vector<double> Alpha, Beta;
  double Scale = 0;
  bool Exhausted = false;
};

// T is formed every this many steps to check for convergence.
constexpr Eigen::Index LanczosCheck = 8;
// At most this many vectors are kept (n of them for a smaller basis): a
// column that needs more, which only an S near the singular limit asks for,
// is refused rather than left half converged.
constexpr Eigen::Index LanczosLimit = 2000;

}  // namespace

// The smallest eigenvalue of S, estimated by Lanczos from a fixed start
// vector: the smallest Ritz value once its residual is below 1e-3 of it (its
// error is then about the square of that, over the gap to the next), once it
// is below SmallestOverlapEigenvalue (no eigenvalue of T lies below S's), or
// when the space is exhausted. NaN when T cannot be solved.
double EstimateSmallestEigenvalue(const SparseMatrix& s) {
  const Eigen::Index n = s.rows();
  // A fixed sequence of the standard's generator, turned into numbers by hand
  // (the distributions differ between libraries).
  std::mt19937_64 random(20261212);
  Eigen::VectorXd start(n);
  for (Eigen::Index i = 0; i < n; ++i) start(i) = static_cast<double>(random() >> 11) * 0x1p-53 - 0.5;
  Lanczos lanczos(s, start, std::min(n, LanczosLimit));
  Eigen::SelfAdjointEigenSolver<Eigen::MatrixXd> solver;
  for (;;) {
    const bool more = lanczos.Step();
    if (more && lanczos.Formed() % LanczosCheck != 0) continue;
    if (!lanczos.Solve(solver, false)) return std::numeric_limits<double>::quiet_NaN();
    const double smallest = solver.eigenvalues()(0);
    const double residual = lanczos.SmallestResidual(smallest);
    if (!more || smallest < SmallestOverlapEigenvalue || residual <= 1e-3 * smallest) return smallest;
  }
}

// S^(-1/2) c by Lanczos from c: |c| Q T^(-1/2) e1, formed every LanczosCheck
// steps until it changes by less than 1e-13 of its length. Empty when T has
// an eigenvalue that is not positive or the limit is reached first.
std::vector<double> KrylovInverseSquareRoot(const SparseMatrix& s, const Eigen::VectorXd& c) {
  const Eigen::Index n = s.rows();
  const double length = c.norm();
  if (!std::isfinite(length)) return {};
  if (length == 0) return std::vector<double>(static_cast<std::size_t>(n), 0.0);
  Lanczos lanczos(s, c, std::min(n, LanczosLimit));
  Eigen::SelfAdjointEigenSolver<Eigen::MatrixXd> solver;
  Eigen::VectorXd previous;
  for (;;) {
    const bool more = lanczos.Step();
    if (more && lanczos.Formed() % LanczosCheck != 0) continue;
    if (!lanczos.Solve(solver) || solver.eigenvalues()(0) <= 0) return {};
    const Eigen::Index k = lanczos.Formed();
    const Eigen::VectorXd& values = solver.eigenvalues();
    const Eigen::MatrixXd& vectors = solver.eigenvectors();
    // T^(-1/2) e1 = U diag(theta^(-1/2)) U^T e1.
    const Eigen::VectorXd weights = (values.array().rsqrt() * vectors.row(0).transpose().array()).matrix();
    const Eigen::VectorXd small = vectors * weights;
    Eigen::VectorXd result = length * (lanczos.Vectors().leftCols(k) * small);
    if (!result.allFinite()) return {};
    const bool converged = previous.size() == n && (result - previous).norm() <= 1e-13 * result.norm();
    if (converged || lanczos.Exact()) return std::vector<double>(result.data(), result.data() + n);
    if (!more) return {};
    previous = std::move(result);
  }
}

