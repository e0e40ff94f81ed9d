// Slater functions and their two-centre overlaps. In the frame whose z axis
// runs from the first centre to the second, r^(n-1) Y of either function is a
// polynomial in the ellipsoidal coordinates xi and eta, so the overlap is
// sum p(xi, eta) exp(-alpha xi - beta eta): eta is integrated exactly from
// the series of its moments, xi by a Gauss-Laguerre rule exact for the degree
// the pair can reach. Real harmonics of other directions are mixed from the
// turned frame's.
#include "basis/slater.h"

#include <array>
#include <cmath>

namespace {

constexpr double Pi = 3.14159265358979323846;
// More nodes than any pair needs: n1 + n2 <= 14 gives xi-degree <= 16.
constexpr int LaguerreNodes = 12;
// Room for eta-polynomials: degree at most n1 + n2 + 2.
constexpr int MaxDegree = 24;

struct LaguerreRule {
  double Node[LaguerreNodes];
  double Weight[LaguerreNodes];
};

// The Gauss-Laguerre rule for weight exp(-t) on [0, inf): roots of L_n by
// Newton's method from the usual estimates, weights t / ((n+1) L_{n+1}(t))^2.
LaguerreRule MakeLaguerreRule() {
  LaguerreRule rule{};
  const int n = LaguerreNodes;
  double z = 0;
  for (int i = 0; i < n; ++i) {
    if (i == 0) {
      z = 3.0 / (1.0 + 2.4 * n);
    } else if (i == 1) {
      z += 15.0 / (1.0 + 2.5 * n);
    } else {
      const double ai = i - 1;
      z += ((1.0 + 2.55 * ai) / (1.9 * ai)) * (z - rule.Node[i - 2]);
    }
    for (int iteration = 0; iteration < 100; ++iteration) {
      double p1 = 1, p2 = 0;
      for (int j = 1; j <= n; ++j) {
        const double p3 = p2;
        p2 = p1;
        p1 = ((2 * j - 1 - z) * p2 - (j - 1) * p3) / j;
      }
      const double derivative = (n * p1 - n * p2) / z;
      const double step = p1 / derivative;
      z -= step;
      if (std::fabs(step) <= 1e-15 * std::fabs(z)) break;
    }
    // L_{n+1}(z) at the root of L_n follows from the recurrence.
    double p1 = 1, p2 = 0;
    for (int j = 1; j <= n + 1; ++j) {
      const double p3 = p2;
      p2 = p1;
      p1 = ((2 * j - 1 - z) * p2 - (j - 1) * p3) / j;
    }
    rule.Node[i] = z;
    rule.Weight[i] = z / ((n + 1.0) * (n + 1.0) * p1 * p1);
  }
  return rule;
}

const LaguerreRule& Laguerre() {
  static const LaguerreRule rule = MakeLaguerreRule();
  return rule;
}

double Factorial(int n) {
  double f = 1;
  for (int i = 2; i <= n; ++i) f *= i;
  return f;
}

// Polynomials in eta, coefficient k of eta^k.
struct Polynomial {
  std::array<double, MaxDegree + 1> C{};
  int Degree = 0;
};

Polynomial Constant(double c) {
  Polynomial p;
  p.C[0] = c;
  return p;
}

Polynomial Linear(double c0, double c1) {
  Polynomial p;
  p.C[0] = c0, p.C[1] = c1, p.Degree = 1;
  return p;
}

Polynomial Times(const Polynomial& a, const Polynomial& b) {
  Polynomial p;
  p.Degree = a.Degree + b.Degree;
  for (int i = 0; i <= a.Degree; ++i) {
    for (int j = 0; j <= b.Degree; ++j) p.C[i + j] += a.C[i] * b.C[j];
  }
  return p;
}

Polynomial Combine(double ca, const Polynomial& a, double cb, const Polynomial& b) {
  Polynomial p;
  p.Degree = a.Degree > b.Degree ? a.Degree : b.Degree;
  for (int i = 0; i <= p.Degree; ++i) p.C[i] = ca * a.C[i] + cb * b.C[i];
  return p;
}

Polynomial Power(const Polynomial& a, int k) {
  Polynomial p = Constant(1);
  for (int i = 0; i < k; ++i) p = Times(p, a);
  return p;
}

// The angular factor Q of r^l Y_lm = K Q(z, r^2) rho^m trig(m phi).
Polynomial AngularFactor(int l, int m, const Polynomial& z, const Polynomial& r) {
  if (l == 1 && m == 0) return z;
  if (l == 2 && m == 0) return Combine(3, Times(z, z), -1, Times(r, r));
  if (l == 2 && m == 1) return z;
  return Constant(1);
}

double HarmonicConstant(int l, int m) {
  if (l == 0) return std::sqrt(1 / (4 * Pi));
  if (l == 1) return std::sqrt(3 / (4 * Pi));
  if (m == 0) return std::sqrt(5 / (16 * Pi));
  if (m == 1) return std::sqrt(15 / (4 * Pi));
  return std::sqrt(15 / (16 * Pi));
}

// b_k = exp(-|beta|) * integral of eta^k exp(-beta eta) over [-1, 1], k <= degree.
void EtaMoments(double beta, int degree, double* b) {
  const double a = std::fabs(beta);
  if (a <= 40) {
    // For the exponent -|beta| every term of sum_i |beta|^i / i! * 2 / (i + k + 1)
    // over i + k even is positive, so the series loses nothing to cancellation.
    for (int k = 0; k <= degree; ++k) {
      double sum = 0, term = 1;  // a^i / i!
      for (int i = 0; i < 400; ++i) {
        if (i > 0) term *= a / i;
        if ((i + k) % 2 == 0) {
          const double add = term * 2 / (i + k + 1);
          sum += add;
          if (i > a && add <= 1e-18 * sum) break;
        }
      }
      b[k] = sum * std::exp(-a);
    }
  } else {
    // Far past the degrees here the upward recurrence only damps errors. It
    // gives the moments for +|beta|; mirrored below to those for -|beta|.
    const double tail = std::exp(-2 * a);
    b[0] = (1 - tail) / a;
    for (int k = 1; k <= degree; ++k) b[k] = ((k % 2 ? -1.0 : 1.0) - tail + k * b[k - 1]) / a;
    for (int k = 1; k <= degree; k += 2) b[k] = -b[k];
  }
  // Both sums above are the moments for -|beta|; mirroring eta turns the sign
  // of beta and of the odd moments.
  if (beta > 0) {
    for (int k = 1; k <= degree; k += 2) b[k] = -b[k];
  }
}

// The overlap of two functions of the turned frame with the same m (and the
// same trigonometric factor), the first at the origin, the second at
// distance bohr along +z.
double LocalOverlap(int n1, int l1, double zeta1, int n2, int l2, double zeta2, int m, double distance) {
  const double half = distance / 2;
  const double alpha = half * (zeta1 + zeta2), beta = half * (zeta1 - zeta2);
  const double decay = distance * (zeta1 < zeta2 ? zeta1 : zeta2);  // alpha - |beta|
  if (decay > 700) return 0;
  const int degree = n1 + n2 + 2;
  double moments[MaxDegree + 1];
  EtaMoments(beta, degree, moments);
  const LaguerreRule& rule = Laguerre();
  double sum = 0;
  for (int i = 0; i < LaguerreNodes; ++i) {
    const double xi = 1 + rule.Node[i] / alpha;
    const Polynomial ra = Linear(xi, 1), za = Linear(1, xi), rb = Linear(xi, -1), zb = Linear(-1, xi);
    Polynomial p = Times(Power(ra, n1 - 1 - l1), AngularFactor(l1, m, za, ra));
    p = Times(p, Times(Power(rb, n2 - 1 - l2), AngularFactor(l2, m, zb, rb)));
    Polynomial rho2;
    rho2.Degree = 2, rho2.C[0] = xi * xi - 1, rho2.C[2] = -(xi * xi - 1);
    p = Times(p, Power(rho2, m));
    Polynomial jacobian;
    jacobian.Degree = 2, jacobian.C[0] = xi * xi, jacobian.C[2] = -1;
    p = Times(p, jacobian);
    double inner = 0;
    for (int k = 0; k <= p.Degree; ++k) inner += p.C[k] * moments[k];
    sum += rule.Weight[i] * inner;
  }
  const double phi = m == 0 ? 2 * Pi : Pi;
  return SlaterNormalisation(n1, zeta1) * SlaterNormalisation(n2, zeta2) * HarmonicConstant(l1, m) *
         HarmonicConstant(l2, m) * phi * std::pow(half, n1 + n2) / (zeta1 + zeta2) * std::exp(-decay) * sum;
}

struct Vector3 {
  double X, Y, Z;
};

double Dot(const Vector3& a, const Vector3& b) { return a.X * b.X + a.Y * b.Y + a.Z * b.Z; }

// Quadratic forms r^T M r of the d kinds (X2, XZ, Z2, YZ, XY) and their squared Frobenius norms.
constexpr double DForm[5][3][3] = {{{1, 0, 0}, {0, -1, 0}, {0, 0, 0}},
                                   {{0, 0, 0.5}, {0, 0, 0}, {0.5, 0, 0}},
                                   {{-1, 0, 0}, {0, -1, 0}, {0, 0, 2}},
                                   {{0, 0, 0}, {0, 0, 0.5}, {0, 0.5, 0}},
                                   {{0, 0.5, 0}, {0.5, 0, 0}, {0, 0, 0}}};
constexpr double DFormNorm[5] = {2, 0.5, 6, 0.5, 0.5};

// K of each d kind: the normalised function is K r^T M r / r^2.
double DConstant(int kind) {
  return kind == 0 ? std::sqrt(15 / (16 * Pi)) : kind == 2 ? std::sqrt(5 / (16 * Pi)) : std::sqrt(15 / (4 * Pi));
}

// Channels of the turned frame: 0 m = 0, 1 m = 1 cos, 2 m = 1 sin, 3 m = 2 cos, 4 m = 2 sin.
constexpr int PChannel[3] = {1, 2, 0};
constexpr int DChannel[5] = {3, 1, 0, 2, 4};
constexpr int ChannelM[5] = {0, 1, 1, 2, 2};

// The function's coefficients on the turned frame's functions of the same l, by channel.
void TurnedCoefficients(OrbitalKind kind, const Vector3 (&axes)[3], double (&c)[5]) {
  for (double& v : c) v = 0;
  const int l = AngularMomentum(kind);
  if (l == 0) {
    c[0] = 1;
    return;
  }
  if (l == 1) {
    const int i = static_cast<int>(kind) - static_cast<int>(OrbitalKind::Px);
    for (int a = 0; a < 3; ++a) {
      const double e[3] = {axes[a].X, axes[a].Y, axes[a].Z};
      c[PChannel[a]] = e[i];
    }
    return;
  }
  const int g = static_cast<int>(kind) - static_cast<int>(OrbitalKind::X2);
  double turned[3][3];
  for (int a = 0; a < 3; ++a) {
    const double ea[3] = {axes[a].X, axes[a].Y, axes[a].Z};
    for (int b = 0; b < 3; ++b) {
      const double eb[3] = {axes[b].X, axes[b].Y, axes[b].Z};
      double v = 0;
      for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) v += ea[i] * DForm[g][i][j] * eb[j];
      }
      turned[a][b] = v;
    }
  }
  for (int k = 0; k < 5; ++k) {
    double projection = 0;
    for (int a = 0; a < 3; ++a) {
      for (int b = 0; b < 3; ++b) projection += turned[a][b] * DForm[k][a][b];
    }
    c[DChannel[k]] = projection / DFormNorm[k] * DConstant(g) / DConstant(k);
  }
}

}  // namespace

double SlaterNormalisation(int n, double zeta) { return std::pow(2 * zeta, n + 0.5) / std::sqrt(Factorial(2 * n)); }

double RealHarmonic(OrbitalKind kind, double dx, double dy, double dz) {
  const double r2 = dx * dx + dy * dy + dz * dz, r = std::sqrt(r2);
  switch (kind) {
    case OrbitalKind::S:
      return HarmonicConstant(0, 0);
    case OrbitalKind::Px:
      return HarmonicConstant(1, 0) * dx / r;
    case OrbitalKind::Py:
      return HarmonicConstant(1, 0) * dy / r;
    case OrbitalKind::Pz:
      return HarmonicConstant(1, 0) * dz / r;
    case OrbitalKind::X2:
      return HarmonicConstant(2, 2) * (dx * dx - dy * dy) / r2;
    case OrbitalKind::Xz:
      return HarmonicConstant(2, 1) * dx * dz / r2;
    case OrbitalKind::Z2:
      return HarmonicConstant(2, 0) * (3 * dz * dz - r2) / r2;
    case OrbitalKind::Yz:
      return HarmonicConstant(2, 1) * dy * dz / r2;
    case OrbitalKind::Xy:
      return HarmonicConstant(2, 1) * dx * dy / r2;
  }
  return 0;
}

double SlaterValue(const SlaterFunction& function, double x, double y, double z) {
  const double dx = x - function.X, dy = y - function.Y, dz = z - function.Z;
  const double r = std::sqrt(dx * dx + dy * dy + dz * dz);
  const double radial = SlaterNormalisation(function.N, function.Zeta) * std::exp(-function.Zeta * r);
  if (function.Kind == OrbitalKind::S) return radial * std::pow(r, function.N - 1) * HarmonicConstant(0, 0);
  if (r == 0) return 0;
  return radial * std::pow(r, function.N - 1) * RealHarmonic(function.Kind, dx, dy, dz);
}

double SlaterOverlap(const SlaterFunction& a, const SlaterFunction& b) {
  const Vector3 axis{b.X - a.X, b.Y - a.Y, b.Z - a.Z};
  const double distance = std::sqrt(Dot(axis, axis));
  const int la = AngularMomentum(a.Kind), lb = AngularMomentum(b.Kind);
  if (distance < 1e-9) {
    if (a.Kind != b.Kind) return 0;
    const int n = a.N + b.N;
    return SlaterNormalisation(a.N, a.Zeta) * SlaterNormalisation(b.N, b.Zeta) * Factorial(n) /
           std::pow(a.Zeta + b.Zeta, n + 1);
  }
  const Vector3 ez{axis.X / distance, axis.Y / distance, axis.Z / distance};
  // Any axis across the line will do; the one least parallel to it keeps the frame well conditioned.
  Vector3 reference{1, 0, 0};
  if (std::fabs(ez.Y) < std::fabs(ez.X) && std::fabs(ez.Y) <= std::fabs(ez.Z)) {
    reference = {0, 1, 0};
  } else if (std::fabs(ez.Z) < std::fabs(ez.X)) {
    reference = {0, 0, 1};
  }
  const double along = Dot(reference, ez);
  Vector3 ex{reference.X - along * ez.X, reference.Y - along * ez.Y, reference.Z - along * ez.Z};
  const double length = std::sqrt(Dot(ex, ex));
  ex = {ex.X / length, ex.Y / length, ex.Z / length};
  const Vector3 ey{ez.Y * ex.Z - ez.Z * ex.Y, ez.Z * ex.X - ez.X * ex.Z, ez.X * ex.Y - ez.Y * ex.X};
  const Vector3 axes[3] = {ex, ey, ez};
  double ca[5], cb[5];
  TurnedCoefficients(a.Kind, axes, ca);
  TurnedCoefficients(b.Kind, axes, cb);
  double local[3] = {0, 0, 0};
  const int highest = la < lb ? la : lb;
  for (int m = 0; m <= highest; ++m) local[m] = LocalOverlap(a.N, la, a.Zeta, b.N, lb, b.Zeta, m, distance);
  double overlap = 0;
  for (int channel = 0; channel < 5; ++channel) {
    if (ChannelM[channel] > highest) continue;
    overlap += ca[channel] * cb[channel] * local[ChannelM[channel]];
  }
  return overlap;
}
