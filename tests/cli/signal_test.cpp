// The real program stopped by SIGINT, SIGTERM or SIGHUP in the middle of a
// run: exit status 128 + the signal's number, no temporary file in the
// output's folder, the old scene and picture exactly as they were, and no
// POV-Ray left running.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "cli_fixture.h"

namespace {

const std::string Benzene = std::string(SOURCE_DIR) + "/examples/benzene.out";

// Polls until the condition holds, for at most a minute.
bool WaitFor(const std::function<bool()>& condition) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::minutes(1);
  while (std::chrono::steady_clock::now() < end) {
    if (condition()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return false;
}

// Whether the process holds a file open in the folder (an unnamed one shows
// as "FOLDER/#N (deleted)").
bool HasFileOpenIn(pid_t process, const std::string& folder) {
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator("/proc/" + std::to_string(process) + "/fd", error)) {
    const std::string target = std::filesystem::read_symlink(entry.path(), error).string();
    if (!error && target.rfind(folder + "/", 0) == 0) return true;
  }
  return false;
}

std::string ProcFile(pid_t process, const std::string& name) {
  std::ifstream in("/proc/" + std::to_string(process) + "/" + name);
  std::string text;
  std::getline(in, text);
  return text;
}

// A child of the process running the named program, or 0.
pid_t ChildRunning(pid_t process, const std::string& program) {
  std::istringstream children(ProcFile(process, "task/" + std::to_string(process) + "/children"));
  pid_t child = 0;
  while (children >> child) {
    if (ProcFile(child, "comm") == program) return child;
  }
  return 0;
}

// Gone, or a zombie waiting for a parent that reaps it.
bool Ended(pid_t process) {
  const std::string stat = ProcFile(process, "stat");
  const auto close = stat.rfind(')');
  return stat.empty() || (close != std::string::npos && stat.compare(close + 1, 3, " Z ") == 0);
}

bool Installed(const char* program) { return RunProcess({"sh", "-c", std::string("command -v ") + program}).Status == 0; }

}  // namespace

class SignalTest : public CliFixture {
 protected:
  SignalTest() {
    Out = Folder + "/out";
    mkdir(Out.c_str(), 0755);
    Write(Out + "/out.pov", OldScene);
    Write(Out + "/out.png", OldPicture);
  }

  // Starts the program in the folder with the parameter file given first.
  pid_t Start(const std::vector<std::string>& options) const {
    std::vector<std::string> words = {CLI_PROGRAM, "-q", "-p", Folder + "/pm3r.txt"};
    words.insert(words.end(), options.begin(), options.end());
    const pid_t child = fork();
    if (child == 0) {
      const int quiet = open("/dev/null", O_RDWR);
      for (const int descriptor : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) dup2(quiet, descriptor);
      if (chdir(Folder.c_str()) != 0) _exit(126);
      if (!Home.empty()) setenv("HOME", Home.c_str(), 1);
      std::vector<char*> argv;
      for (const auto& word : words) argv.push_back(const_cast<char*>(word.c_str()));
      argv.push_back(nullptr);
      execv(argv[0], argv.data());
      _exit(127);
    }
    return child;
  }

  // The exit status, or -1 when the process did not exit on its own.
  static int Wait(pid_t process) {
    int status = 0;
    if (waitpid(process, &status, 0) != process || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
  }

  // A run whose walk takes many seconds (about 20 on one core).
  pid_t StartLongWalk() const { return Start({"--homo", "-s", "100", "-o", "out/out.pov", Benzene}); }

  const std::string OldScene = "#declare an old scene\n";
  const std::string OldPicture = "an old picture";
  std::string Out;   // the output folder
  std::string Home;  // when not empty, the program's home folder
};

TEST_F(SignalTest, AStoppedWalkLeavesTheOldSceneAndNoTemporaryFile) {
  const struct {
    const char* name;
    std::vector<int> signals;  // sent back to back
    std::vector<int> statuses;  // any of these
  } cases[] = {
      {"SIGINT", {SIGINT}, {128 + SIGINT}},
      {"SIGTERM", {SIGTERM}, {128 + SIGTERM}},
      {"SIGHUP", {SIGHUP}, {128 + SIGHUP}},
      // The second may reach another thread and win the race to exit.
      {"SIGTERM, then SIGINT at once", {SIGTERM, SIGINT}, {128 + SIGINT, 128 + SIGTERM}},
      {"SIGHUP twice", {SIGHUP, SIGHUP}, {128 + SIGHUP}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const pid_t run = StartLongWalk();
    ASSERT_GT(run, 0);
    const bool writing = WaitFor([&] { return HasFileOpenIn(run, Out); });
    for (const int signal : c.signals) kill(run, writing ? signal : SIGKILL);
    const int status = Wait(run);
    ASSERT_TRUE(writing) << "the run never opened its scene file";
    EXPECT_NE(std::find(c.statuses.begin(), c.statuses.end(), status), c.statuses.end()) << status;
    EXPECT_EQ(Entries(Out), (std::vector<std::string>{"out.png", "out.pov"}));
    EXPECT_EQ(Read(Out + "/out.pov"), OldScene);
  }
}

TEST_F(SignalTest, AStoppedRenderLeavesTheOldPictureAndNoPovray) {
  if (!Installed("povray")) GTEST_SKIP() << "povray is not installed";
  // A private home keeps POV-Ray from looking for a user configuration.
  std::filesystem::create_directories(Folder + "/home/.povray/3.7");
  Write(Folder + "/home/.povray/3.7/povray.conf", "");
  Home = Folder + "/home";
  for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
    SCOPED_TRACE(strsignal(signal));
    // Some seconds of tracing at this size.
    const pid_t run = Start({"--homo", "-o", "out/out.pov", "--render=4000x3000", Benzene});
    ASSERT_GT(run, 0);
    pid_t povray = 0;
    const bool rendering = WaitFor([&] { return (povray = ChildRunning(run, "povray")) != 0; });
    kill(run, rendering ? signal : SIGKILL);
    const int status = Wait(run);
    ASSERT_TRUE(rendering) << "POV-Ray never started";
    EXPECT_EQ(status, 128 + signal);
    EXPECT_TRUE(WaitFor([&] { return Ended(povray); })) << "POV-Ray runs on";
    // The scene was finished before the render began; the picture was not.
    EXPECT_EQ(Entries(Out), (std::vector<std::string>{"out.png", "out.pov"}));
    EXPECT_EQ(Read(Out + "/out.png"), OldPicture);
    EXPECT_EQ(Read(Out + "/out.pov").rfind("#declare positive", 0), 0u);
  }
}
