// The calculation run: from the two input files to a complete scene file,
// driven through a small window interface so it runs without a window.
#pragma once

#include <string>

#include "scene/scene_look.h"
#include "scene/structure_view.h"
#include "surface/cube_file.h"
#include "surface/field_sampler.h"
#include "surface/surface.h"
#include "shell/settings.h"

// What the run needs of its window.
class CalculationWindow {
 public:
  virtual ~CalculationWindow() = default;
  // A modal message with a single OK button and no icon.
  virtual void ShowMessage(const std::string& text, const std::string& title) = 0;
  virtual void SetCalculateEnabled(bool enabled) = 0;
  // 0 to 100.
  virtual void SetProgress(int position) = 0;
  virtual bool ShowStructure() const = 0;
  // Asked, with the estimate, when the scene would not fit the room for it
  // (see SceneFits); true writes it anyway.
  virtual bool AcceptLargeScene(const std::string& /*estimate*/) { return false; }
  // Asked after every slab of the grid walk; true ends the run with nothing
  // written and the output path as it was.
  virtual bool CancelRequested() const { return false; }
};

struct RunPaths {
  std::string Parameters;
  std::string Input;
  std::string Output;
  // The scene goes to standard output instead of the output path.
  bool OutputToStandardOutput = false;
};

// What a run makes beyond the classic scene.
struct RunExtras {
  SceneLook Look;
  // Also write the surface and the structure as binary glTF here; empty: not.
  std::string Gltf;
  // Also write the sampled orbital as a Gaussian cube file here; empty: not.
  std::string Cube;
  // False: only the glTF and cube files, no scene.
  bool Scene = true;
};

enum class RunOutcome { Success, NoInput, InputError, GridTooLarge, OutputError, Cancelled };

struct RunResult {
  RunOutcome Outcome = RunOutcome::Success;
  std::string Detail;  // why, where one is known
  long long Triangles = 0;
};

// One run. A parameter file that cannot be used throws ParameterFileError,
// with nothing written and the window untouched; any error raised later
// leaves the window idle and the output path as it was.
// threads computes the grid walk (0: one per hardware thread); the file is
// the same for every count.
RunResult RunCalculation(CalculationWindow& window, const RunPaths& paths, const Settings& settings, int threads = 0);
// The same run with another look or further outputs; default extras write
// the classic scene.
RunResult RunCalculation(CalculationWindow& window, const RunPaths& paths, const Settings& settings,
                         const RunExtras& extras, int threads = 0);

// What the files of one orbital are made from, whichever basis gives the
// field: the sampler in grid units, the atoms as drawn, the box walked, and
// for the cube file the atoms in angstrom and the orbital's description.
struct SceneSource {
  const FieldSampler* Sampler = nullptr;
  StructureView View;
  GridBox Box;
  std::vector<CubeAtom> CubeAtoms;
  std::string CubeTitle;
  double AngstromPerBohr = 0.529177210903;
};

// Writes the scene, glTF and cube files of a source whose input has been
// read; the caller has disabled Calculate. Every file appears whole or not
// at all; a refused, failed or cancelled run leaves every path as it was.
RunResult WriteSceneFiles(CalculationWindow& window, const RunPaths& paths, const Settings& settings,
                          const RunExtras& extras, const SceneSource& source, int threads);
