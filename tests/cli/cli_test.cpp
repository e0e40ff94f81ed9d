// dezoduvo-cli as a user runs it: options, exit statuses, messages, and scenes
// that POV-Ray renders.
#include <gtest/gtest.h>

#include "../shell/run_fixture.h"
#include "process.h"
#include "render.h"

namespace {

// The path to the program under test comes from the CLI_PROGRAM macro.
const std::string Program = CLI_PROGRAM;

}  // namespace

class CliTest : public RunFixture {
 protected:
  // Runs in the test folder, so relative names such as in.mno and out.pov resolve there.
  ProcessResult Cli(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), Program);
    return RunProcess(arguments, Folder);
  }
  // A private home keeps POV-Ray from complaining about a missing user configuration.
  ProcessResult Povray(const std::vector<std::string>& arguments) {
    std::filesystem::create_directories(Folder + "/home/.povray/3.7");
    Write(Folder + "/home/.povray/3.7/povray.conf", "");
    // -D turns off POV-Ray's preview display so the render runs without a window.
    std::vector<std::string> words = {"env", "HOME=" + Folder + "/home", "povray", "-D"};
    words.insert(words.end(), arguments.begin(), arguments.end());
    return RunProcess(words, Folder);
  }
};

// Without -o, the CLI writes out.pov in the folder. That file and the "-o -" standard output must
// both equal, byte for byte, the scene the in-process run writes with a threshold of 0.001.
TEST_F(CliTest, WritesTheSameSceneAsTheRunWithTheSameDefaults) {
  RunPaths paths = Paths;
  paths.Output = Folder + "/run.pov";
  Settings defaults;
  defaults.Threshold = 0.001f;
  RecordingWindow window;
  ASSERT_EQ(RunCalculation(window, paths, defaults).Outcome, RunOutcome::Success);
  const auto result = Cli({"-q", "-p", "pm3r.txt", "-t", "0.001", "in.mno"});
  EXPECT_EQ(result.Status, 0) << result.Error;
  EXPECT_EQ(Read(Folder + "/out.pov"), Read(paths.Output));
  const auto toStandardOutput = Cli({"-q", "-p", "pm3r.txt", "-t", "0.001", "-o", "-", "in.mno"});
  EXPECT_EQ(toStandardOutput.Out, Read(paths.Output));
}

// Statuses follow the table: 2 for bad command lines, 3 for input problems, 4 for parameter files
// and 5 for unwritable output. No failing case may leave out.pov behind.
TEST_F(CliTest, ExitStatusAndMessageSayWhatWentWrong) {
  Write(Folder + "/bad.txt", "11\n");
  const struct {
    const char* name;
    std::vector<std::string> arguments;
    int status;
    const char* message;
  } cases[] = {
      {"no input", {"-p", "pm3r.txt"}, 2, "no input file given"},
      {"unknown option", {"--colour", "in.mno"}, 2, "unknown option --colour"},
      {"scale out of range", {"-s", "101", "in.mno"}, 2, "from 1 to 100"},
      {"threshold not a number", {"-t", "0.05x", "in.mno"}, 2, "is not a number"},
      {"missing value", {"in.mno", "-o"}, 2, "needs a value"},
      {"render to standard output", {"--render", "-o", "-", "in.mno"}, 2, "--render"},
      {"missing input", {"-p", "pm3r.txt", "none.mno"}, 3, "Input file error. none.mno"},
      {"orbital past the last", {"-p", "pm3r.txt", "-m", "9", "in.mno"}, 3, "no orbital 9"},
      {"missing parameters", {"-p", "none.txt", "in.mno"}, 4, "Cannot open the parameter file none.txt"},
      {"malformed parameters", {"-p", "bad.txt", "in.mno"}, 4, "Parameter file error in bad.txt"},
      {"output folder missing", {"-p", "pm3r.txt", "-o", "no/out.pov", "in.mno"}, 5, "Cannot write output file."},
      {"homo without levels", {"--homo", "-p", "pm3r.txt", "pm3r.txt"}, 3, "Cannot find HOMO/LUMO"},
      {"homo and lumo", {"--homo", "--lumo", "in.mno"}, 2, "options --homo and --lumo both choose the orbital"},
      {"a number and the homo", {"-m", "2", "--homo", "in.mno"}, 2, "options -m and --homo both choose the orbital"},
      {"the lumo and a number", {"--lumo", "--mo=2", "in.mno"}, 2, "options --lumo and --mo both choose the orbital"},
      {"threshold 0", {"-t", "0", "in.mno"}, 2, "option -t: \"0\" is not a number above 0"},
      {"threshold -0", {"--threshold=-0", "in.mno"}, 2, "\"-0\" is not a number above 0"},
      {"negative threshold", {"-t", "-0.05", "in.mno"}, 2, "\"-0.05\" is not a number above 0"},
      {"homo of a missing input", {"--homo", "-p", "pm3r.txt", "none.mno"}, 3,
       "Input file error. none.mno: cannot open none.mno"},
      {"lumo of a missing input", {"--lumo", "-p", "pm3r.txt", "none.mno"}, 3,
       "Input file error. none.mno: cannot open none.mno"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto result = Cli(c.arguments);
    EXPECT_EQ(result.Status, c.status);
    EXPECT_NE(result.Error.find(c.message), std::string::npos) << result.Error;
    EXPECT_FALSE(std::filesystem::exists(Folder + "/out.pov"));
  }
}

// Water has 3 filled levels, so --homo must report orbital 3 and --lumo orbital 4, both on
// standard error.
TEST_F(CliTest, HomoAndLumoComeFromTheFilledLevels) {
  Write(Paths.Input, ClassicOutput({{"O", 0, 0, 0}, {"H", 0.96f, 0, 0}, {"H", -0.24f, 0.93f, 0}}));
  const auto homo = Cli({"--homo", "-p", "pm3r.txt", "in.mno"});
  EXPECT_EQ(homo.Status, 0) << homo.Error;
  EXPECT_NE(homo.Error.find("orbital 3,"), std::string::npos) << homo.Error;
  const auto lumo = Cli({"--lumo", "-p", "pm3r.txt", "in.mno"});
  EXPECT_NE(lumo.Error.find("orbital 4,"), std::string::npos) << lumo.Error;
}

TEST_F(CliTest, HelpAndVersion) {
  const auto help = Cli({"--help"});
  EXPECT_EQ(help.Status, 0);
  EXPECT_NE(help.Out.find("Usage: dezoduvo-cli"), std::string::npos);
  const auto version = Cli({"--version"});
  EXPECT_EQ(version.Status, 0);
  // rfind at position 0 tests that the version text starts with the program name.
  EXPECT_EQ(version.Out.rfind("dezoduvo-cli ", 0), 0u);
}

TEST_F(CliTest, PovrayRendersBothSignsAndTheStructure) {
  if (!Installed("povray")) GTEST_SKIP() << "povray is not installed";
  // A p-type orbital over an S-H-O chain: red and blue lobes, an undeclared-by-default colour for S.
  Write(Paths.Parameters,
        "5\nH 0.967807 1\nC 1.565085 1.842345 2\nN 2.028094 2.313728 2\nO 3.796544 2.389402 2\n"
        "S 1.891185 1.658972 2\n");
  Write(Paths.Input, ClassicOutput({{"S", 0, 0, 0}, {"H", 1.3f, 0, 0}, {"O", -1.5f, 0.2f, 0}}));
  const auto scene = Cli({"-q", "-p", "pm3r.txt", "-m", "2", "-t", "0.002", "in.mno"});
  ASSERT_EQ(scene.Status, 0) << scene.Error;
  // The scene must carry the colour declaration for Atom4 before it is worth rendering.
  ASSERT_NE(Read(Folder + "/out.pov").find("#declare Atom4 = color rgb<1,1,.19>;\n"), std::string::npos);
  const auto render = Povray({"+W160", "+H120", "-A", "+FP", "+Iout.pov", "+Oout.ppm"});
  ASSERT_EQ(render.Status, 0) << render.Error;
  int red = 0, blue = 0;
  for (const auto& pixel : ReadPpm(Read(Folder + "/out.ppm")).Pixels) {
    // A pixel counts as red or blue only when that channel is above 100 and the other two are both
    // below 60, so grey or white atoms and the background count as neither.
    red += pixel[0] > 100 && pixel[1] < 60 && pixel[2] < 60;
    blue += pixel[2] > 100 && pixel[0] < 60 && pixel[1] < 60;
  }
  EXPECT_GT(red, 20);
  EXPECT_GT(blue, 20);
}

TEST_F(CliTest, RenderOptionWritesAPictureBesideTheScene) {
  if (!Installed("povray")) GTEST_SKIP() << "povray is not installed";
  Values.Threshold = 10.0f;  // an empty surface must render too
  const auto result = Cli({"-q", "-p", "pm3r.txt", "-t", "10", "-o", "empty.pov", "--render=64x48", "in.mno"});
  ASSERT_EQ(result.Status, 0) << result.Error;
  // The picture is written beside the scene under the scene's base name. Its first 8 bytes must be
  // the PNG signature even when the surface is empty.
  EXPECT_EQ(Read(Folder + "/empty.png").substr(0, 8), "\x89PNG\r\n\x1a\n");
}
