// Tests that run Debian's mopac in the temporary folder and then the real
// dezoduvo-cli on what it wrote; a Gaussian cube reader; and an orbital
// evaluated here from the AUX file's basis, apart from the program's field.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "../basis/aux_blocks.h"
#include "basis/exact_orbital.h"
#include "cli_fixture.h"
#include "render.h"

constexpr double TestBohr = 0.529177210903;

class MopacCliTest : public CliFixture {
 protected:
  void SetUp() override {
    if (!Installed("mopac")) GTEST_SKIP() << "mopac is not installed";
  }

  // Writes name.mop (keywords, a title, atoms as "symbol x y z" lines in
  // angstrom) and runs mopac on it; name.out and name.aux are left in the folder.
  void RunMopac(const std::string& name, const std::string& keywords, const std::string& atoms) const {
    Write(Folder + "/" + name + ".mop", keywords + "\n" + name + "\n\n" + atoms);
    const ProcessResult result = RunProcess({"mopac", name + ".mop"}, Folder);
    ASSERT_EQ(result.Status, 0) << result.Error;
    ASSERT_NE(Read(Folder + "/" + name + ".aux").find("END OF MOPAC FILE"), std::string::npos)
        << Read(Folder + "/" + name + ".out");
  }
};

// Every keyword job of these tests writes the same orbitals to both files.
constexpr const char* BothFiles = "PM7 1SCF VECTORS ALLVEC AUX(PRECISION=9,MOS=99999)";

// The thiophene of examples/, its atoms only.
inline std::string ThiopheneAtoms() {
  std::ifstream in(std::string(SOURCE_DIR) + "/examples/thiophene.mop");
  std::string line, atoms;
  for (int row = 0; std::getline(in, line); ++row) {
    if (row >= 3 && line.find_first_not_of(" \t\r") != std::string::npos) atoms += line + "\n";
  }
  return atoms;
}

// Eclipsed ferrocene (D5h): Fe-C 2.05, C-C 1.43, C-H 1.08 angstrom, the rings
// perpendicular to z.
inline std::string FerroceneAtoms() {
  const double pi = 3.14159265358979323846;
  const double ring = 1.43 / (2 * std::sin(pi / 5));
  const double height = std::sqrt(2.05 * 2.05 - ring * ring);
  std::ostringstream text;
  text.precision(6);
  text << std::fixed << "Fe 0 0 0\n";
  for (const int side : {-1, 1}) {
    for (int k = 0; k < 5; ++k) {
      const double c = std::cos(2 * pi * k / 5), s = std::sin(2 * pi * k / 5);
      text << "C " << ring * c << " " << ring * s << " " << side * height << "\n";
      text << "H " << (ring + 1.08) * c << " " << (ring + 1.08) * s << " " << side * height << "\n";
    }
  }
  return text.str();
}

// A Gaussian cube file as written, read without the program's help.
struct Cube {
  std::string Why;  // empty: read
  int Atoms = 0;
  double Origin[3] = {0, 0, 0};
  int Points[3] = {0, 0, 0};
  double Axis[3][3] = {};
  std::vector<int> Numbers;
  std::vector<std::array<double, 3>> Positions;  // bohr
  std::vector<double> Values;                    // x slowest, z fastest
  double Value(int i, int j, int k) const { return Values[(static_cast<std::size_t>(i) * Points[1] + j) * Points[2] + k]; }
  std::array<double, 3> Point(int i, int j, int k) const {
    std::array<double, 3> p;
    for (int a = 0; a < 3; ++a) p[a] = Origin[a] + i * Axis[0][a] + j * Axis[1][a] + k * Axis[2][a];
    return p;
  }
  double Largest() const {
    double largest = 0;
    for (const double v : Values) largest = std::max(largest, std::fabs(v));
    return largest;
  }
};

// Also checks the layout: six values a line, a new line for every x, y column.
inline Cube ReadCube(const std::string& text) {
  Cube cube;
  std::istringstream in(text);
  std::string line;
  std::getline(in, line);
  std::getline(in, line);
  if (!std::getline(in, line) || !(std::istringstream(line) >> cube.Atoms >> cube.Origin[0] >> cube.Origin[1] >> cube.Origin[2])) {
    cube.Why = "no atom count and origin";
    return cube;
  }
  for (int a = 0; a < 3; ++a) {
    if (!std::getline(in, line) ||
        !(std::istringstream(line) >> cube.Points[a] >> cube.Axis[a][0] >> cube.Axis[a][1] >> cube.Axis[a][2]) ||
        cube.Points[a] <= 0) {
      cube.Why = "axis " + std::to_string(a) + " unreadable";
      return cube;
    }
  }
  for (int a = 0; a < cube.Atoms; ++a) {
    double charge;
    std::array<double, 3> p;
    int number;
    if (!std::getline(in, line) || !(std::istringstream(line) >> number >> charge >> p[0] >> p[1] >> p[2])) {
      cube.Why = "atom " + std::to_string(a + 1) + " unreadable";
      return cube;
    }
    cube.Numbers.push_back(number);
    cube.Positions.push_back(p);
  }
  const long columns = static_cast<long>(cube.Points[0]) * cube.Points[1];
  for (long column = 0; column < columns; ++column) {
    for (int left = cube.Points[2]; left > 0; left -= 6) {
      std::vector<double> row;
      if (!std::getline(in, line)) {
        cube.Why = "values end at column " + std::to_string(column);
        return cube;
      }
      std::istringstream words(line);
      for (double v; words >> v;) row.push_back(v);
      if (static_cast<int>(row.size()) != std::min(left, 6)) {
        cube.Why = "line \"" + line + "\" holds " + std::to_string(row.size()) + " values, not " +
                   std::to_string(std::min(left, 6));
        return cube;
      }
      cube.Values.insert(cube.Values.end(), row.begin(), row.end());
    }
  }
  if (std::getline(in, line) && line.find_first_not_of(" \r") != std::string::npos) cube.Why = "values after the grid";
  return cube;
}

// One molecular orbital over the real Slater functions the AUX file prints,
// evaluated here term by term: coefficients back-transformed with the
// program's S^(-1/2), everything else independent of its field.
class SlaterOrbital {
 public:
  // number is MOPAC's orbital number; beta picks the beta set of a UHF run.
  bool Load(const std::string& auxPath, int number, bool beta, std::string& why) {
    const AuxBlocks aux = ReadAuxBlocks(auxPath);
    const MopacRun run = RunOfAux(auxPath);
    ExactBasis basis;
    if (!basis.Build(run, &why)) return false;
    const std::size_t which = beta ? 1 : 0;
    if (run.Sets.size() <= which) {
      why = "no such set";
      return false;
    }
    const long column = run.Sets[which].Column(number);
    if (column < 0) {
      why = "orbital not held";
      return false;
    }
    Coefficients = basis.RealCoefficients(run.Sets[which], static_cast<std::size_t>(column));
    const std::vector<double> xyz =
        aux.Has("ATOM_X_OPT:ANGSTROMS") ? aux.Numbers("ATOM_X_OPT:ANGSTROMS") : aux.Numbers("ATOM_X:ANGSTROMS");
    const std::vector<double> index = aux.Numbers("AO_ATOMINDEX"), zeta = aux.Numbers("AO_ZETA"),
                              pqn = aux.Numbers("ATOM_PQN");
    const std::vector<std::string>& kinds = aux.Blocks.at("ATOM_SYMTYPE");
    for (std::size_t i = 0; i < index.size(); ++i) {
      Function f;
      const std::size_t atom = static_cast<std::size_t>(index[i]) - 1;
      for (int a = 0; a < 3; ++a) f.Centre[a] = xyz[3 * atom + a] / TestBohr;
      f.N = static_cast<int>(pqn[i]);
      f.Zeta = zeta[i];
      f.Kind = kinds[i];
      Functions.push_back(f);
    }
    if (Coefficients.size() != Functions.size()) why = "coefficients do not match the basis";
    return Coefficients.size() == Functions.size();
  }

  // psi at a point in bohr, in bohr^-3/2.
  double At(const std::array<double, 3>& p) const {
    const double pi = 3.14159265358979323846;
    double sum = 0;
    for (std::size_t i = 0; i < Functions.size(); ++i) {
      const Function& f = Functions[i];
      const double x = p[0] - f.Centre[0], y = p[1] - f.Centre[1], z = p[2] - f.Centre[2];
      const double r = std::sqrt(x * x + y * y + z * z);
      double factorial = 1;
      for (int k = 2; k <= 2 * f.N; ++k) factorial *= k;
      const double norm = std::pow(2 * f.Zeta, f.N + 0.5) / std::sqrt(factorial);
      // The angular factor times r^l; the radial part then carries r^(n-1-l).
      double angular = 0;
      int l = 2;
      if (f.Kind == "S") angular = std::sqrt(1 / (4 * pi)), l = 0;
      if (f.Kind == "PX") angular = std::sqrt(3 / (4 * pi)) * x, l = 1;
      if (f.Kind == "PY") angular = std::sqrt(3 / (4 * pi)) * y, l = 1;
      if (f.Kind == "PZ") angular = std::sqrt(3 / (4 * pi)) * z, l = 1;
      if (f.Kind == "X2") angular = std::sqrt(15 / (16 * pi)) * (x * x - y * y);
      if (f.Kind == "XZ") angular = std::sqrt(15 / (4 * pi)) * x * z;
      if (f.Kind == "Z2") angular = std::sqrt(5 / (16 * pi)) * (3 * z * z - r * r);
      if (f.Kind == "YZ") angular = std::sqrt(15 / (4 * pi)) * y * z;
      if (f.Kind == "XY") angular = std::sqrt(15 / (4 * pi)) * x * y;
      sum += Coefficients[i] * norm * std::pow(r, f.N - 1 - l) * std::exp(-f.Zeta * r) * angular;
    }
    return sum;
  }

 private:
  struct Function {
    double Centre[3];
    int N;
    double Zeta;
    std::string Kind;
  };
  std::vector<Function> Functions;
  std::vector<double> Coefficients;
};

// The largest difference between two cubes of the same spacing over the
// points both hold, relative to the largest |value| of the first; points
// shared must be most of the first cube's.
inline double CubeDifference(const Cube& a, const Cube& b, std::string& why) {
  const double step = a.Axis[0][0];
  int shift[3];
  for (int axis = 0; axis < 3; ++axis) {
    if (std::fabs(a.Axis[axis][axis] - b.Axis[axis][axis]) > 1e-6) why = "different spacing";
    shift[axis] = static_cast<int>(std::lround((b.Origin[axis] - a.Origin[axis]) / step));
  }
  double largest = 0;
  long shared = 0;
  for (int i = 0; i < a.Points[0]; ++i) {
    for (int j = 0; j < a.Points[1]; ++j) {
      for (int k = 0; k < a.Points[2]; ++k) {
        const int bi = i - shift[0], bj = j - shift[1], bk = k - shift[2];
        if (bi < 0 || bj < 0 || bk < 0 || bi >= b.Points[0] || bj >= b.Points[1] || bk >= b.Points[2]) continue;
        ++shared;
        largest = std::max(largest, std::fabs(a.Value(i, j, k) - b.Value(bi, bj, bk)));
      }
    }
  }
  if (shared < static_cast<long>(a.Values.size()) * 8 / 10) why = "the cubes share few points";
  return largest / a.Largest();
}
