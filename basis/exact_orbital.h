// MOPAC's molecular orbital over the real Slater functions of its basis: the
// overlap matrix S computed from the basis, the back-transformation of the
// printed (Loewdin-orthogonalised) coefficients by S^(-1/2), and the orbital
// as a field for the grid walks.
#pragma once

#include <Eigen/Dense>
#include <Eigen/Sparse>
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
// Bases with more atomic orbitals than this keep S sparse and apply S^(-1/2)
// to the one column drawn by a Krylov method, never forming S^(-1/2): the
// dense eigendecomposition grows with the cube of the basis. Smaller bases
// keep the dense path, whose bits the scenes of small molecules carry.
constexpr std::size_t DenseBasisLimit = 400;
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
// takes them. Only pairs of atoms near enough for a bound to allow an overlap
// of 1e-14 are computed, found through a grid of cells, so the work grows
// with the number of atoms for an extended molecule. False, with the reason,
// for a basis CheckBasis refuses or an overlap that is not a number.
bool ComputeOverlap(const MopacRun& run, Eigen::MatrixXd& s, std::string* why);
// The same S, entry for entry, holding the diagonal and the computed pairs.
bool ComputeOverlap(const MopacRun& run, Eigen::SparseMatrix<double>& s, std::string* why);

class ExactBasis {
 public:
  // Builds S and, up to DenseBasisLimit atomic orbitals, S^(-1/2). False,
  // with the reason, for a basis that cannot be drawn or whose S is not
  // positive definite or nearly singular (smallest eigenvalue below
  // SmallestOverlapEigenvalue). Above the limit S is factorised (LDL^T of the
  // sparse matrix, where a pivot below SmallestOverlapEigenvalue proves the
  // smallest eigenvalue below it too) and its smallest eigenvalue estimated.
  bool Build(const MopacRun& run, std::string* why);
  // c_real = S^(-1/2) c for one column of a set; empty when the set does not
  // belong to this basis, the column does not exist, a coefficient is not
  // finite or one of c_real is not below MaxRealCoefficient in magnitude.
  // Above DenseBasisLimit by Lanczos on S from c, to about 1e-13 relative;
  // empty in the unlikely case that it does not converge.
  std::vector<double> RealCoefficients(const OrbitalSet& set, std::size_t column) const;

  // Whether the basis took the dense path (at most DenseBasisLimit functions).
  bool Dense() const { return Count > 0 && Count <= DenseBasisLimit; }
  // S dense, and S^(-1/2); both empty above DenseBasisLimit, where
  // SparseOverlap holds S and S^(-1/2) is never formed.
  const Eigen::MatrixXd& Overlap() const { return S; }
  const Eigen::MatrixXd& InverseSquareRoot() const { return Root; }
  // S as ComputeOverlap gives it sparse, at any size of basis.
  const Eigen::SparseMatrix<double>& SparseOverlap() const { return Sparse; }
  // The smallest eigenvalue of S. Above DenseBasisLimit an estimate: the
  // smallest Ritz value of a Lanczos run on S from a fixed start vector,
  // which in exact arithmetic is never below the true value.
  double SmallestEigenvalue() const { return Smallest; }

 private:
  bool BuildSparse(std::string* why);
  Eigen::MatrixXd S, Root;
  Eigen::SparseMatrix<double> Sparse;
  std::size_t Count = 0;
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
  void MakeAtomGrid();
  // The atoms that may reach the group, ascending: those of the grid's block
  // round the group's cell, or every atom when the group is too wide for it.
  void NearbyAtoms(const Group& group, const std::size_t*& begin, const std::size_t*& end) const;

  std::vector<Atom> Atoms;
  // A grid of cubes over the atoms (bohr): for each cube, the atoms of the
  // 3 x 3 x 3 cubes round it, ascending, so that a group of points looks at
  // the atoms near it only and sums them in the same order as all of them.
  std::vector<std::size_t> Every, Near, NearStart;
  double GridLow[3] = {0, 0, 0}, GridCell = 0, GridWidest = 0;
  long long GridCount[3] = {0, 0, 0};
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
