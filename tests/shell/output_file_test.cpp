// The output file: the old file stays whole until the new one is committed,
// and a process stopped by a signal leaves no temporary file, for both kinds
// of temporary file.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "../temporary_folder.h"
#include "shell/output_file.h"

namespace {

using Temporary = OutputFile::Temporary;

bool FolderTakesUnnamedFiles(const std::string& folder) {
  const int descriptor = open(folder.c_str(), O_TMPFILE | O_WRONLY, 0600);
  if (descriptor < 0) return false;
  close(descriptor);
  return true;
}

const char* KindName(Temporary kind) { return kind == Temporary::Unnamed ? "unnamed" : "named"; }

}  // namespace

class OutputFileTest : public TemporaryFolderTest {
 protected:
  OutputFileTest() {
    Old = Folder + "/out.pov";
    Write(Old, "old scene\n");
    chmod(Old.c_str(), 0640);
  }

  // A child that installs the signal handlers, opens two files (one
  // replacing out.pov, one new), writes to both and keeps writing. It writes
  // a byte to ready once both hold data. With holdSignals it then keeps the
  // three signals back until SIGINT and SIGTERM are both pending, so that
  // the second one comes while the first is being handled.
  pid_t StartWriter(Temporary kind, int ready, bool holdSignals) const {
    const pid_t child = fork();
    if (child != 0) return child;
    RemoveTemporaryFilesOnSignals();
    sigset_t three;
    sigemptyset(&three);
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&three, signal);
    if (holdSignals) sigprocmask(SIG_BLOCK, &three, nullptr);
    OutputFile replacing, fresh;
    std::string why;
    if (!replacing.Open(Old, why, kind) || !fresh.Open(Folder + "/new.pov", why, kind)) _exit(90);
    const std::string block(1 << 16, 'x');
    replacing.Stream() << block << std::flush;
    fresh.Stream() << block << std::flush;
    if (write(ready, "r", 1) != 1) _exit(91);
    for (int round = 0; round < 60000; ++round) {
      if (holdSignals) {
        sigset_t pending;
        sigpending(&pending);
        if (sigismember(&pending, SIGINT) && sigismember(&pending, SIGTERM)) {
          sigprocmask(SIG_UNBLOCK, &three, nullptr);
          _exit(92);  // the handler should have ended the process
        }
      }
      replacing.Stream() << block << std::flush;
      usleep(1000);
    }
    _exit(93);
  }

  // The status the child exited with, or -1 when a signal killed it.
  static int Wait(pid_t child) {
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
  }

  void ExpectOnlyTheOldFile() const {
    EXPECT_EQ(FolderEntries(), std::vector<std::string>{"out.pov"});
    EXPECT_EQ(Read(Old), "old scene\n");
  }

  std::string Old;
};

TEST_F(OutputFileTest, TheOldFileStaysWholeUntilCommitAndIsUntouchedWithoutIt) {
  for (const Temporary kind : {Temporary::Unnamed, Temporary::Named}) {
    SCOPED_TRACE(KindName(kind));
    const bool nameless = kind == Temporary::Unnamed && FolderTakesUnnamedFiles(Folder);
    {
      OutputFile file;
      std::string why;
      ASSERT_TRUE(file.Open(Old, why, kind)) << why;
      file.Stream() << std::string(100000, 'n') << std::flush;
      EXPECT_EQ(Read(Old), "old scene\n");
      // Only the named kind shows while it is written.
      EXPECT_EQ(FolderEntries().size(), nameless ? 1u : 2u);
    }
    ExpectOnlyTheOldFile();

    OutputFile file;
    std::string why;
    ASSERT_TRUE(file.Open(Old, why, kind)) << why;
    file.Stream() << "new scene\n";
    ASSERT_TRUE(file.Commit(why)) << why;
    EXPECT_EQ(FolderEntries(), std::vector<std::string>{"out.pov"});
    EXPECT_EQ(Read(Old), "new scene\n");
    struct stat info;
    ASSERT_EQ(stat(Old.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0640u);
    Write(Old, "old scene\n");
  }
}

TEST_F(OutputFileTest, ASignalRemovesEveryTemporaryFileAndExitsWith128PlusItsNumber) {
  for (const Temporary kind : {Temporary::Unnamed, Temporary::Named}) {
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
      SCOPED_TRACE(std::string(KindName(kind)) + " " + strsignal(signal));
      int ready[2];
      ASSERT_EQ(pipe(ready), 0);
      const pid_t child = StartWriter(kind, ready[1], false);
      char byte = 0;
      const bool started = read(ready[0], &byte, 1) == 1;
      close(ready[0]);
      close(ready[1]);
      if (started) kill(child, signal);
      EXPECT_EQ(Wait(child), started ? 128 + signal : -2);
      ExpectOnlyTheOldFile();
    }
  }
}

TEST_F(OutputFileTest, ASecondSignalWhileTheFirstIsHandledLeavesNothingEither) {
  for (const Temporary kind : {Temporary::Unnamed, Temporary::Named}) {
    SCOPED_TRACE(KindName(kind));
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = StartWriter(kind, ready[1], true);
    char byte = 0;
    const bool started = read(ready[0], &byte, 1) == 1;
    close(ready[0]);
    close(ready[1]);
    if (started) {
      kill(child, SIGINT);
      kill(child, SIGTERM);
    }
    // SIGINT, the lower number, is taken first; SIGTERM waits behind it and
    // dies with the process instead of cutting the first handler short.
    EXPECT_EQ(Wait(child), started ? 128 + SIGINT : -2);
    ExpectOnlyTheOldFile();
  }
}
