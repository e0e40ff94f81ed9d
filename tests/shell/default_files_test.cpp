// The names the programs pick on their own: where the parameter file is
// looked for, the scene named after its input, the picture after its scene;
// and the reason given when no count of filled levels is found.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "../temporary_folder.h"
#include "shell/default_files.h"
#include "shell/homo_lumo.h"

namespace {

TEST(SceneNameForInput, NamesTheSceneAfterInputAndOrbitalBesideTheInput) {
  struct Case {
    const char* Input;
    int Mo;
    const char* Scene;
  };
  const Case cases[] = {
      {"/data/pyridine.out", 21, "/data/pyridine-mo21.pov"},
      {"pyridine.aux", 1, "pyridine-mo1.pov"},
      {"/data/benzene-mopac7.OUT", 15, "/data/benzene-mopac7-mo15.pov"},
      // Only the last extension goes, and a dot in a folder is no extension.
      {"/runs/v1.2/water.opt.out", 4, "/runs/v1.2/water.opt-mo4.pov"},
      {"/runs/v1.2/water", 4, "/runs/v1.2/water-mo4.pov"},
      // A hidden file keeps its name; a folder alone still gets a file name.
      {"/home/me/.out", 2, "/home/me/.out-mo2.pov"},
      {"/data/", 3, "/data/scene-mo3.pov"},
      {"/data/pyridine.out", -3, "/data/pyridine-mo-3.pov"},
  };
  for (const Case& c : cases) EXPECT_EQ(SceneNameForInput(c.Input, c.Mo), c.Scene) << c.Input;
}

TEST(PictureName, ReplacesOnlyTheScenesExtension) {
  const std::pair<const char*, const char*> cases[] = {
      {"/data/benzene-mo15.pov", "/data/benzene-mo15.png"},
      {"out.pov", "out.png"},
      {"/runs/v1.2/scene", "/runs/v1.2/scene.png"},
      {"/home/me/.pov", "/home/me/.pov.png"},
  };
  for (const auto& [scene, picture] : cases) EXPECT_EQ(PictureName(scene), picture) << scene;
}

class DefaultParameterPathTest : public TemporaryFolderTest {};

TEST_F(DefaultParameterPathTest, WorkingDirectoryFirstThenEachFolderInTurn) {
  for (const char* folder : {"/local", "/installed", "/built", "/source"}) {
    std::filesystem::create_directories(Folder + folder);
  }
  const std::string local = Folder + "/local/pm3r.txt";
  const std::vector<std::string> folders = {Folder + "/installed", Folder + "/built", Folder + "/source"};
  // Nowhere: the working directory's name, so the refusal says where it looked.
  EXPECT_EQ(DefaultParameterPath(local, folders), local);
  Write(Folder + "/source/pm3r.txt", "x");
  EXPECT_EQ(DefaultParameterPath(local, folders), Folder + "/source/pm3r.txt");
  Write(Folder + "/built/pm3r.txt", "x");
  EXPECT_EQ(DefaultParameterPath(local, folders), Folder + "/built/pm3r.txt");
  Write(Folder + "/installed/pm3r.txt", "x");
  EXPECT_EQ(DefaultParameterPath(local, folders), Folder + "/installed/pm3r.txt");
  Write(local, "x");
  EXPECT_EQ(DefaultParameterPath(local, folders), local);
}

TEST(ParameterFolders, ProgramsOwnInstallationComesFirst) {
  const std::vector<std::string> folders = ParameterFolders();
  ASSERT_FALSE(folders.empty());
  // Beside the running program: an installation under any prefix finds its copy.
  const std::string self = std::filesystem::read_symlink("/proc/self/exe").parent_path();
  EXPECT_EQ(folders.front(), std::filesystem::path(self).parent_path().native() + "/share/dezoduvo");
  EXPECT_EQ(folders.back(), std::string(SOURCE_DIR) + "/data");
}

class HomoLumoFailureTest : public TemporaryFolderTest {};

TEST_F(HomoLumoFailureTest, SaysWhichFileAndWhatIsWrongWithIt) {
  Write(Folder + "/text.out", " FILLED Levels = 4\n");
  std::filesystem::create_directory(Folder + "/folder.out");
  const std::pair<std::string, std::string> cases[] = {
      {Folder + "/gone.out", "cannot open " + Folder + "/gone.out: No such file or directory"},
      {Folder + "/folder.out", Folder + "/folder.out is a folder"},
      {Folder + "/text.out", Folder + "/text.out states no number of filled levels (\"LEVELS = N\")"},
  };
  for (const auto& [path, reason] : cases) EXPECT_EQ(HomoLumoFailure(path), reason);
}

}  // namespace
