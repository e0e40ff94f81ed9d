// Crash-, signal- and disk-full-safe writing of the scene file.
#include "shell/output_file.h"

#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <streambuf>
#include <vector>

// Writes straight to a descriptor, so that an unnamed file can be written and
// its errors seen; write errors keep their errno for the message.
class OutputFile::DescriptorBuffer : public std::streambuf {
 public:
  explicit DescriptorBuffer(int descriptor) : Descriptor(descriptor), Space(1 << 16) {
    setp(Space.data(), Space.data() + Space.size());
  }
  int Error = 0;

 protected:
  int_type overflow(int_type c) override {
    if (!Drain()) return traits_type::eof();
    if (c != traits_type::eof()) {
      *pptr() = traits_type::to_char_type(c);
      pbump(1);
    }
    return traits_type::not_eof(c);
  }
  int sync() override { return Drain() ? 0 : -1; }

 private:
  bool Drain() {
    const char* from = pbase();
    while (from < pptr()) {
      const ssize_t written = write(Descriptor, from, static_cast<std::size_t>(pptr() - from));
      if (written < 0 && errno == EINTR) continue;
      if (written <= 0) {
        Error = written < 0 ? errno : ENOSPC;
        return false;
      }
      from += written;
    }
    setp(Space.data(), Space.data() + Space.size());
    return true;
  }

  int Descriptor;
  std::vector<char> Space;
};

namespace {

// The names of temporary files of this process, for a signal handler to
// remove. Fixed storage and lock-free states, so the handler reads them
// without taking a lock or allocating. A slot goes Free -> Claimed (its owner
// writes the name) -> Armed (the file exists under the name) -> Free.
constexpr int Slots = 64;
enum SlotState : int { Free, Claimed, Armed };
struct TemporaryName {
  std::atomic<int> State;
  char Path[PATH_MAX];
};
TemporaryName Registry[Slots];
std::atomic<pid_t> ChildToStop{0};
static_assert(std::atomic<int>::is_always_lock_free && std::atomic<pid_t>::is_always_lock_free,
              "the signal handler needs lock-free atomics");

int Claim(const std::string& path) {
  if (path.size() >= PATH_MAX) return -1;
  for (int slot = 0; slot < Slots; ++slot) {
    int expected = Free;
    if (Registry[slot].State.compare_exchange_strong(expected, Claimed)) {
      std::memcpy(Registry[slot].Path, path.c_str(), path.size() + 1);
      return slot;
    }
  }
  return -1;
}

void Arm(int slot) { Registry[slot].State.store(Armed, std::memory_order_release); }
void Release(int slot) {
  if (slot >= 0) Registry[slot].State.store(Free, std::memory_order_release);
}

// Holds SIGINT, SIGTERM and SIGHUP back on this thread while a file and its
// entry in the registry change together; a signal that came meanwhile is
// handled when the guard ends, with the registry telling the truth.
class HoldSignals {
 public:
  HoldSignals() {
    sigset_t held;
    sigemptyset(&held);
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&held, signal);
    pthread_sigmask(SIG_BLOCK, &held, &Before);
  }
  ~HoldSignals() { pthread_sigmask(SIG_SETMASK, &Before, nullptr); }
  HoldSignals(const HoldSignals&) = delete;
  HoldSignals& operator=(const HoldSignals&) = delete;

 private:
  sigset_t Before;
};

void OnSignal(int signal) {
  RemoveTemporaryFiles();
  _exit(128 + signal);
}

std::string Reason(const std::string& path, int error) { return path + ": " + std::strerror(error); }

// The file a chain of symbolic links ends at: replacing the file keeps the link.
std::string FollowLinks(std::string path) {
  for (int hop = 0; hop < 40; ++hop) {
    struct stat info;
    if (lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return path;
    std::vector<char> target(static_cast<std::size_t>(info.st_size > 0 ? info.st_size : 4096) + 1);
    const ssize_t length = readlink(path.c_str(), target.data(), target.size() - 1);
    if (length < 0) return path;
    std::string next(target.data(), static_cast<std::size_t>(length));
    if (next.empty() || next[0] != '/') {
      const auto slash = path.rfind('/');
      if (slash != std::string::npos) next = path.substr(0, slash + 1) + next;
    }
    path = next;
  }
  return path;
}

mode_t NewFileMode() {
  const mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

// Six characters for a temporary name, different on every call.
std::string NameSuffix() {
  static unsigned long long state = 0;
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  state += static_cast<unsigned long long>(now.tv_nsec) ^ (static_cast<unsigned long long>(getpid()) << 20);
  state = state * 6364136223846793005ULL + 1442695040888963407ULL;
  static const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  std::string suffix;
  unsigned long long bits = state >> 16;
  for (int i = 0; i < 6; ++i, bits /= 62) suffix += letters[bits % 62];
  return suffix;
}

}  // namespace

void RemoveTemporaryFiles() {
  const pid_t child = ChildToStop.load();
  if (child > 0) kill(child, SIGKILL);
  for (TemporaryName& name : Registry) {
    if (name.State.load(std::memory_order_acquire) == Armed) unlink(name.Path);
  }
}

void RemoveTemporaryFilesOnSignals() {
  struct sigaction action {};
  action.sa_handler = OnSignal;
  sigemptyset(&action.sa_mask);
  // A second signal waits behind the first and ends with the process.
  for (const int signal : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&action.sa_mask, signal);
  for (const int signal : {SIGINT, SIGTERM, SIGHUP}) sigaction(signal, &action, nullptr);
}

void StopChildOnSignal(pid_t child) { ChildToStop.store(child); }

int CreateTemporaryFile(const std::string& folderAndPrefix, const std::string& suffix, std::string& path,
                        std::string& why) {
  HoldSignals hold;
  const int slot = Claim(folderAndPrefix + "XXXXXX" + suffix);
  if (slot < 0) {
    why = folderAndPrefix + ": the name is too long, or too many files are being written at once";
    return -1;
  }
  const int descriptor = mkostemps(Registry[slot].Path, static_cast<int>(suffix.size()), O_CLOEXEC);
  if (descriptor < 0) {
    why = Reason(folderAndPrefix + suffix, errno);
    Release(slot);
    return -1;
  }
  close(descriptor);
  Arm(slot);
  path = Registry[slot].Path;
  return slot;
}

bool PutTemporaryFileInPlace(int handle, const std::string& finalPath, std::string& why) {
  HoldSignals hold;
  const bool renamed = rename(Registry[handle].Path, finalPath.c_str()) == 0;
  if (!renamed) {
    why = Reason(finalPath, errno);
    unlink(Registry[handle].Path);
  }
  Release(handle);
  return renamed;
}

void DropTemporaryFile(int handle) {
  HoldSignals hold;
  unlink(Registry[handle].Path);
  Release(handle);
}

OutputFile::OutputFile() = default;

OutputFile::~OutputFile() { Discard(); }

void OutputFile::Discard() {
  File.reset();
  Buffer.reset();
  HoldSignals hold;
  if (Descriptor >= 0) close(Descriptor);
  Descriptor = -1;
  if (Slot >= 0 && !Committed) unlink(Registry[Slot].Path);
  Release(Slot);
  Slot = -1;
}

bool OutputFile::OpenDirectly(const std::string& path, std::string& why) {
  Descriptor = open(FinalPath.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
  if (Descriptor < 0) {
    why = Reason(path, errno);
    return false;
  }
  return true;
}

bool OutputFile::OpenNamed(const std::string& folder, const std::string& name, mode_t mode, const std::string& path,
                           std::string& why) {
  HoldSignals hold;
  Slot = Claim(folder + "." + name + ".XXXXXX");
  if (Slot < 0) {
    why = path + ": the name is too long, or too many files are being written at once";
    return false;
  }
  Descriptor = mkostemp(Registry[Slot].Path, O_CLOEXEC);
  if (Descriptor < 0) {
    why = Reason(path, errno);
    Release(Slot);
    Slot = -1;
    return false;
  }
  Arm(Slot);
  fchmod(Descriptor, mode);
  return true;
}

bool OutputFile::Open(const std::string& path, std::string& why, Temporary temporary) {
  if (path.empty()) {
    why = "no output file name";
    return false;
  }
  FinalPath = FollowLinks(path);
  struct stat info;
  const bool exists = stat(FinalPath.c_str(), &info) == 0;
  if (exists && S_ISDIR(info.st_mode)) {
    why = path + " is a folder";
    return false;
  }
  const auto slash = FinalPath.rfind('/');
  Folder = slash == std::string::npos ? std::string() : FinalPath.substr(0, slash + 1);
  Name = slash == std::string::npos ? FinalPath : FinalPath.substr(slash + 1);
  const mode_t mode = exists ? (info.st_mode & 07777) : NewFileMode();
  bool opened = false;
  if (exists && !S_ISREG(info.st_mode)) {
    // A device or a pipe cannot be renamed over: write to it directly.
    opened = OpenDirectly(path, why);
  } else {
    if (temporary == Temporary::Unnamed) {
      Descriptor = open(Folder.empty() ? "." : Folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
      // Linking it into place later goes through /proc; without it the
      // named file is the only way.
      if (Descriptor >= 0 && access(("/proc/self/fd/" + std::to_string(Descriptor)).c_str(), F_OK) != 0) {
        close(Descriptor);
        Descriptor = -1;
      }
      Unnamed = Descriptor >= 0;
      if (Unnamed) fchmod(Descriptor, mode);
    }
    // Any refusal of O_TMPFILE (an old kernel, a file system without it, a
    // missing folder) meets the named file, which gives the reason to report.
    opened = Unnamed || OpenNamed(Folder, Name, mode, path, why);
  }
  if (!opened) return false;
  Buffer = std::make_unique<DescriptorBuffer>(Descriptor);
  File = std::make_unique<std::ostream>(Buffer.get());
  Out = File.get();
  return true;
}

void OutputFile::OpenStandardOutput() { Out = &std::cout; }

std::ostream& OutputFile::Stream() { return *Out; }

// Gives the unnamed file a hidden name beside the final one: linkat cannot
// replace a file, rename can.
bool OutputFile::LinkIntoFolder(std::string& why) {
  const std::string source = "/proc/self/fd/" + std::to_string(Descriptor);
  for (int attempt = 0; attempt < 100; ++attempt) {
    HoldSignals hold;
    Slot = Claim(Folder + "." + Name + "." + NameSuffix());
    if (Slot < 0) {
      why = FinalPath + ": the name is too long, or too many files are being written at once";
      return false;
    }
    if (linkat(AT_FDCWD, source.c_str(), AT_FDCWD, Registry[Slot].Path, AT_SYMLINK_FOLLOW) == 0) {
      Arm(Slot);
      return true;
    }
    const int error = errno;
    Release(Slot);
    Slot = -1;
    if (error != EEXIST) {
      why = Reason(FinalPath, error);
      return false;
    }
  }
  why = FinalPath + ": no free temporary name in its folder";
  return false;
}

bool OutputFile::Commit(std::string& why) {
  if (Out == &std::cout) {
    std::cout.flush();
    if (!std::cout) why = "cannot write to standard output";
    return static_cast<bool>(std::cout);
  }
  File->flush();
  if (File->fail()) {
    const int error = Buffer->Error;
    why = FinalPath + ": the file could not be written completely (is the disk full?)";
    if (error != 0 && error != ENOSPC) why = Reason(FinalPath, error);
    Discard();
    return false;
  }
  if (Slot < 0 && !Unnamed) {
    // Written directly to a device or a pipe.
    const bool closed = close(Descriptor) == 0;
    Descriptor = -1;
    if (!closed) why = Reason(FinalPath, errno);
    return closed;
  }
  if (fsync(Descriptor) != 0) {
    why = Reason(FinalPath, errno);
    Discard();
    return false;
  }
  if (Unnamed && !LinkIntoFolder(why)) {
    Discard();
    return false;
  }
  {
    HoldSignals hold;
    if (rename(Registry[Slot].Path, FinalPath.c_str()) != 0) {
      why = Reason(FinalPath, errno);
      unlink(Registry[Slot].Path);
      Release(Slot);
      Slot = -1;
      Discard();
      return false;
    }
    Committed = true;
    Release(Slot);
    Slot = -1;
  }
  close(Descriptor);
  Descriptor = -1;
  return true;
}
