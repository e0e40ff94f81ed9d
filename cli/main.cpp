// dezoduvo-cli: the calculation run without a window.
#include <signal.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "cli/arguments.h"
#include "cli/montage.h"
#include "cli/terminal_window.h"
#include "scene/orbital_caption.h"
#include "molecule/molecule.h"
#include "shell/default_files.h"
#include "shell/homo_lumo.h"
#include "shell/messages.h"
#include "shell/orbital_run.h"
#include "mopac/frontier.h"
#include "mopac/orbital_list.h"
#include "shell/output_file.h"
#include "shell/povray.h"

namespace {

enum ExitStatus { Success = 0, BadCommandLine = 2, InputError = 3, ParameterError = 4, OutputError = 5, RenderError = 6 };

int Fail(int status, const std::string& message) {
  std::cerr << "dezoduvo-cli: " << message << "\n";
  return status;
}

// The same words as the MOPAC reader's for a file it cannot open or read.
bool InputReadable(const std::string& path, std::string& why) {
  std::ifstream in(path);
  if (!in) {
    why = "cannot open " + path;
    return false;
  }
  // A folder opens as a stream on Linux and fails only when read.
  in.peek();
  if (in.bad()) {
    why = "the file cannot be read";
    return false;
  }
  return true;
}

// Runs POV-Ray on the scene. Its chatter goes to a log in memory that is
// shown only when the rendering fails. The picture is drawn under a hidden
// name beside its own and put in place once POV-Ray has finished it, so an
// old picture stays whole until then and an interrupted render leaves nothing.
bool Render(const CommandLine& line, const std::string& scene, const std::string& picture, std::string& why) {
  const auto slash = picture.rfind('/');
  const std::string folder = slash == std::string::npos ? std::string() : picture.substr(0, slash + 1);
  const std::string name = slash == std::string::npos ? picture : picture.substr(slash + 1);
  std::string partial;
  // POV-Ray adds ".png" to a name that does not end with it.
  const int handle = CreateTemporaryFile(folder + "." + name + ".", ".png", partial, why);
  if (handle < 0) return false;
  std::vector<std::string> words = {PovrayProgram};
  for (std::string& word : PovrayArguments(scene, partial, line.RenderWidth, line.RenderHeight)) {
    words.push_back(std::move(word));
  }
  std::vector<char*> argv;
  for (auto& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  const int log = memfd_create("povray-log", MFD_CLOEXEC);
  if (log < 0) {
    why = std::string("cannot keep POV-Ray's messages: ") + std::strerror(errno);
    DropTemporaryFile(handle);
    return false;
  }
  // The child is known to the signal handler before a signal can end this
  // process, so an interrupted render does not run on alone.
  sigset_t held, before;
  sigemptyset(&held);
  for (const int signal : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&held, signal);
  pthread_sigmask(SIG_BLOCK, &held, &before);
  const pid_t child = fork();
  if (child == 0) {
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
    dup2(log, STDOUT_FILENO);
    dup2(log, STDERR_FILENO);
    execvp(argv[0], argv.data());
    std::fprintf(stderr, "cannot start povray: %s (install it with: %s)\n", std::strerror(errno), PovrayInstallHint);
    _exit(127);
  }
  if (child > 0) StopChildOnSignal(child);
  pthread_sigmask(SIG_SETMASK, &before, nullptr);
  int status = 0;
  pid_t waited = -1;
  if (child > 0) {
    do {
      waited = waitpid(child, &status, 0);
    } while (waited < 0 && errno == EINTR);
  }
  StopChildOnSignal(0);
  const bool rendered = waited == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
  if (!rendered) {
    std::string text(1 << 16, '\0');
    const off_t size = lseek(log, 0, SEEK_END);
    const off_t from = size > static_cast<off_t>(text.size()) ? size - static_cast<off_t>(text.size()) : 0;
    const ssize_t got = pread(log, text.data(), text.size(), from);
    std::cerr << text.substr(0, got > 0 ? static_cast<std::size_t>(got) : 0);
    why = "POV-Ray could not render " + scene;
    DropTemporaryFile(handle);
  }
  close(log);
  return rendered && PutTemporaryFileInPlace(handle, picture, why);
}

// NAME.pov becomes NAME-mo13.pov.
std::string OrbitalSceneName(const std::string& scene, int orbital) {
  const auto slash = scene.rfind('/');
  const auto dot = scene.rfind('.');
  const bool hasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash);
  const std::string tag = "-mo" + std::to_string(orbital);
  return hasExtension ? scene.substr(0, dot) + tag + scene.substr(dot) : scene + tag;
}

// --frontier K: HOMO-K+1 ... LUMO+K-1, those below 1 left out.
std::vector<int> FrontierOrbitals(int homo, int count) {
  std::vector<int> orbitals;
  for (long long k = static_cast<long long>(homo) - count + 1; k <= static_cast<long long>(homo) + count; ++k) {
    if (k >= 1 && k <= 32767) orbitals.push_back(static_cast<int>(k));
  }
  return orbitals;
}

// The files of one orbital; the exit status.
int RunOne(const CommandLine& line, const RunPaths& paths, const Settings& values, const RunExtras& extras,
           const InputRun& input) {
  TerminalWindow window(line.ShowStructure, !line.Quiet && isatty(STDERR_FILENO));
  window.Force = line.Force;
  RunResult result;
  std::string note;
  try {
    result = RunOrbital(window, paths, values, extras, line.Choices, &input, &note);
  } catch (const ParameterFileError& failure) {
    return Fail(ParameterError, failure.what());
  }
  // Said even when quiet: it tells which basis drew the picture.
  if (!note.empty()) std::cerr << "dezoduvo-cli: " << note << "\n";
  switch (result.Outcome) {
    case RunOutcome::Success:
      break;
    case RunOutcome::NoInput:
      return Fail(BadCommandLine, window.LastMessage);
    case RunOutcome::InputError:
      return Fail(InputError, window.LastMessage + " " + result.Detail);
    case RunOutcome::GridTooLarge:
      return Fail(InputError, window.LastMessage + " (" + result.Detail + ")");
    case RunOutcome::OutputError:
      if (window.LastMessage == SceneTooLargeMessage) {
        return Fail(OutputError, window.LastMessage + " " + result.Detail + " Give --force to write it anyway.");
      }
      return Fail(OutputError, window.LastMessage + " " + result.Detail);
    case RunOutcome::Cancelled:
      return Fail(OutputError, result.Detail);
  }
  if (!line.Quiet && extras.Scene && !paths.OutputToStandardOutput) {
    std::cerr << "Wrote " << paths.Output << ": orbital " << values.MoNumber << ", " << result.Triangles
              << " triangles.\n";
  }
  if (!line.Quiet && !extras.Cube.empty()) std::cerr << "Wrote " << extras.Cube << ".\n";
  return Success;
}

}  // namespace

int main(int argc, char** argv) {
  // Ctrl-C, kill or a closed terminal: no temporary file stays behind.
  RemoveTemporaryFilesOnSignals();
  CommandLine line;
  std::string error;
  if (!ParseArguments(std::vector<std::string>(argv + 1, argv + argc), line, error)) {
    return Fail(BadCommandLine, error + "\nTry 'dezoduvo-cli --help'.");
  }
  if (line.What == CommandLine::Action::Help) {
    std::cout << UsageText << "\n" << LookUsageText;
    return Success;
  }
  if (line.What == CommandLine::Action::Version) {
    std::cout << "dezoduvo-cli " << DEZODUVO_VERSION << "\n";
    return Success;
  }
  // Whatever option asked, a missing or unreadable input says so first.
  std::string unreadable;
  if (!InputReadable(line.Input, unreadable)) {
    return Fail(InputError, std::string(InputErrorMessage) + " " + line.Input + ": " + unreadable);
  }
  // The input is read into MOPAC's record once, for every orbital of the run.
  InputRun input;
  ReadInputRun(line.Input, line.Choices, input);
  if (line.Choices.Job > 0 && input.Jobs > 0 && line.Choices.Job > input.Jobs) {
    return Fail(BadCommandLine, "--job " + std::to_string(line.Choices.Job) + ": " + line.Input + " holds " +
                                    std::to_string(input.Jobs) + (input.Jobs == 1 ? " job" : " jobs"));
  }
  if (line.Choices.Spin == SpinChoice::Beta && input.Read && !input.Run.Unrestricted()) {
    return Fail(BadCommandLine, "--spin beta: " + line.Input + " is a closed-shell run; it has no beta orbitals");
  }
  const MopacRun& run = input.Run;
  if (line.List) {
    if (!input.Read) return Fail(InputError, std::string(InputErrorMessage) + " " + line.Input + ": " + input.Why);
    const int homoAlpha = run.Sets.empty() ? 0 : HomoNumber(run, run.Sets[0]);
    const int homoBeta = run.Unrestricted() ? HomoNumber(run, run.Sets[1]) : 0;
    std::cout << OrbitalTable(run, homoAlpha, homoBeta);
    return Success;
  }

  // The HOMO: for text outputs drawn as before from the count of filled
  // levels, as always; for AUX files, open shells and the other choices from
  // MOPAC's record.
  const OrbitalSet* set = input.Read ? ChosenSet(run, line.Choices.Spin) : nullptr;
  const bool fromRecord = input.Aux || (input.Read && (run.Unrestricted() || line.Choices.Job > 0 ||
                                                       line.Choices.Basis == BasisChoice::Exact));
  int homo = 0;
  bool stated = false;
  if (!fromRecord) {
    std::ifstream in(line.Input);
    stated = ReadFilledLevels(in, homo);
  }
  if (!stated) {
    homo = set ? HomoNumber(run, *set) : 0;
    stated = homo > 0;
  }
  std::vector<int> orbitals = line.Orbitals;
  if (line.Orbital != CommandLine::Pick::Number) {
    if (!stated || (line.Orbital == CommandLine::Pick::Frontier && homo <= 0)) {
      return Fail(InputError, std::string(NoHomoLumoMessage) + ": " + line.Input +
                                  (input.Aux ? " states neither occupancies nor a number of electrons"
                                             : " states no number of filled levels (\"LEVELS = N\")"));
    }
    if (line.Orbital == CommandLine::Pick::Homo) orbitals = {homo};
    // A LUMO past the last orbital is left for the reader to refuse.
    if (line.Orbital == CommandLine::Pick::Lumo) orbitals = {homo < INT_MAX ? homo + 1 : homo};
    if (line.Orbital == CommandLine::Pick::Frontier) orbitals = FrontierOrbitals(homo, line.Look.Frontier);
  }
  const bool several = line.Orbital == CommandLine::Pick::Frontier || orbitals.size() > 1;
  const double aspect = static_cast<double>(line.RenderWidth) / line.RenderHeight;
  SceneLook look = ResolveLook(line.Look, aspect);
  Settings values = line.Values;
  values.Scale = std::max(values.Scale, MinimumScale(line.Look));

  RunPaths paths;
  paths.Parameters = line.Parameters.empty() ? DefaultParameterPath() : line.Parameters;
  paths.Input = line.Input;
  paths.OutputToStandardOutput = line.Output == "-";
  RunExtras extras;
  extras.Gltf = line.Look.Gltf;
  extras.Cube = line.Cube;
  extras.Scene = line.Cube.empty() || line.OutputGiven;
  std::vector<std::string> pictures;
  for (const int orbital : orbitals) {
    values.MoNumber = orbital;
    paths.Output = several ? OrbitalSceneName(line.Output, orbital) : line.Output;
    // The montage's pictures carry their captions: the figure is labelled by them.
    if (line.Look.Label || !line.Look.Montage.empty()) {
      OrbitalCaption caption;
      caption.Number = orbital;
      caption.Name = FrontierName(orbital, homo);
      if (set) {
        const OrbitalFacts facts = FactsOf(run, *set, orbital);
        if (facts.HasEnergy) caption.EnergyEv = facts.EnergyEv;
        caption.Method = facts.Method;
        caption.Spin = facts.Spin;
      }
      look.Caption = CaptionText(caption);
    }
    extras.Look = look;
    const int status = RunOne(line, paths, values, extras, input);
    if (status != Success) return status;
    if (line.Render && extras.Scene) {
      const std::string picture = PictureName(paths.Output);
      if (!Render(line, paths.Output, picture, error)) return Fail(RenderError, error);
      if (!line.Quiet) std::cerr << "Rendered " << picture << ".\n";
      pictures.push_back(picture);
    }
  }
  if (!line.Look.Montage.empty()) {
    // The gaps take the pictures' background: POV-Ray's black unless a colour was set.
    if (!WriteMontage(pictures, line.Look.Montage, !look.Background.empty() && look.Background != "0,0,0", error)) {
      return Fail(OutputError, "cannot write the montage " + line.Look.Montage + ": " + error);
    }
    if (!line.Quiet) std::cerr << "Wrote " << line.Look.Montage << ".\n";
  }
  return Success;
}
