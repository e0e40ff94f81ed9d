// Pictures rendered by POV-Ray from the scenes dezoduvo-cli writes: which way
// round the molecule is seen, where it sits in the frame, and that every look
// parses.
#include <gtest/gtest.h>

#include "cli_fixture.h"
#include "render.h"

namespace {

// Four hydrogen 1s orbitals of orbital 1, in the classic layout: positive at
// +z (towards a viewer on +z) and at +x,+y, negative at -z (hidden behind the
// first) and at -x. Only a right-handed picture seen from +z shows red in the
// middle, red at the upper right and blue at the left.
std::string ChiralLobes(float dx = 0, float dy = 0, float dz = 0) {
  std::string text =
      " *  VECTORS  - FINAL EIGENVECTORS TO BE PRINTED\n"
      "          NO. OF FILLED LEVELS    =          2\n\n"
      "                EIGENVECTORS  \n\n"
      "    ROOT NO.    1          2          3          4\n\n"
      "     -11.12345    1.00000    2.00000    3.00000\n  \n  \n"
      "  S  H   1      0.70000    0.50000    0.50000    0.50000\n  \n"
      "  S  H   2     -0.70000    0.50000    0.50000    0.50000\n  \n"
      "  S  H   3      0.70000    0.50000    0.50000    0.50000\n  \n"
      "  S  H   4     -0.70000    0.50000    0.50000    0.50000\n  \n\n\n"
      "              NET ATOMIC CHARGES AND DIPOLE CONTRIBUTIONS\n\n"
      "          CARTESIAN COORDINATES \n\n"
      "    NO.       ATOM               X         Y         Z\n\n";
  const float atoms[4][3] = {{0, 0, 1.5f}, {0, 0, -1.5f}, {2.5f, 2, 0}, {-2.5f, 0, 0}};
  for (int a = 0; a < 4; ++a) {
    char line[128];
    std::snprintf(line, sizeof line, "%6d         H        %12.4f%10.4f%10.4f\n", a + 1, atoms[a][0] + dx,
                  atoms[a][1] + dy, atoms[a][2] + dz);
    text += line;
  }
  return text + "\n\n";
}

class PictureTest : public CliFixture {
 protected:
  void SetUp() override {
    if (!Installed("povray")) GTEST_SKIP() << "povray is not installed";
    Write(Folder + "/lobes.mno", ChiralLobes());
  }
  // Renders the scene into a small PPM without antialiasing.
  Picture Render(const std::string& scene, int width = 160, int height = 120) {
    const auto result = RunPovray(Folder, {"+W" + std::to_string(width), "+H" + std::to_string(height), "-A", "+FP",
                                           "+I" + scene, "+Opicture.ppm"});
    EXPECT_EQ(result.Status, 0) << result.Error;
    return ReadPpm(Read(Folder + "/picture.ppm"));
  }
};

TEST_F(PictureTest, DefaultSceneShowsTheMoleculeRightHandedFromPlusZ) {
  const auto scene = Run({"--no-structure", "-o", "lobes.pov", "lobes.mno"});
  ASSERT_EQ(scene.Status, 0) << scene.Error;
  const Picture picture = Render("lobes.pov");
  ASSERT_EQ(picture.Pixels.size(), 160u * 120u);
  // The default camera looks from the origin at the molecule 10 angstrom
  // ahead: a point (x, y) of the molecule's plane lands at
  // (80 + 12x, 60 - 12y) in a 160x120 picture.
  EXPECT_TRUE(Reddish(picture.At(80, 60))) << "the lobe towards the viewer is the positive one";
  EXPECT_TRUE(Reddish(picture.At(110, 36))) << "positive lobe at the upper right";
  EXPECT_TRUE(Bluish(picture.At(50, 60))) << "negative lobe at the left";
  EXPECT_FALSE(Reddish(picture.At(50, 84)) || Bluish(picture.At(50, 84))) << "nothing at the lower left";
}

}  // namespace

namespace {

// The smallest box round every pixel that is not the background.
struct Extent {
  int Left = 1 << 30, Top = 1 << 30, Right = -1, Bottom = -1;
};

Extent Drawn(const Picture& picture, const std::array<int, 3>& background) {
  Extent extent;
  for (int y = 0; y < picture.Height; ++y) {
    for (int x = 0; x < picture.Width; ++x) {
      const auto& p = picture.At(x, y);
      if (std::abs(p[0] - background[0]) + std::abs(p[1] - background[1]) + std::abs(p[2] - background[2]) < 30) continue;
      extent.Left = std::min(extent.Left, x);
      extent.Right = std::max(extent.Right, x);
      extent.Top = std::min(extent.Top, y);
      extent.Bottom = std::max(extent.Bottom, y);
    }
  }
  return extent;
}

}  // namespace

// Wherever the molecule lies and whatever the picture's shape, the fit view
// centres it and fills the picture up to a small margin on the tighter side.
TEST_F(PictureTest, FitViewCentresAndFillsWhereverTheMoleculeIs) {
  const struct {
    float offset[3];
    int width, height;
  } cases[] = {
      {{0, 0, 0}, 160, 120},
      {{20, 0, 0}, 160, 120},
      {{-150, 120, 200}, 160, 120},
      {{0, 20, -20}, 90, 160},  // a tall picture: the width is the tighter side
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.offset[0]) + "," + std::to_string(c.offset[1]) + "," + std::to_string(c.offset[2]) +
                 " in " + std::to_string(c.width) + "x" + std::to_string(c.height));
    Write(Folder + "/far.mno", ChiralLobes(c.offset[0], c.offset[1], c.offset[2]));
    const std::string size = std::to_string(c.width) + "x" + std::to_string(c.height);
    // --render fixes the aspect; the test renders the scene itself.
    const auto scene = Run({"--view", "fit", "--render=" + size, "-o", "far.pov", "far.mno"});
    ASSERT_EQ(scene.Status, 0) << scene.Error;
    const Picture picture = Render("far.pov", c.width, c.height);
    ASSERT_EQ(picture.Pixels.size(), static_cast<std::size_t>(c.width * c.height));
    const Extent drawn = Drawn(picture, {0, 0, 0});
    ASSERT_GE(drawn.Right, 0) << "nothing drawn";
    const int margins[4] = {drawn.Left, drawn.Top, c.width - 1 - drawn.Right, c.height - 1 - drawn.Bottom};
    for (const int margin : margins) EXPECT_GE(margin, 1) << "touches an edge";
    EXPECT_LE(std::abs(drawn.Left - margins[2]), 3) << "centred across";
    EXPECT_LE(std::abs(drawn.Top - margins[3]), 3) << "centred up and down";
    const double fillX = (drawn.Right - drawn.Left + 1.0) / c.width, fillY = (drawn.Bottom - drawn.Top + 1.0) / c.height;
    EXPECT_GE(std::max(fillX, fillY), 0.85) << "fills the picture";
  }
}

// Every look option alone and together: POV-Ray parses and renders each scene.
TEST_F(PictureTest, EveryCombinationOfTheLookOptionsRenders) {
  const std::vector<std::vector<std::string>> combinations = {
      {"--style", "publication"},
      {"--style", "publication", "--label", "--atoms", "dots", "--bonds", "length", "--background", "none"},
      {"--view", "fit", "--orient", "principal", "--rotate", "30,-45,10"},
      {"--orient", "principal", "--label"},
      {"--rotate", "0,0,90", "--background", "#ffffff", "--lobe-colours", "orange,purple"},
      {"--lobe-colours", ".2,.3,.4/1,1,0", "--lobe-transparency", "0.5", "--atoms", "balls"},
      {"--bonds", "covalent", "--view", "fit", "--label", "--no-structure"},
      {"--style", "publication", "--frontier", "1", "--label"},
  };
  for (const auto& options : combinations) {
    std::string name;
    for (const auto& option : options) name += option + " ";
    SCOPED_TRACE(name);
    std::vector<std::string> words = options;
    words.insert(words.end(), {"-s", "2", "--render=48x36", "-o", "look.pov", "lobes.mno"});
    const auto result = Run(words);
    EXPECT_EQ(result.Status, 0) << result.Error;
  }
}

// Turns act about the screen's axes, in the picture: a half turn about z puts
// the upper right lobe at the lower left; one about y brings the negative
// lobe to the front and mirrors left and right. The classic camera keeps the
// centroid, (0, 0.5, 0), where it was.
TEST_F(PictureTest, RotationsTurnThePictureAboutTheScreenAxes) {
  const struct {
    const char* rotate;
    int x, y;
    bool red;
  } cases[] = {
      {"0,0,180", 80, 48, true},  {"0,0,180", 50, 72, true},  {"0,0,180", 110, 48, false},
      {"0,180,0", 80, 60, false}, {"0,180,0", 50, 36, true},  {"0,180,0", 110, 60, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.rotate) + " at " + std::to_string(c.x) + "," + std::to_string(c.y));
    const auto scene = Run({"--no-structure", "--rotate", c.rotate, "-o", "turned.pov", "lobes.mno"});
    ASSERT_EQ(scene.Status, 0) << scene.Error;
    const Picture picture = Render("turned.pov");
    ASSERT_EQ(picture.Pixels.size(), 160u * 120u);
    EXPECT_TRUE(c.red ? Reddish(picture.At(c.x, c.y)) : Bluish(picture.At(c.x, c.y)));
  }
}

// The caption is set in a font POV-Ray finds, in the strip kept for it under
// the molecule, dark on the publication look's white.
TEST_F(PictureTest, CaptionAppearsUnderTheMolecule) {
  const auto count = [this](const std::vector<std::string>& extra) {
    // Without the atoms, every dark grey pixel is the caption's: the lobes are coloured.
    std::vector<std::string> words = {"--style", "publication", "--no-structure", "-s", "4", "-o", "caption.pov",
                                      "lobes.mno"};
    words.insert(words.begin(), extra.begin(), extra.end());
    const auto scene = Run(words);
    EXPECT_EQ(scene.Status, 0) << scene.Error;
    const Picture picture = Render("caption.pov");
    int dark = 0;
    for (int y = picture.Height * 88 / 100; y < picture.Height; ++y) {
      for (int x = 0; x < picture.Width; ++x) {
        const auto& p = picture.At(x, y);
        dark += p[0] + p[1] + p[2] < 200 && std::abs(p[0] - p[1]) < 25 && std::abs(p[1] - p[2]) < 25;
      }
    }
    return dark;
  };
  // A lobe's rim may shade a pixel or two to grey.
  EXPECT_LT(count({}), 5);
  EXPECT_GT(count({"--label"}), 40);
}
