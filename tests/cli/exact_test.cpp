// MOPAC's own basis through the real program: scenes that POV-Ray renders
// with both lobes, cube files that agree point by point with the orbital
// evaluated here from the AUX file's Slater functions, and the orbital drawn
// from a text output agreeing with the one drawn from the AUX file of the
// same run.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "mopac_cli.h"

namespace {

struct SceneCase {
  const char* Name;
  std::string (*Atoms)();
  std::vector<int> Numbers;  // atomic number of each atom, in input order
  const char* DOn;           // the element whose d functions make auto choose the exact basis
};

std::vector<int> Thiophene() { return {16, 6, 6, 6, 6, 1, 1, 1, 1}; }
std::vector<int> Ferrocene() {
  std::vector<int> numbers = {26};
  for (int k = 0; k < 10; ++k) numbers.insert(numbers.end(), {6, 1});
  return numbers;
}

const SceneCase SceneCases[] = {
    {"thiophene", ThiopheneAtoms, Thiophene(), "S"},
    {"ferrocene", FerroceneAtoms, Ferrocene(), "Fe"},
};

class ExactSceneTest : public MopacCliTest, public testing::WithParamInterface<SceneCase> {};

// The HOMO from the .out (auto picks the exact basis and says why) and from
// the .aux: a scene with red and blue lobes, and a cube file whose header and
// every value are those of the orbital evaluated here.
TEST_P(ExactSceneTest, RendersBothLobesAndWritesTheOrbitalItself) {
  if (!Installed("povray")) GTEST_SKIP() << "povray is not installed";
  const SceneCase& c = GetParam();
  RunMopac(c.Name, BothFiles, c.Atoms());
  if (HasFatalFailure()) return;
  const std::string aux = Folder + "/" + c.Name + ".aux";
  const AuxBlocks blocks = ReadAuxBlocks(aux);
  ASSERT_EQ(blocks.Scalars.count("NUM_ELECTRONS"), 1u);
  const int homo = std::stoi(blocks.Scalars.at("NUM_ELECTRONS")) / 2;
  SlaterOrbital orbital;
  std::string why;
  ASSERT_TRUE(orbital.Load(aux, homo, false, why)) << why;
  constexpr int Scale = 4;

  for (const std::string extension : {".out", ".aux"}) {
    SCOPED_TRACE(c.Name + extension);
    const std::string input = c.Name + extension;
    const CliResult result = Run({"--homo", "-s", std::to_string(Scale), "-o", "homo.pov", "--cube", "homo.cube", input});
    ASSERT_EQ(result.Status, 0) << result.Error;
    if (extension == ".out") {
      EXPECT_NE(result.Error.find("drawing with MOPAC's own basis"), std::string::npos) << result.Error;
      EXPECT_NE(result.Error.find(std::string("d orbitals (on ") + c.DOn + ")"), std::string::npos) << result.Error;
    } else {
      EXPECT_EQ(result.Error, "") << "an AUX file is drawn with MOPAC's basis without a note";
    }

    const ProcessResult render =
        RunPovray(Folder, {"+W160", "+H120", "-A", "+FP", "+Ihomo.pov", "+Opicture.ppm"});
    ASSERT_EQ(render.Status, 0) << render.Error;
    const Picture picture = ReadPpm(Read(Folder + "/picture.ppm"));
    ASSERT_EQ(picture.Pixels.size(), 160u * 120u);
    int red = 0, blue = 0;
    for (const auto& pixel : picture.Pixels) {
      red += Reddish(pixel);
      blue += Bluish(pixel);
    }
    EXPECT_GT(red, 50) << "no positive lobe in sight";
    EXPECT_GT(blue, 50) << "no negative lobe in sight";

    const Cube cube = ReadCube(Read(Folder + "/homo.cube"));
    ASSERT_EQ(cube.Why, "");
    ASSERT_EQ(cube.Atoms, static_cast<int>(c.Numbers.size()));
    EXPECT_EQ(cube.Numbers, c.Numbers);
    const std::vector<double> xyz = blocks.Numbers("ATOM_X:ANGSTROMS");
    const double step = 1.0 / Scale / TestBohr;
    for (int a = 0; a < 3; ++a) {
      for (int b = 0; b < 3; ++b) EXPECT_NEAR(cube.Axis[a][b], a == b ? step : 0.0, 1e-6) << "axis " << a;
      // The origin is a grid point; the box reaches 1.5 angstrom beyond every
      // atom, less the truncation of its faces to the grid.
      const double origin = cube.Origin[a] * TestBohr * Scale;
      EXPECT_NEAR(origin, std::round(origin), 1e-4);
      for (int atom = 0; atom < cube.Atoms; ++atom) {
        const double printed = cube.Positions[static_cast<std::size_t>(atom)][static_cast<std::size_t>(a)];
        // The text output prints 4 decimals of angstrom.
        EXPECT_NEAR(printed, xyz[3 * static_cast<std::size_t>(atom) + a] / TestBohr, 2e-4);
        EXPECT_LE(cube.Origin[a], printed - 1.5 / TestBohr + step + 1e-6);
        EXPECT_GE(cube.Origin[a] + (cube.Points[a] - 1) * step, printed + 1.5 / TestBohr - step - 1e-6);
      }
    }
    double largest = 0, worst = 0;
    std::array<double, 3> worstAt{};
    for (int i = 0; i < cube.Points[0]; ++i) {
      for (int j = 0; j < cube.Points[1]; ++j) {
        for (int k = 0; k < cube.Points[2]; ++k) {
          const double here = orbital.At(cube.Point(i, j, k));
          largest = std::max(largest, std::fabs(here));
          const double difference = std::fabs(cube.Value(i, j, k) - here);
          if (difference > worst) worst = difference, worstAt = cube.Point(i, j, k);
        }
      }
    }
    ASSERT_GT(largest, 0.05);
    // The AUX file's 9 decimals leave float rounding and the field's 1e-6
    // cutoff; the text output's 4 decimals leave about 1e-3.
    EXPECT_LT(worst / largest, extension == ".aux" ? 5e-5 : 2e-3)
        << "largest difference " << worst << " at " << worstAt[0] << " " << worstAt[1] << " " << worstAt[2]
        << " bohr; largest value " << largest;
  }
}

INSTANTIATE_TEST_SUITE_P(Molecules, ExactSceneTest, testing::ValuesIn(SceneCases),
                         [](const testing::TestParamInfo<SceneCase>& info) { return std::string(info.param.Name); });

struct TextCase {
  const char* Name;
  const char* Keywords;
  std::string Atoms;
  std::vector<std::string> Orbital;  // options choosing the orbital
  int Number;                        // its number, for the orbital evaluated here
  bool Beta;
};

std::string MethylAtoms() { return "C 0 0 0\nH 1.08 0 0\nH -0.54 0.9353 0\nH -0.54 -0.9353 0\n"; }

const TextCase TextCases[] = {
    {"chlorobromomethane", BothFiles,
     "C 0 0 0\nCl 1.77 0 0\nBr -0.64 1.82 0\nH -0.36 -0.52 0.89\nH -0.36 -0.52 -0.89\n", {"--homo"}, 10, false},
    {"thiophene", BothFiles, ThiopheneAtoms(), {"--lumo"}, 14, false},
    {"titanium_tetrachloride", BothFiles,
     "Ti 0 0 0\nCl 1.2585 1.2585 1.2585\nCl -1.2585 -1.2585 1.2585\nCl -1.2585 1.2585 -1.2585\n"
     "Cl 1.2585 -1.2585 -1.2585\n",
     {"--homo"}, 16, false},
    {"ferrocene", BothFiles, FerroceneAtoms(), {"-m", "23"}, 23, false},
    {"methyl_beta", "PM7 UHF 1SCF VECTORS ALLVEC AUX(PRECISION=9,MOS=99999)", MethylAtoms(),
     {"--homo", "--spin", "beta"}, 3, true},
    {"methyl_beta_lumo", "PM7 UHF 1SCF VECTORS ALLVEC AUX(PRECISION=9,MOS=99999)", MethylAtoms(),
     {"--lumo", "--spin", "beta"}, 4, true},
};

class TextAgainstAuxTest : public MopacCliTest, public testing::WithParamInterface<TextCase> {};

// The text output prints 4 decimals: the orbital drawn from it (coefficients,
// geometry and the basis of its method) agrees with the AUX file's to about
// that, and both agree with the orbital evaluated here.
TEST_P(TextAgainstAuxTest, SameOrbitalToThePrintedPrecision) {
  const TextCase& c = GetParam();
  RunMopac("job", c.Keywords, c.Atoms);
  if (HasFatalFailure()) return;
  Cube cubes[2];
  const char* const extensions[] = {".out", ".aux"};
  for (int f = 0; f < 2; ++f) {
    std::vector<std::string> options = {"--basis", "exact", "-s", "3", "--cube", "mo.cube"};
    options.insert(options.end(), c.Orbital.begin(), c.Orbital.end());
    options.push_back(std::string("job") + extensions[f]);
    const CliResult result = Run(options);
    ASSERT_EQ(result.Status, 0) << extensions[f] << ": " << result.Error;
    cubes[f] = ReadCube(Read(Folder + "/mo.cube"));
    ASSERT_EQ(cubes[f].Why, "") << extensions[f];
    EXPECT_NE(Read(Folder + "/mo.cube").find("MO " + std::to_string(c.Number)), std::string::npos) << extensions[f];
  }
  EXPECT_EQ(cubes[0].Numbers, cubes[1].Numbers);
  std::string why;
  const double difference = CubeDifference(cubes[1], cubes[0], why);
  EXPECT_EQ(why, "");
  EXPECT_LT(difference, 1e-3) << "text against AUX, relative to the largest |value|";

  SlaterOrbital orbital;
  ASSERT_TRUE(orbital.Load(Folder + "/job.aux", c.Number, c.Beta, why)) << why;
  const Cube& cube = cubes[1];
  double worst = 0;
  for (int i = 0; i < cube.Points[0]; ++i) {
    for (int j = 0; j < cube.Points[1]; ++j) {
      for (int k = 0; k < cube.Points[2]; ++k) {
        worst = std::max(worst, std::fabs(cube.Value(i, j, k) - orbital.At(cube.Point(i, j, k))));
      }
    }
  }
  EXPECT_LT(worst / cube.Largest(), 5e-5) << "the AUX file's cube against the orbital evaluated here";
}

INSTANTIATE_TEST_SUITE_P(Runs, TextAgainstAuxTest, testing::ValuesIn(TextCases),
                         [](const testing::TestParamInfo<TextCase>& info) { return std::string(info.param.Name); });

}  // namespace
