// A scene file that appears whole or not at all: a regular file is written
// as an unnamed file in its folder (or, where the file system cannot make
// one, a hidden file beside its final name) and put in place over its final
// name only once everything is on disk. A process stopped by SIGINT, SIGTERM
// or SIGHUP leaves no temporary file behind once
// RemoveTemporaryFilesOnSignals has been called.
#pragma once

#include <sys/types.h>

#include <memory>
#include <ostream>
#include <string>

class OutputFile {
 public:
  // Unnamed: O_TMPFILE where the folder's file system takes it, else Named.
  // Named: a hidden ".NAME.XXXXXX" beside the final name, for the whole write.
  enum class Temporary { Unnamed, Named };

  OutputFile();
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;
  // Removes the unfinished temporary file, if any.
  ~OutputFile();

  // False, with the reason, when the path cannot take a file.
  bool Open(const std::string& path, std::string& why, Temporary temporary = Temporary::Unnamed);
  // Writes to standard output; Commit then only flushes it.
  void OpenStandardOutput();
  std::ostream& Stream();
  // Flushes, closes and puts the file in place; false when anything failed.
  bool Commit(std::string& why);

  class DescriptorBuffer;

 private:
  void Discard();
  bool OpenDirectly(const std::string& path, std::string& why);
  bool OpenNamed(const std::string& folder, const std::string& name, mode_t mode, const std::string& path,
                 std::string& why);
  bool LinkIntoFolder(std::string& why);

  std::unique_ptr<DescriptorBuffer> Buffer;
  std::unique_ptr<std::ostream> File;
  std::ostream* Out = nullptr;
  int Descriptor = -1;
  std::string FinalPath;
  std::string Folder;         // of FinalPath, with its slash; empty for the working directory
  std::string Name;           // of FinalPath, without the folder
  int Slot = -1;              // the registry slot of the temporary's name, while it has one
  bool Unnamed = false;       // written through an O_TMPFILE descriptor
  bool Committed = false;
};

// On SIGINT, SIGTERM and SIGHUP: remove the temporary file of every
// OutputFile not yet committed in this process, stop the child set by
// StopChildOnSignal, and end with exit status 128 + the signal's number. A
// second signal while this is under way is held back and dies with the process.
// The registry's own changes hold these signals off on the calling thread, so
// files should be opened and committed on a thread that takes them.
void RemoveTemporaryFilesOnSignals();

// Async-signal-safe: removes the temporary files of every OutputFile not yet
// committed. For a handler of the program's own.
void RemoveTemporaryFiles();

// A child process (0 for none) that writes one of the run's files, killed
// before the files are removed on a signal so that it writes nothing more.
void StopChildOnSignal(pid_t child);

// A file of the run's own that another program writes (POV-Ray's picture):
// created empty as folderAndPrefix + six random characters + suffix, and
// removed on a signal until it is put in place or dropped. Returns a handle,
// or -1 with the reason.
int CreateTemporaryFile(const std::string& folderAndPrefix, const std::string& suffix, std::string& path,
                        std::string& why);
// Renames the file over finalPath; false, with the file removed, on failure.
bool PutTemporaryFileInPlace(int handle, const std::string& finalPath, std::string& why);
void DropTemporaryFile(int handle);
