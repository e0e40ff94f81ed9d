// Normalised real Slater-type functions of MOPAC's basis, N r^(n-1) exp(-zeta r) Y,
// with r in bohr, and the overlap integral of two of them on any two centres.
#pragma once

#include "mopac/mopac_run.h"

// One Slater function of principal quantum number N (1..7), exponent Zeta per
// bohr and the real harmonic of Kind, centred at (X, Y, Z) bohr.
struct SlaterFunction {
  int N = 1;
  double Zeta = 1;
  OrbitalKind Kind = OrbitalKind::S;
  double X = 0, Y = 0, Z = 0;
};

// (2 zeta)^(n + 1/2) / sqrt((2n)!).
double SlaterNormalisation(int n, double zeta);

// The unit-normalised real harmonic of kind in the direction (dx, dy, dz);
// any length, but not zero.
double RealHarmonic(OrbitalKind kind, double dx, double dy, double dz);

// The function's value at (x, y, z) bohr, in bohr^-3/2. At the centre itself
// only an s function of n = 1 is not 0.
double SlaterValue(const SlaterFunction& function, double x, double y, double z);

// The overlap integral of two functions, analytic: the pair is turned onto
// the line between the centres and integrated in ellipsoidal coordinates,
// exactly in eta and with a Gauss-Laguerre rule in xi that is exact for the
// polynomial the pair leaves there. Coincident centres use the one-centre
// radial integral. Needs N >= l + 1 and Zeta > 0 on both.
double SlaterOverlap(const SlaterFunction& a, const SlaterFunction& b);
