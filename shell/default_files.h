// The names the program picks when the user names none: the element parameter
// file, the scene for an input, the picture for a scene. Shared by the window
// and the command line so that both find the same files.
#pragma once

#include <string>
#include <vector>

constexpr const char* ParameterFileName = "pm3r.txt";

// Where an installed or built program keeps its parameter files, in the order
// they are tried: beside the program's own installation (share/dezoduvo next
// to its bin folder, so a tree installed under any prefix finds its copy), the
// configured installation folder, and the source tree's data folder.
std::vector<std::string> ParameterFolders();

// localFile, the working directory's pm3r.txt as the caller names it, when it
// can be read; else the first readable pm3r.txt in folders; else localFile, so
// that the refusal names the place looked at first.
std::string DefaultParameterPath(const std::string& localFile, const std::vector<std::string>& folders);
std::string DefaultParameterPath(const std::string& localFile = ParameterFileName);

// "<folder>/<input stem>-mo<N>.pov" beside the input: a scene named after what
// it shows, so drawing a second molecule does not replace the first one's.
std::string SceneNameForInput(const std::string& input, int moNumber);

// The scene's name with ".png" in place of its extension.
std::string PictureName(const std::string& scene);
