// The calculation run: read, convert to grid units, write the scene.
#include "shell/calculation_run.h"

#include <cstdint>
#include <filesystem>
#include <limits>
#include <locale>
#include <system_error>

#include "molecule/molecule.h"
#include "scene/gltf_writer.h"
#include "scene/scene_look.h"
#include "scene/scene_writer.h"
#include "scene/structure_view.h"
#include "shell/messages.h"
#include "shell/output_file.h"
#include "surface/fast_walk.h"
#include "surface/surface.h"

namespace {

// Returns the window to idle however the run ends once Calculate is disabled.
class IdleOnExit {
 public:
  explicit IdleOnExit(CalculationWindow& window) : Window(window) { Window.SetCalculateEnabled(false); }
  ~IdleOnExit() {
    Window.SetProgress(0);
    Window.SetCalculateEnabled(true);
  }

 private:
  CalculationWindow& Window;
};

RunResult Refuse(CalculationWindow& window, RunOutcome outcome, const char* message, std::string detail) {
  window.ShowMessage(message, ErrorTitle);
  return {outcome, std::move(detail), 0};
}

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
  const SceneLook& look = extras.Look;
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
  GridBox box;
  if (!ComputeGridBox(molecule, settings.Scale, box, &why)) {
    return Refuse(window, RunOutcome::GridTooLarge, GridTooLargeMessage, why);
  }

  OutputFile output;
  if (paths.OutputToStandardOutput) {
    output.OpenStandardOutput();
  } else if (SameFile(paths.Input, paths.Output)) {
    // Replacing the MOPAC output with the scene would lose the user's data.
    return Refuse(window, RunOutcome::OutputError, OutputErrorMessage, paths.Output + " is the input file");
  } else if (!output.Open(paths.Output, why)) {
    return Refuse(window, RunOutcome::OutputError, OutputErrorMessage, why);
  }
  std::ostream& out = output.Stream();
  out.imbue(std::locale::classic());

  // The classic look goes through the classic writers alone, so its file
  // cannot drift from the golden copies.
  const bool classic = look.Classic();
  const StructureView view = ViewOf(molecule);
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
  WalkGridFast(molecule, box, settings.Threshold, settings.Level, threads,
               [&window](int position) { window.SetProgress(position); }, mesh);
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
    // The mesh file is put in place only once the scene is: neither appears half-made.
    OutputFile glb;
    if (SameFile(paths.Input, extras.Gltf)) {
      return Refuse(window, RunOutcome::OutputError, OutputErrorMessage, extras.Gltf + " is the input file");
    }
    if (!glb.Open(extras.Gltf, why)) return Refuse(window, RunOutcome::OutputError, OutputErrorMessage, why);
    const std::string bytes =
        GltfBinary(store.Triangles, showStructure ? &view : nullptr, settings.Scale, settings.BondLength, look);
    glb.Stream().write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!output.Commit(why) || !glb.Commit(why)) {
      return Refuse(window, RunOutcome::OutputError, OutputErrorMessage, why);
    }
    return {RunOutcome::Success, std::string(), mesh.Triangles};
  }
  if (!output.Commit(why)) return Refuse(window, RunOutcome::OutputError, OutputErrorMessage, why);
  return {RunOutcome::Success, std::string(), mesh.Triangles};
}
