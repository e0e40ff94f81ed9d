// How the program asks POV-Ray for a picture of a scene. Only the words of
// the command live here; the command line runs them with fork and exec, the
// window with a background process.
#pragma once

#include <string>
#include <vector>

constexpr const char* PovrayProgram = "povray";
// What to tell a user on whose machine the program is missing.
constexpr const char* PovrayInstallHint = "sudo apt install povray";

// The arguments after the program's name: no display window, antialiasing,
// PNG output of width x height pixels from scene into picture.
std::vector<std::string> PovrayArguments(const std::string& scene, const std::string& picture, int width,
                                         int height);
