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
constexpr const char* ChiralLobes =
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
    "    NO.       ATOM               X         Y         Z\n\n"
    "     1         H               0.0000    0.0000    1.5000\n"
    "     2         H               0.0000    0.0000   -1.5000\n"
    "     3         H               2.5000    2.0000    0.0000\n"
    "     4         H              -2.5000    0.0000    0.0000\n\n\n";

class PictureTest : public CliFixture {
 protected:
  void SetUp() override {
    if (!Installed("povray")) GTEST_SKIP() << "povray is not installed";
    Write(Folder + "/lobes.mno", ChiralLobes);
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
