// MOPAC's molecular orbital over the real Slater functions of its basis: the
// overlap matrix S computed from the basis, the back-transformation of the
// printed (Loewdin-orthogonalised) coefficients by S^(-1/2), and the orbital
// as a field for the grid walks.
#pragma once

#include <Eigen/Dense>
#include <cstddef>
#include <string>
#include <vector>

#include "mopac/mopac_run.h"
#include "surface/field_sampler.h"
#include "surface/orbital_sampler.h"
#include "surface/surface.h"

// The largest exponent drawn, per bohr; MOPAC's tables stay below 8.
constexpr double MaxSlaterExponent = 100;
// The largest magnitude of a term's weight; INDO's stay at or below 1. A
// larger one could carry the field past what a double holds.
constexpr double MaxSlaterWeight = 10;
// The largest magnitude of a back-transformed coefficient the field takes:
// MOPAC's vectors have length 1, and S^(-1/2) of a usable S lengthens them at
// most 1000 times, so a larger one comes from a damaged file.
constexpr double MaxRealCoefficient = 1e10;
// Below this smallest eigenvalue S is taken as singular: some functions
// (coincident atoms, for one) are then nearly copies of others.
constexpr double SmallestOverlapEigenvalue = 1e-6;
// Each shell of the field is left out where its value times the largest
// magnitude of its coefficients is below this, in bohr^-3/2.
constexpr double ExactCutoffValue = 1e-6;

// Whether every atomic orbital of the run can be drawn: an atom that exists
// and has finite coordinates, n from 1 to 7 and at least l + 1, exponents
// above 0 and at most MaxSlaterExponent, weights at most MaxSlaterWeight in
// magnitude and not both 0.
bool CheckBasis(const MopacRun& run, std::string* why);

// S of the run's atomic orbitals, computed from the basis (never from the
// file's printed matrix). Functions on one atom are orthonormal, as MOPAC
// takes them. False, with the reason, for a basis CheckBasis refuses.
bool ComputeOverlap(const MopacRun& run, Eigen::MatrixXd& s, std::string* why);

class ExactBasis {
 public:
  // Builds S and S^(-1/2). False, with the reason, for a basis that cannot be
  // drawn or whose S is not positive definite or nearly singular.
  bool Build(const MopacRun& run, std::string* why);
  // c_real = S^(-1/2) c for one column of a set; empty when the set does not
  // belong to this basis, the column does not exist, a coefficient is not
  // finite or one of c_real is not below MaxRealCoefficient in magnitude.
  std::vector<double> RealCoefficients(const OrbitalSet& set, std::size_t column) const;

  const Eigen::MatrixXd& Overlap() const { return S; }
  const Eigen::MatrixXd& InverseSquareRoot() const { return Root; }
  // The smallest eigenvalue of S.
  double SmallestEigenvalue() const { return Smallest; }

 private:
  Eigen::MatrixXd S, Root;
  double Smallest = 0;
};

class ExactSampler;

// The orbital sum_i c_i chi_i over the run's Slater functions. Shells past
// their cutoff (ExactCutoffValue) are left out, point by point.
class ExactField {
 public:
  // realCoefficients has one entry per atomic orbital of the run (else the
  // field is 0). The run should have passed CheckBasis: orbitals it would
  // refuse add nothing, nor do coefficients that are not finite or not below
  // MaxRealCoefficient in magnitude. scale is grid units per
  // angstrom, at least 1. use picks the instruction set of the side-by-side
  // arithmetic (one the processor runs); all give the same bits.
  ExactField(const MopacRun& run, std::vector<double> realCoefficients, int scale,
             OrbitalSampler::Instructions use = OrbitalSampler::Widest());

  // Angstrom in, bohr^-3/2 out.
  double Value(double x, double y, double z) const;
  // Grid units in, float out: what the walks use.
  float Orbital(float x, float y, float z) const;

  int Scale() const { return GridScale; }
  // The atoms' extent in angstrom, lowest and highest on each axis; empty when there are no atoms.
  bool AtomExtent(double low[3], double high[3]) const;
  // The largest cutoff radius of any shell, in angstrom; 0 when the orbital is 0 everywhere.
  double LargestReach() const;

 private:
  friend class ExactSampler;
  struct Shell {
    int L = 0, Power = 0, N = 1, Terms = 1;
    double MinusZeta[2] = {0, 0}, Factor[2] = {0, 0};
    // s: C[0]; p: x, y, z; d: xx, yy, zz, xy, xz, yz of the quadratic form.
    double C[6] = {0, 0, 0, 0, 0, 0};
    double CutoffSquared = 0;  // bohr^2
    double AngularBound = 0;   // bound of |angular part| / r^l
  };
  struct Atom {
    double X, Y, Z;  // bohr
    double SkipSquared;
    std::size_t FirstShell, EndShell;
  };
  struct Group;
  Shell& ShellFor(std::size_t firstShell, const AtomicOrbital& orbital);
  static double CutoffRadius(const Shell& shell);
  void EvaluateGroup(const Group& group, double* out) const;
  void EvaluateGroupAvx2(const Group& group, double* out) const;
  void EvaluateGroupAvx512(const Group& group, double* out) const;
  void SumGroup(const Group& group, double* out) const;
  double GroupBound(const Group& group) const;

  std::vector<Atom> Atoms;
  std::vector<Shell> Shells;
  std::vector<double> AtomAngstrom;  // x, y, z of every atom
  double BohrPerGrid;
  double BohrPerAngstrom;
  double AngstromPerBohr;
  int GridScale;
  OrbitalSampler::Instructions Use;
};

// The field at many points at once, point for point the bits of
// ExactField::Orbital; far atoms are skipped per group of points and groups
// whose bound stays below the threshold are not evaluated.
class ExactSampler : public FieldSampler {
 public:
  // The field must outlive the sampler.
  explicit ExactSampler(const ExactField& field) : Field(field) {}
  void Evaluate(const float* x, const float* y, const float* z, float* out, std::size_t count) const override;
  void Above(const float* x, const float* y, const float* z, float threshold, unsigned char* above,
             std::size_t count) const override;

 private:
  const ExactField& Field;
};

// The grid box for the exact field: the atoms' extent plus 1.5 angstrom, each
// face then moved out by half an angstrom at a time while |psi| > threshold
// anywhere on it, never past the reach of the field. False, with the reason,
// when a bound or the number of cubes would not fit an int.
bool ComputeExactGridBox(const ExactField& field, float threshold, int scale, GridBox& box, std::string* why);
