// The size guard: the estimate made before the walk against the files the
// walk really writes, and the refusal against the room there is.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "../molecule/classic_output.h"
#include "run_fixture.h"
#include "shell/homo_lumo.h"
#include "shell/scene_size.h"

namespace {

// Both paths hang off SOURCE_DIR, so the test reads the shipped examples and PM3 parameters
// wherever the build tree lies.
const std::string Examples = std::string(SOURCE_DIR) + "/examples/";
const std::string Pm3 = std::string(SOURCE_DIR) + "/data/pm3r.txt";

// A cage of 60 carbon atoms (a truncated icosahedron of edge 1.4 angstrom).
std::vector<ClassicAtom> Cage() {
  // phi is the golden ratio. The cyclic permutations of these three bases, with every choice of
  // signs, are the vertices of a truncated icosahedron of edge 2, and the factor 0.7 below brings
  // the edge to 1.4.
  const double phi = (1 + std::sqrt(5.0)) / 2;
  const double bases[3][3] = {{0, 1, 3 * phi}, {1, 2 + phi, 2 * phi}, {phi, 2, 2 * phi + 1}};
  std::vector<ClassicAtom> atoms;
  for (const auto& base : bases) {
    // turn rotates a base cyclically: from (a, b, c), turn 1 gives (b, c, a) and turn 2 gives (c,
    // a, b).
    for (int turn = 0; turn < 3; ++turn) {
      const double p[3] = {base[turn], base[(turn + 1) % 3], base[(turn + 2) % 3]};
      // The three low bits of signs pick the sign on each axis, so the values 0 to 7 cover every
      // sign pattern.
      for (int signs = 0; signs < 8; ++signs) {
        float c[3];
        // signs >> axis & 1 parses as (signs >> axis) & 1, the bit that belongs to this axis.
        for (int axis = 0; axis < 3; ++axis) c[axis] = static_cast<float>((signs >> axis & 1 ? -1 : 1) * p[axis] * 0.7);
        // The first base has a zero coordinate, and negating it gives a point already made,
        // because -0.0f compares equal to 0.0f. Of that base's 24 candidates only 12 are kept,
        // while the other two bases keep all 24, which makes 12 + 24 + 24 = 60 atoms.
        bool seen = false;
        for (const auto& atom : atoms) seen = seen || (atom.X == c[0] && atom.Y == c[1] && atom.Z == c[2]);
        if (!seen) atoms.push_back({"C", c[0], c[1], c[2]});
      }
    }
  }
  return atoms;
}

// The molecule and box of a run, as the run makes them.
struct Prepared {
  std::unique_ptr<Molecule> Atoms;
  GridBox Box;
};

// Prepare repeats the run's own reading so the estimate sees the same molecule and box.
// EXPECT_TRUE records a failed read but still returns, so the loop goes on to the next case.
Prepared Prepare(const std::string& input, const Settings& settings) {
  Prepared prepared;
  prepared.Atoms = std::make_unique<Molecule>(Pm3);
  std::string why;
  EXPECT_TRUE(prepared.Atoms->ReadMopac(input, static_cast<std::int16_t>(settings.MoNumber), &why)) << why;
  prepared.Atoms->ApplyScale(static_cast<float>(settings.Scale));
  prepared.Atoms->SetCutoff(settings.Cutoff);
  // The box is computed last, from the molecule after its scale and cutoff are set.
  EXPECT_TRUE(ComputeGridBox(*prepared.Atoms, settings.Scale, prepared.Box, &why)) << why;
  return prepared;
}

}  // namespace

class SceneSizeTest : public RunFixture {};

// Each case makes a full run and compares the size of the written scene with the estimate, which
// is made separately before any walk.
TEST_F(SceneSizeTest, TheEstimateIsWithinAFactorOfTwoOfTheFileWritten) {
  Write(Folder + "/cage.mno", ClassicOutput(Cage(), 1));
  int benzeneHomo = 0;
  // The benzene HOMO is taken from the output itself, so the cases need not fix its number.
  ASSERT_EQ(SelectHomoLumo(Examples + "benzene.out", false, benzeneHomo), HomoLumoOutcome::Found);
  const struct {
    const char* name;
    std::string input;
    int orbital;
    float threshold;
    int scale;
  } cases[] = {
      {"benzene HOMO, Scale 8", Examples + "benzene.out", benzeneHomo, 0.05f, 8},
      {"benzene HOMO, Scale 30", Examples + "benzene.out", benzeneHomo, 0.05f, 30},
      {"benzene orbital 7, a low threshold, Scale 20", Examples + "benzene.out", 7, 0.01f, 20},
      {"thiophene HOMO, Scale 16", Examples + "thiophene.out", 13, 0.05f, 16},
      {"a 60-atom cage, Scale 10", Folder + "/cage.mno", 1, 0.001f, 10},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Settings settings;
    settings.MoNumber = c.orbital;
    settings.Threshold = c.threshold;
    settings.Scale = c.scale;
    RunPaths paths = Paths;
    paths.Parameters = Pm3;
    paths.Input = c.input;
    const RunResult result = RunCalculation(Window, paths, settings);
    ASSERT_EQ(result.Outcome, RunOutcome::Success) << result.Detail;
    // This is the real size on disk of the scene the run wrote.
    const double real = static_cast<double>(std::filesystem::file_size(paths.Output));
    const Prepared prepared = Prepare(c.input, settings);
    // The estimate comes from a freshly prepared molecule and box, not from anything the run kept.
    const SceneSizeEstimate estimate = EstimateSceneSize(*prepared.Atoms, prepared.Box, c.threshold, c.scale);
    const double estimated = static_cast<double>(estimate.Bytes(c.scale));
    std::printf("%s: %lld triangles, %.0f bytes; estimate %lld triangles, %.0f bytes (%.2f)\n", c.name,
                result.Triangles, real, estimate.Triangles(c.scale), estimated, estimated / real);
    // With more than 1000 triangles, the ratio is measured on scenes big enough for per-file
    // overhead not to dominate.
    EXPECT_GT(result.Triangles, 1000);
    // Together with the next check, this requires the estimate to lie strictly between half and
    // twice the real size.
    EXPECT_LT(estimated, 2 * real);
    EXPECT_GT(estimated, real / 2);
  }
}

TEST_F(SceneSizeTest, AGuardRefusesWhatExceedsTheLimitOrTheFreeSpaceAndOffersAScaleThatFits) {
  Write(Folder + "/cage.mno", ClassicOutput(Cage(), 1));
  const std::string benzene = Examples + "benzene.out";
  // freeSpace(bytes) builds the free-space query that SceneFits takes. A negative count makes the
  // query report the space as unknown, and any other count is handed back as the free bytes.
  const auto freeSpace = [](long long bytes) {
    return [bytes](const std::string&, long long& free) {
      if (bytes < 0) return false;  // not known
      free = bytes;
      return true;
    };
  };
  const struct {
    const char* name;
    std::string input;
    int orbital;
    float threshold;
    int scale;
    long long free;  // -1: not known
    bool toStandardOutput;
    std::string message;  // empty: fits
  } cases[] = {
      {"a cage at Scale 100, free space unknown", Folder + "/cage.mno", 1, 0.001f, 100, -1, false,
       "at Scale 100, more than the 2.0 GB a scene may take; Scale "},
      {"a cage at Scale 100, a disk of a petabyte", Folder + "/cage.mno", 1, 0.001f, 100, 1000000000000000LL, false,
       "at Scale 100, more than the 2.0 GB a scene may take; Scale "},
      {"a cage at Scale 100 to standard output, a full disk", Folder + "/cage.mno", 1, 0.001f, 100, 0, true,
       "more than the 2.0 GB a scene may take; Scale "},
      {"a cage at Scale 50", Folder + "/cage.mno", 1, 0.001f, 50, -1, false, ""},
      {"benzene at Scale 8, 1 MB free", benzene, 15, 0.05f, 8, 1000000, false,
       "It would take about 2.3 MB (9664 triangles) at Scale 8, more than the 1.0 MB free for "},
      {"benzene at Scale 8, 100 MB free", benzene, 15, 0.05f, 8, 100000000, false, ""},
      {"benzene at Scale 8, a full disk", benzene, 15, 0.05f, 8, 0, false, "free for " + Paths.Output + "; no Scale fits."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Settings settings;
    settings.MoNumber = c.orbital;
    settings.Threshold = c.threshold;
    settings.Scale = c.scale;
    const Prepared prepared = Prepare(c.input, settings);
    std::string why;
    // The fake query stands in for the disk, so each case fixes the free space exactly.
    const bool fits = SceneFits(*prepared.Atoms, prepared.Box, settings, Paths.Output, c.toStandardOutput, why,
                                freeSpace(c.free));
    EXPECT_EQ(fits, c.message.empty()) << why;
    // The expected message only has to appear somewhere in the reason.
    EXPECT_NE(why.find(c.message), std::string::npos) << why;
    const auto at = why.find("; Scale ");
    // This skips cases that fit, and refusals such as "; no Scale fits." that offer no scale.
    if (fits || at == std::string::npos) continue;
    // The Scale offered is the largest whose estimate, and half as much again, fits.
    const int offered = std::atoi(why.c_str() + at + 8);
    // Free space counts only when it is known and the scene goes to a file. Otherwise only
    // SceneSizeLimit bounds the room.
    const long long room = c.free >= 0 && !c.toStandardOutput ? std::min(c.free, SceneSizeLimit) : SceneSizeLimit;
    // The estimate is made at the case's scale, then Bytes evaluates it at the offered scale and
    // the one above.
    const SceneSizeEstimate estimate =
        EstimateSceneSize(*prepared.Atoms, prepared.Box, settings.Threshold, settings.Scale);
    EXPECT_GT(offered, 0);
    EXPECT_LT(offered, c.scale);
    // With 1 MB free, room is 1,000,000, so the offered s needs Bytes(s) * 3 / 2 <= 1,000,000,
    // which in integer arithmetic means Bytes(s) of at most 666,667, and s + 1 must exceed that.
    EXPECT_LE(estimate.Bytes(offered) * 3 / 2, room);
    EXPECT_GT(estimate.Bytes(offered + 1) * 3 / 2, room);
  }
}
