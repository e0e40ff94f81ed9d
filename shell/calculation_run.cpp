// The calculation run: read, convert to grid units, write the scene.
#include "shell/calculation_run.h"

#include <cstdint>
#include <filesystem>
#include <limits>
#include <locale>
#include <sstream>
#include <system_error>

#include "molecule/molecule.h"
#include "mopac/elements.h"
#include "scene/gltf_writer.h"
#include "scene/scene_look.h"
#include "scene/scene_writer.h"
#include "scene/structure_view.h"
#include "shell/messages.h"
#include "shell/run_steps.h"
#include "shell/output_file.h"
#include "shell/scene_size.h"
#include "surface/fast_walk.h"
#include "surface/orbital_sampler.h"
#include "surface/surface.h"

namespace {

// Unwinds the grid walk from its progress report; the output file is
// discarded on the way out.
struct RunCancelled {};

bool SameFile(const std::string& first, const std::string& second) {
  std::error_code error;
  return std::filesystem::equivalent(first, second, error) && !error;
}

}  // namespace

RunResult RunCalculation(CalculationWindow& window, const RunPaths& paths, const Settings& settings, int threads) {
  return RunCalculation(window, paths, settings, RunExtras(), threads);
}

RunResult RunCalculation(CalculationWindow& window, const RunPaths& paths, const Settings& settings,
                         const RunExtras& extras, int threads) {
  if (paths.Input.empty()) return Refuse(window, RunOutcome::NoInput, NoInputMessage, "no input file given");

  Molecule molecule(paths.Parameters);
  std::string why;
  // The reader counts orbitals in 16 bits; a larger number (a count of filled
  // levels from a damaged file) must not wrap round to another orbital.
  if (settings.MoNumber > std::numeric_limits<std::int16_t>::max()) {
    return Refuse(window, RunOutcome::InputError, InputErrorMessage,
                  paths.Input + ": no orbital " + std::to_string(settings.MoNumber) + " in the eigenvectors");
  }
  if (settings.MoNumber < std::numeric_limits<std::int16_t>::min()) {
    return Refuse(window, RunOutcome::InputError, InputErrorMessage,
                  paths.Input + ": orbital number " + std::to_string(settings.MoNumber) + " is below 1");
  }
  if (!molecule.ReadMopac(paths.Input, static_cast<std::int16_t>(settings.MoNumber), &why)) {
    return Refuse(window, RunOutcome::InputError, InputErrorMessage, paths.Input + ": " + why);
  }

  IdleOnExit idle(window);
  molecule.ApplyScale(static_cast<float>(settings.Scale));
  // After ApplyScale: the cutoff is converted with the scale stored there.
  molecule.SetCutoff(settings.Cutoff);
  SceneSource source;
  if (!ComputeGridBox(molecule, settings.Scale, source.Box, &why)) {
    return Refuse(window, RunOutcome::GridTooLarge, GridTooLargeMessage, why);
  }
  const OrbitalSampler sampler(molecule);
  source.Sampler = &sampler;
  source.View = ViewOf(molecule);
  if (!extras.Cube.empty()) {
    for (std::int16_t i = 0; i < molecule.AtomCount; ++i) {
      const int element = molecule.AtomElement[i];
      const bool known = element >= 0 && element < MaxElements;
      source.CubeAtoms.push_back({known ? AtomicNumber(molecule.Elements.Symbol[element]) : 0,
                                  static_cast<double>(molecule.AtomX[i]) / settings.Scale,
                                  static_cast<double>(molecule.AtomY[i]) / settings.Scale,
                                  static_cast<double>(molecule.AtomZ[i]) / settings.Scale});
    }
    source.CubeTitle = "MO " + std::to_string(settings.MoNumber) + ", classic basis of " +
                       std::filesystem::path(paths.Parameters).filename().string();
    // The classic orbital's lengths are in the classic program's bohr.
    source.AngstromPerBohr = BohrRadius;
  }
  return WriteSceneFiles(window, paths, settings, extras, source, threads);
}

namespace {

// An output path that must not be the input: replacing the MOPAC output with
// a scene would lose the user's data.
bool OpenOutput(OutputFile& file, const std::string& path, const RunPaths& paths, std::string& why) {
  if (SameFile(paths.Input, path)) {
    why = path + " is the input file";
    return false;
  }
  return file.Open(path, why);
}

}  // namespace

RunResult WriteSceneFiles(CalculationWindow& window, const RunPaths& paths, const Settings& settings,
                          const RunExtras& extras, const SceneSource& source, int threads) {
  const SceneLook& look = extras.Look;
  const GridBox& box = source.Box;
  std::string why;
  const bool writeScene = extras.Scene;
  // Before the walk: a scene of gigabytes fills the disk for many minutes.
  if (writeScene && !SceneFits(*source.Sampler, source.View.Atoms.size(), box, settings, paths.Output,
                               paths.OutputToStandardOutput, why) &&
      !window.AcceptLargeScene(why)) {
    return Refuse(window, RunOutcome::OutputError, SceneTooLargeMessage, why);
  }

  OutputFile output, glb, cube;
  if (writeScene) {
    if (paths.OutputToStandardOutput) {
      output.OpenStandardOutput();
    } else if (!OpenOutput(output, paths.Output, paths, why)) {
      return Refuse(window, RunOutcome::OutputError, OutputErrorMessage, why);
    }
  }
  if (!extras.Gltf.empty() && !OpenOutput(glb, extras.Gltf, paths, why)) {
    return Refuse(window, RunOutcome::OutputError, OutputErrorMessage, why);
  }
  if (!extras.Cube.empty() && !OpenOutput(cube, extras.Cube, paths, why)) {
    return Refuse(window, RunOutcome::OutputError, OutputErrorMessage, why);
  }
  // The scene text goes nowhere when only the other files are asked for.
  std::ostringstream discarded;
  std::ostream& out = writeScene ? output.Stream() : discarded;
  if (!writeScene) out.setstate(std::ios::badbit);
  out.imbue(std::locale::classic());

  // The classic look goes through the classic writers alone, so its file
  // cannot drift from the golden copies.
  const bool classic = look.Classic();
  const StructureView& view = source.View;
  const SceneTurn turn = TurnOf(view, look);
  ScreenBounds bounds(turn, look);
  if (classic) {
    WriteHeader(out, view);
  } else {
    WriteLookHeader(out, view, look);
  }
  MeshWriter mesh(out);
  TriangleStore store;
  TriangleFanOut sinks;
  if (look.Camera == SceneLook::View::Fit) sinks.Sinks.push_back(&bounds);
  if (!extras.Gltf.empty()) sinks.Sinks.push_back(&store);
  if (!sinks.Sinks.empty()) mesh.Sink = &sinks;
  const auto progress = [&window](int position) {
    window.SetProgress(position);
    if (window.CancelRequested()) throw RunCancelled();
  };
  try {
    if (writeScene || !extras.Gltf.empty()) {
      WalkGridFast(*source.Sampler, box, settings.Threshold, settings.Level, threads, progress, mesh);
    }
    if (!extras.Cube.empty()) {
      std::ostream& cubeOut = cube.Stream();
      cubeOut.imbue(std::locale::classic());
      WriteCube(cubeOut, "Dezoduvo: " + std::filesystem::path(paths.Input).filename().string(), source.CubeTitle,
                source.CubeAtoms, {box, settings.Scale, source.AngstromPerBohr}, *source.Sampler);
    }
  } catch (const RunCancelled&) {
    return {RunOutcome::Cancelled, "cancelled; nothing written", 0};
  }
  CloseMesh(mesh);
  window.SetProgress(100);
  // Read once: the structure block and its placement line agree.
  const bool showStructure = window.ShowStructure();
  if (classic) {
    if (showStructure) WriteStructure(out, view, settings.Scale, settings.BondLength);
    WriteTrailer(out, settings.Scale, showStructure);
  } else {
    if (showStructure) WriteLookStructure(out, view, settings.Scale, settings.BondLength, look);
    WriteLookTrailer(out, settings.Scale, showStructure, view, look, turn, bounds);
  }
  if (!extras.Gltf.empty()) {
    const std::string bytes =
        GltfBinary(store.Triangles, showStructure ? &view : nullptr, settings.Scale, settings.BondLength, look);
    glb.Stream().write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  // The companions are put in place first: a scene in place always has its
  // glTF and cube files beside it.
  if ((!extras.Cube.empty() && !cube.Commit(why)) || (!extras.Gltf.empty() && !glb.Commit(why)) ||
      (writeScene && !output.Commit(why))) {
    return Refuse(window, RunOutcome::OutputError, OutputErrorMessage, why);
  }
  return {RunOutcome::Success, std::string(), mesh.Triangles};
}
