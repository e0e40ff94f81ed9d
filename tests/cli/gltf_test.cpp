// The binary glTF beside the scene: accepted by the Khronos validator, and
// its surface wound and lit from the outside.
#include <gtest/gtest.h>

#include <cstring>

#include "../molecule/classic_output.h"
#include "cli_fixture.h"
#include "render.h"
#include "scene/gltf_writer.h"

namespace {

const std::string ValidatorFolder = GLTF_VALIDATOR_DIR;

class GltfTest : public CliFixture {
 protected:
  GltfTest() {
    Write(Folder + "/in.mno", ClassicOutput({{"S", 0, 0, 0}, {"C", 1.8f, 0, 0}, {"Br", -1.9f, 0.3f, 0}, {"H", 2.2f, 1, 0.1f}}));
  }
};

}  // namespace

TEST_F(GltfTest, KhronosValidatorFindsNoErrors) {
  if (!Installed("node")) GTEST_SKIP() << "node is not installed";
  if (!std::filesystem::exists(ValidatorFolder + "/node_modules/gltf-validator")) {
    GTEST_SKIP() << "the validator is not installed: run scripts/install-gltf-validator.sh";
  }
  const std::vector<std::vector<std::string>> cases = {
      {"-t", "0.001"},                                  // both signs, dots and length bonds
      {"-t", "0.001", "--style", "publication"},        // balls, covalent bonds, element colours, see-through lobes
      {"-t", "0.001", "--no-structure", "-m", "2"},     // surface alone
      {"-t", "10"},                                     // no surface: atoms and bonds alone
      {"-t", "10", "--no-structure"},                   // nothing at all
  };
  for (const auto& options : cases) {
    std::string name;
    for (const auto& option : options) name += option + " ";
    SCOPED_TRACE(name);
    std::vector<std::string> words = options;
    words.insert(words.end(), {"--gltf", "out.glb", "in.mno"});
    const auto result = Run(words);
    ASSERT_EQ(result.Status, 0) << result.Error;
    const auto report = RunProcess({"node", std::string(SOURCE_DIR) + "/tests/cli/validate_gltf.js", ValidatorFolder,
                                    Folder + "/out.glb"});
    EXPECT_EQ(report.Status, 0) << report.Out << report.Error;
    EXPECT_EQ(report.Out.rfind("errors 0 ", 0), 0u) << report.Out;
  }
}

TEST_F(GltfTest, TheMeshIsWrittenOnlyWithTheScene) {
  std::filesystem::create_directory(Folder + "/locked");
  const auto result = Run({"-t", "0.001", "--gltf", "locked/missing/out.glb", "in.mno"});
  EXPECT_EQ(result.Status, 5);
  EXPECT_FALSE(std::filesystem::exists(Folder + "/out.pov")) << "no scene without its mesh";
}

namespace {

// The floats of the binary chunk from byte offset on.
std::vector<float> BinaryFloats(const std::string& glb, std::size_t offset, std::size_t count) {
  std::uint32_t jsonLength;
  std::memcpy(&jsonLength, glb.data() + 12, 4);
  const std::size_t binary = 20 + jsonLength + 8;
  std::vector<float> values(count);
  std::memcpy(values.data(), glb.data() + binary + offset, count * sizeof(float));
  return values;
}

}  // namespace

// A triangle of a positive lobe whose orbital rises towards +z (towards the
// nucleus) faces -z: its corners are stored clockwise as seen from +z and its
// normals point to -z with unit length; a negative lobe's faces the other way.
TEST(GltfWindingTest, FacesAndNormalsPointOutOfTheLobe) {
  const struct {
    bool positive;
    float normalZ;
    std::array<float, 3> secondCorner;
  } cases[] = {
      {true, -1, {{0, 0.5f, 0}}},   // turned round
      {false, 1, {{0.5f, 0, 0}}},   // kept
  };
  for (const auto& c : cases) {
    TriangleRecord record{{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 0, 0.02f}, {0, 0, 0.03f}, {0, 0, 0.01f}}, c.positive};
    const std::string glb = GltfBinary({record}, nullptr, 2, 1.6f, SceneLook());
    ASSERT_EQ(glb.substr(0, 4), "glTF");
    std::uint32_t length;
    std::memcpy(&length, glb.data() + 8, 4);
    EXPECT_EQ(length, glb.size());
    const auto positions = BinaryFloats(glb, 0, 9), normals = BinaryFloats(glb, 36, 9);
    EXPECT_EQ(positions[3], c.secondCorner[0]);
    EXPECT_EQ(positions[4], c.secondCorner[1]);
    for (int v = 0; v < 3; ++v) {
      EXPECT_EQ(normals[3 * v], 0);
      EXPECT_EQ(normals[3 * v + 2], c.normalZ);
    }
  }
}
