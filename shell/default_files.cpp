// Default file names. The run library sees no Qt, so the program's own
// location comes from the kernel rather than from the application object.
#include "shell/default_files.h"

#include <unistd.h>

#include <cerrno>
#include <climits>
#include <filesystem>

namespace {

bool Readable(const std::string& path) { return access(path.c_str(), R_OK) == 0; }

// The folder that holds the running program, or empty when it cannot be told.
std::string ProgramFolder() {
  std::string path(PATH_MAX, '\0');
  const ssize_t length = readlink("/proc/self/exe", path.data(), path.size());
  if (length <= 0 || static_cast<std::size_t>(length) >= path.size()) return std::string();
  path.resize(static_cast<std::size_t>(length));
  const auto slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

// Where the name's last component starts.
std::size_t BaseStart(const std::string& path) {
  const auto slash = path.rfind('/');
  return slash == std::string::npos ? 0 : slash + 1;
}

// The position of the extension's dot in the last component, or npos. A
// leading dot (".out") names a hidden file, not an extension.
std::size_t ExtensionDot(const std::string& path) {
  const std::size_t base = BaseStart(path);
  const auto dot = path.rfind('.');
  return dot != std::string::npos && dot > base ? dot : std::string::npos;
}

}  // namespace

std::vector<std::string> ParameterFolders() {
  std::vector<std::string> folders;
  const std::string program = ProgramFolder();
  // The program's path is resolved, so its folder's ".." may be dropped by hand.
  if (!program.empty()) {
    folders.push_back((std::filesystem::path(program).parent_path() / "share/dezoduvo").native());
  }
  folders.push_back(DEZODUVO_DATA_DIR);
  folders.push_back(DEZODUVO_SOURCE_DATA_DIR);
  return folders;
}

std::string DefaultParameterPath(const std::string& localFile, const std::vector<std::string>& folders) {
  if (Readable(localFile)) return localFile;
  for (const std::string& folder : folders) {
    const std::string candidate = folder + "/" + ParameterFileName;
    if (Readable(candidate)) return candidate;
  }
  return localFile;
}

std::string DefaultParameterPath(const std::string& localFile) {
  return DefaultParameterPath(localFile, ParameterFolders());
}

std::string SceneNameForInput(const std::string& input, int moNumber) {
  const std::size_t base = BaseStart(input);
  const std::size_t dot = ExtensionDot(input);
  const std::string stem = input.substr(0, dot == std::string::npos ? std::string::npos : dot);
  // An input named by its folder alone ("dir/") still gets a file name.
  const std::string name = stem.size() > base ? stem : stem + "scene";
  return name + "-mo" + std::to_string(moNumber) + ".pov";
}

std::string PictureName(const std::string& scene) {
  const std::size_t dot = ExtensionDot(scene);
  return (dot == std::string::npos ? scene : scene.substr(0, dot)) + ".png";
}
