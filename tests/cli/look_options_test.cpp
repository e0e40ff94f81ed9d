// The look and multi-orbital options of dezoduvo-cli: what each writes, what
// is refused, and that naming every classic choice changes nothing.
#include <gtest/gtest.h>

#include "../molecule/classic_output.h"
#include "cli_fixture.h"
#include "render.h"

namespace {

class LookOptionsTest : public CliFixture {
 protected:
  LookOptionsTest() { Write(Folder + "/in.mno", ClassicOutput({{"O", 0, 0, 0}, {"H", 0.96f, 0, 0}, {"H", -0.24f, 0.93f, 0}})); }
  // The fixture's coefficients are small.
  CliResult RunOn(std::vector<std::string> options) {
    // The caller's options come first and the input file last, so a case can end on an option that
    // still expects a value.
    options.insert(options.end(), {"-t", "0.001", "in.mno"});
    return Run(options);
  }
};

}  // namespace

TEST_F(LookOptionsTest, NamingEveryClassicChoiceWritesTheClassicScene) {
  // The scene written with every option left at its default; the named run must match it byte for
  // byte.
  ASSERT_EQ(RunOn({"-o", "plain.pov"}).Status, 0);
  const auto named = RunOn({"-o", "named.pov", "--style", "classic", "--view", "classic", "--orient", "input",
                            "--rotate", "0,0,0", "--lobe-colours", "red,blue", "--lobe-transparency", "0", "--atoms",
                            "dots", "--bonds", "length"});
  ASSERT_EQ(named.Status, 0) << named.Error;
  EXPECT_EQ(Read(Folder + "/named.pov"), Read(Folder + "/plain.pov"));
}

TEST_F(LookOptionsTest, SeveralOrbitalsGetASceneEachNamedAfterTheOrbital) {
  const struct {
    std::vector<std::string> pick;
    std::vector<int> orbitals;
  } cases[] = {
      {{"-m", "2-4"}, {2, 3, 4}},
      {{"-m", "5,1,5"}, {5, 1}},
      {{"--frontier", "2"}, {2, 3, 4, 5}},  // three filled levels: HOMO-1 ... LUMO+1
      {{"--frontier", "3"}, {1, 2, 3, 4, 5, 6}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pick[0] + " " + c.pick[1]);
    // The folder is emptied for each case, so scenes from an earlier case cannot pass for this
    // one's.
    std::filesystem::remove_all(Folder + "/set");
    std::filesystem::create_directory(Folder + "/set");
    std::vector<std::string> options = c.pick;
    options.insert(options.end(), {"-o", "set/fig.pov"});
    const auto result = RunOn(options);
    ASSERT_EQ(result.Status, 0) << result.Error;
    std::vector<std::string> expected;
    for (const int orbital : c.orbitals) expected.push_back("fig-mo" + std::to_string(orbital) + ".pov");
    // Sorted before comparison, so the order in which orbitals were picked does not matter, e.g.
    // "5,1" expects fig-mo1.pov then fig-mo5.pov.
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(Entries(Folder + "/set"), expected);
    // Each is the scene of its orbital alone.
    ASSERT_EQ(RunOn({"-m", std::to_string(c.orbitals.back()), "-o", "single.pov"}).Status, 0);
    EXPECT_EQ(Read(Folder + "/set/fig-mo" + std::to_string(c.orbitals.back()) + ".pov"), Read(Folder + "/single.pov"));
  }
}

// Each case must fail with exit status 2, the status for a refused option.
TEST_F(LookOptionsTest, UnusableValuesAreRefusedBeforeAnythingIsWritten) {
  const struct {
    std::vector<std::string> options;
    const char* message;
  } cases[] = {
      {{"-m", "5-3"}, "option -m"},
      {{"-m", "0"}, "option -m"},
      {{"-m", "2,x"}, "option -m"},
      {{"-m", "1-5000"}, "option -m"},
      {{"--rotate", "1,2"}, "option --rotate"},
      {{"--rotate", "1,2,nan"}, "option --rotate"},
      {{"--lobe-colours", "red"}, "option --lobe-colours"},
      {{"--lobe-colours", "red,1.5,0,0"}, "option --lobe-colours"},
      {{"--background", "#12345"}, "option --background"},
      {{"--lobe-transparency", "1"}, "option --lobe-transparency"},
      {{"--view", "wide"}, "option --view"},
      {{"--label=yes"}, "takes no value"},
      {{"--frontier", "0"}, "option --frontier"},
      {{"--montage", "m.png"}, "--montage needs --render"},
      {{"-m", "1,2", "-o", "-"}, "several orbitals"},
      {{"--frontier", "1", "-o", "-"}, "several orbitals"},
      {{"-m", "1,2", "--gltf", "x.glb"}, "--gltf takes one orbital"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.options[0]);
    const auto result = RunOn(c.options);
    EXPECT_EQ(result.Status, 2);
    EXPECT_NE(result.Error.find(c.message), std::string::npos) << result.Error;
  }
  // An option given last with no value is refused even though the input file was already named.
  const auto last = Run({"in.mno", "--style"});
  EXPECT_EQ(last.Status, 2);
  EXPECT_NE(last.Error.find("--style needs a value"), std::string::npos) << last.Error;
  // Only the fixture's own files remain, so no refused run left any file behind.
  EXPECT_EQ(FolderEntries(), (std::vector<std::string>{"in.mno", "pm3r.txt"}));
}

TEST_F(LookOptionsTest, FrontierNeedsTheNumberOfFilledLevels) {
  std::string input = Read(Folder + "/in.mno");
  // Renaming the LEVELS keyword takes away the count of filled levels that --frontier needs, while
  // the options themselves stay valid.
  input.replace(input.find("LEVELS"), 6, "LAYERS");
  Write(Folder + "/in.mno", input);
  const auto result = RunOn({"--frontier", "1"});
  // Status 3, not 2: the options are fine but the input cannot serve them.
  EXPECT_EQ(result.Status, 3);
  EXPECT_NE(result.Error.find("filled levels"), std::string::npos) << result.Error;
}

TEST_F(LookOptionsTest, MontagePutsTheLabelledPicturesSideBySide) {
  if (!Installed("povray")) GTEST_SKIP() << "povray is not installed";
  // With one filled level on each side, --frontier 1 picks HOMO and LUMO, here MO 3 and MO 4.
  const auto result = RunOn({"--frontier", "1", "--render=64x48", "--montage", "figure.png", "-o", "f.pov"});
  ASSERT_EQ(result.Status, 0) << result.Error;
  const std::string png = Read(Folder + "/figure.png");
  // The 8-byte signature, the IHDR chunk's length and type, then width at byte 16 and height at
  // byte 20, so 24 bytes must be present.
  ASSERT_GT(png.size(), 24u);
  ASSERT_EQ(png.substr(0, 8), "\x89PNG\r\n\x1a\n");
  // PNG stores these numbers as 32-bit big-endian.
  const auto number = [&png](std::size_t at) {
    return (static_cast<unsigned char>(png[at]) << 24) | (static_cast<unsigned char>(png[at + 1]) << 16) |
           (static_cast<unsigned char>(png[at + 2]) << 8) | static_cast<unsigned char>(png[at + 3]);
  };
  // HOMO and LUMO in one row, 12 pixels apart and round.
  EXPECT_EQ(number(16), 2u * 64 + 3 * 12);
  EXPECT_EQ(number(20), 48u + 2 * 12);
  // Their scenes carry the captions that label the figure, with the
  // energies the output prints.
  const std::string homo = Read(Folder + "/f-mo3.pov"), lumo = Read(Folder + "/f-mo4.pov");
  EXPECT_NE(homo.find("\"HOMO \u00b7 MO 3 \u00b7 "), std::string::npos);
  EXPECT_NE(homo.find(" eV"), std::string::npos);
  EXPECT_NE(lumo.find("\"LUMO \u00b7 MO 4 \u00b7 "), std::string::npos);
  // The montage leaves each orbital's own rendered picture beside its scene.
  EXPECT_TRUE(std::filesystem::exists(Folder + "/f-mo3.png"));
}
