// The calculation run end to end through a recording window.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>

#include "molecule/molecule.h"
#include "run_fixture.h"
#include "shell/messages.h"

namespace {

const std::vector<std::string> IdleAgain = {"progress 100", "progress 0", "enable"};

// The last count events, or all of them when there are fewer; the min keeps the start from running
// before begin().
std::vector<std::string> Tail(const std::vector<std::string>& events, std::size_t count) {
  return std::vector<std::string>(events.end() - static_cast<long>(std::min(count, events.size())), events.end());
}

}  // namespace

using CalculationRunTest = RunFixture;

// Progress after each of the twelve slabs is truncated: 1/12 gives 8, 2/12 gives 16, 11/12 gives
// 91. After "progress 100" the window drops back to 0 and is enabled.
TEST_F(CalculationRunTest, OneAtomWalksTwelveSlabsWithTheirProgress) {
  const RunResult result = RunCalculation(Window, Paths, Values);
  EXPECT_EQ(result.Outcome, RunOutcome::Success);
  EXPECT_GT(result.Triangles, 0);
  const std::vector<std::string> expected = {
      "disable",     "progress 0",  "progress 8",  "progress 16", "progress 25", "progress 33", "progress 41",
      "progress 50", "progress 58", "progress 66", "progress 75", "progress 83", "progress 91", "progress 100",
      "progress 0",  "enable"};
  EXPECT_EQ(Window.Events, expected);
  // The file starts with the header. BondFinish is followed at once by the mesh, then the Mol
  // union, and the trailer ends it with both objects.
  const std::string scene = Read(Paths.Output);
  EXPECT_EQ(scene.rfind("#declare positive", 0), 0u);
  EXPECT_NE(scene.find("#declare BondFinish = finish {}\n#declare mo = mesh{smooth_triangle{ <"), std::string::npos);
  EXPECT_NE(scene.find("#declare AtomRadius=0.2;\n#declare Mol = union {sphere { <0,0,0>"), std::string::npos);
  EXPECT_TRUE(EndsWith(scene, "}\nobject { mo scale <1,1,-1> translate <0,0,40> }\nobject { Mol scale <1,1,-1> translate <0,0,40> }\n"));
  // Only input, output and parameter file remain, so the run leaves no temporary file behind.
  EXPECT_EQ(FolderEntries(), (std::vector<std::string>{"in.mno", "out.pov", "pm3r.txt"}));
}

TEST_F(CalculationRunTest, WithoutStructureNothingOfTheModelIsWritten) {
  Window.Structure = false;
  ASSERT_EQ(RunCalculation(Window, Paths, Values).Outcome, RunOutcome::Success);
  const std::string scene = Read(Paths.Output);
  EXPECT_EQ(scene.find("AtomRadius"), std::string::npos);
  EXPECT_EQ(scene.find("Mol"), std::string::npos);
  EXPECT_TRUE(EndsWith(scene, "}\nobject { mo scale <1,1,-1> translate <0,0,40> }\n"));
}

// A threshold of 10 leaves no triangle for the default input, so the mesh becomes the empty union
// and the file is still complete.
TEST_F(CalculationRunTest, NoSurfaceGivesACompleteFileWithAnEmptyUnion) {
  Values.Threshold = 10.0f;
  Window.Structure = false;
  ASSERT_EQ(RunCalculation(Window, Paths, Values).Outcome, RunOutcome::Success);
  EXPECT_EQ(Read(Paths.Output),
            "#declare positive = texture { pigment {color rgb <1,0,0> } }\n"
            "#declare negative = texture { pigment  {color rgb <0,0,1> } }\n"
            "#declare Atom0 = color rgb<1,1,1>;\n"
            "#declare Atom1 = color rgb<.3,.3,.3>;\n"
            "#declare Atom2 = color rgb<0,0,1>;\n"
            "#declare Atom3 = color rgb<1,0,0>;\n"
            "#declare BondFinish = finish {}\n"
            "#declare mo = union {}\n"
            "camera { location <0,0,0>\n"
            "look_at <0,0,10> }\n"
            "light_source { <0,0,0> color rgb<0.5,0.5,0.5> }\n"
            "light_source { <20,10,-10> color rgb 1 }\n"
            "object { mo scale <1,1,-1> translate <0,0,40> }\n");
}

// Each refusal must leave the existing output as "precious" and produce exactly one event, the
// message, with no disable or progress around it.
TEST_F(CalculationRunTest, RefusalsBeforeTheWalkTouchNothing) {
  Write(Paths.Output, "precious");
  struct Case {
    const char* name;
    RunPaths paths;
    RunOutcome outcome;
    const char* message;
  };
  RunPaths noInput = Paths, missingInput = Paths, badInput = Paths;
  noInput.Input.clear();
  missingInput.Input = Folder + "/missing.mno";
  // The parameter file stands in as an input that parses as no MOPAC output.
  badInput.Input = Paths.Parameters;
  const Case cases[] = {
      {"no input path", noInput, RunOutcome::NoInput, NoInputMessage},
      {"missing input", missingInput, RunOutcome::InputError, InputErrorMessage},
      {"not a MOPAC output", badInput, RunOutcome::InputError, InputErrorMessage},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Window.Events.clear();
    EXPECT_EQ(RunCalculation(Window, c.paths, Values).Outcome, c.outcome);
    EXPECT_EQ(Window.Events, std::vector<std::string>{std::string("message Dezoduvo error: ") + c.message});
    EXPECT_EQ(Read(Paths.Output), "precious");
  }
}

// A missing parameter file is thrown as ParameterFileError rather than returned as an outcome,
// before any window event and before the output exists.
TEST_F(CalculationRunTest, MissingParameterFileRaisesBeforeAnythingChanges) {
  Paths.Parameters = Folder + "/none.txt";
  EXPECT_THROW(RunCalculation(Window, Paths, Values), ParameterFileError);
  EXPECT_TRUE(Window.Events.empty());
  EXPECT_FALSE(std::filesystem::exists(Paths.Output));
}

// Each output is a place that cannot receive the scene: no parent folder, a folder, an empty name,
// a device whose writes fail, and the input's own path.
TEST_F(CalculationRunTest, UnwritableOutputIsReportedAndLeavesNoTrace) {
  mkdir((Folder + "/folder").c_str(), 0755);
  const struct {
    const char* name;
    std::string output;
  } cases[] = {
      {"missing folder", Folder + "/missing/out.pov"},
      {"a folder", Folder + "/folder"},
      {"empty name", ""},
      {"full device", "/dev/full"},
      {"the input itself", Paths.Input},
  };
  const std::string input = Read(Paths.Input);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Window.Events.clear();
    Paths.Output = c.output;
    EXPECT_EQ(RunCalculation(Window, Paths, Values).Outcome, RunOutcome::OutputError);
    EXPECT_NE(std::find(Window.Events.begin(), Window.Events.end(),
                        std::string("message Dezoduvo error: ") + OutputErrorMessage),
              Window.Events.end());
    // Even a failed write ends by resetting progress and enabling the window.
    EXPECT_EQ(Tail(Window.Events, 2), (std::vector<std::string>{"progress 0", "enable"}));
    EXPECT_EQ(FolderEntries(), (std::vector<std::string>{"folder", "in.mno", "pm3r.txt"}));
  }
  // Pointing the output at the input must not alter the input.
  EXPECT_EQ(Read(Paths.Input), input);
}

// The old 100000-byte file must be gone entirely, not just overwritten at its start. Its mode 0640
// must be kept, and the link must stay a link whose target receives the scene.
TEST_F(CalculationRunTest, AnExistingFileIsReplacedWholeAndALinkIsFollowed) {
  Write(Paths.Output, std::string(100000, 'x'));
  chmod(Paths.Output.c_str(), 0640);
  const std::string link = Folder + "/link.pov";
  std::filesystem::create_symlink("out.pov", link);
  Paths.Output = link;
  ASSERT_EQ(RunCalculation(Window, Paths, Values).Outcome, RunOutcome::Success);
  EXPECT_TRUE(std::filesystem::is_symlink(link));
  const std::string scene = Read(Folder + "/out.pov");
  EXPECT_EQ(scene.rfind("#declare positive", 0), 0u);
  EXPECT_EQ(scene.find("xxxxxxxx"), std::string::npos);
  struct stat info;
  stat((Folder + "/out.pov").c_str(), &info);
  EXPECT_EQ(info.st_mode & 0777, 0640u);
  EXPECT_EQ(FolderEntries(), (std::vector<std::string>{"in.mno", "link.pov", "out.pov", "pm3r.txt"}));
}

// Asks to stop once the walk has reported Slabs slabs.
class CancellingWindow : public RecordingWindow {
 public:
  // The starting "progress 0" is not counted, so the request comes after Slabs reported slabs.
  bool CancelRequested() const override {
    return std::count_if(Events.begin(), Events.end(), [](const std::string& event) {
             return event.rfind("progress ", 0) == 0 && event != "progress 0";
           }) >= Slabs;
  }
  long Slabs = 1;
};

// With 11 slabs, cancelling happens after the 11th of the twelve reports (8 to 91). Even that
// late, the run reports no "progress 100" and no message, and keeps the old file or creates none.
TEST_F(CalculationRunTest, ACancelledRunWritesNothingAndLeavesTheOldFile) {
  const struct {
    const char* name;
    long slabs;
    int threads;
    bool existing;
  } cases[] = {
      {"after the first slab", 1, 1, false},
      {"after the first slab, walked on two threads", 1, 2, true},
      {"after the last slab", 11, 2, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(Paths.Output);
    if (c.existing) Write(Paths.Output, "old contents\n");
    CancellingWindow window;
    window.Slabs = c.slabs;
    const RunResult result = RunCalculation(window, Paths, Values, c.threads);
    EXPECT_EQ(result.Outcome, RunOutcome::Cancelled);
    EXPECT_EQ(std::count(window.Events.begin(), window.Events.end(), "progress 100"), 0);
    EXPECT_EQ(Tail(window.Events, 2), (std::vector<std::string>{"progress 0", "enable"}));
    for (const std::string& event : window.Events) EXPECT_EQ(event.rfind("message", 0), std::string::npos);
    if (c.existing) {
      EXPECT_EQ(Read(Paths.Output), "old contents\n");
      EXPECT_EQ(FolderEntries(), (std::vector<std::string>{"in.mno", "out.pov", "pm3r.txt"}));
    } else {
      EXPECT_EQ(FolderEntries(), (std::vector<std::string>{"in.mno", "pm3r.txt"}));
    }
  }
}

// Atoms 10000 angstrom apart at scale 100 are refused after "disable" but before any progress, and
// no output file is created.
TEST_F(CalculationRunTest, AGridThatDoesNotFitIsRefused) {
  Write(Paths.Input, ClassicOutput({{"H", -5000, 0, 0}, {"H", 5000, 0, 0}}));
  Values.Scale = 100;
  const RunResult result = RunCalculation(Window, Paths, Values);
  EXPECT_EQ(result.Outcome, RunOutcome::GridTooLarge);
  EXPECT_EQ(Window.Events,
            (std::vector<std::string>{"disable", std::string("message Dezoduvo error: ") + GridTooLargeMessage,
                                      "progress 0", "enable"}));
  EXPECT_FALSE(std::filesystem::exists(Paths.Output));
}
