// dezoduvo-cli: the calculation run without a window.
#include <signal.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "cli/arguments.h"
#include "cli/terminal_window.h"
#include "molecule/molecule.h"
#include "shell/default_files.h"
#include "shell/homo_lumo.h"
#include "shell/messages.h"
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
bool Render(const CommandLine& line, const std::string& picture, std::string& why) {
  const auto slash = picture.rfind('/');
  const std::string folder = slash == std::string::npos ? std::string() : picture.substr(0, slash + 1);
  const std::string name = slash == std::string::npos ? picture : picture.substr(slash + 1);
  std::string partial;
  // POV-Ray adds ".png" to a name that does not end with it.
  const int handle = CreateTemporaryFile(folder + "." + name + ".", ".png", partial, why);
  if (handle < 0) return false;
  std::vector<std::string> words = {PovrayProgram};
  for (std::string& word : PovrayArguments(line.Output, partial, line.RenderWidth, line.RenderHeight)) {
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
    why = "POV-Ray could not render " + line.Output;
    DropTemporaryFile(handle);
  }
  close(log);
  return rendered && PutTemporaryFileInPlace(handle, picture, why);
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
    std::cout << UsageText;
    return Success;
  }
  if (line.What == CommandLine::Action::Version) {
    std::cout << "dezoduvo-cli " << DEZODUVO_VERSION << "\n";
    return Success;
  }
  if (line.Orbital != CommandLine::Pick::Number) {
    // The search reads a missing file as one without the count; say what is wrong.
    std::string unreadable;
    if (!InputReadable(line.Input, unreadable)) {
      return Fail(InputError, std::string(InputErrorMessage) + " " + line.Input + ": " + unreadable);
    }
    const bool lumo = line.Orbital == CommandLine::Pick::Lumo;
    if (SelectHomoLumo(line.Input, lumo, line.Values.MoNumber) != HomoLumoOutcome::Found) {
      return Fail(InputError, std::string(NoHomoLumoMessage) + ": " + line.Input +
                                  " states no number of filled levels (\"LEVELS = N\")");
    }
  }

  RunPaths paths;
  paths.Parameters = line.Parameters.empty() ? DefaultParameterPath() : line.Parameters;
  paths.Input = line.Input;
  paths.Output = line.Output;
  paths.OutputToStandardOutput = line.Output == "-";
  TerminalWindow window(line.ShowStructure, !line.Quiet && isatty(STDERR_FILENO));
  window.Force = line.Force;
  RunResult result;
  try {
    result = RunCalculation(window, paths, line.Values);
  } catch (const ParameterFileError& failure) {
    return Fail(ParameterError, failure.what());
  }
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
  if (!line.Quiet && !paths.OutputToStandardOutput) {
    std::cerr << "Wrote " << line.Output << ": orbital " << line.Values.MoNumber << ", " << result.Triangles
              << " triangles.\n";
  }
  if (line.Render) {
    const std::string picture = PictureName(line.Output);
    if (!Render(line, picture, error)) return Fail(RenderError, error);
    if (!line.Quiet) std::cerr << "Rendered " << picture << ".\n";
  }
  return Success;
}
