// Rendering scenes with POV-Ray in a test and reading back the picture.
#pragma once

#include <array>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "../temporary_folder.h"
#include "process.h"

inline bool Installed(const char* program) {
  return RunProcess({"sh", "-c", std::string("command -v ") + program}).Status == 0;
}

struct Picture {
  int Width = 0, Height = 0;
  std::vector<std::array<int, 3>> Pixels;  // row by row from the top
  const std::array<int, 3>& At(int x, int y) const { return Pixels[static_cast<std::size_t>(y) * Width + x]; }
};

// A binary PPM (P6, maxval 255).
inline Picture ReadPpm(const std::string& data) {
  std::istringstream in(data);
  std::string magic;
  in >> magic;
  int fields[3] = {0, 0, 0};  // width, height, maximum; comments may stand between them
  for (int& field : fields) {
    while (in >> std::ws && in.peek() == '#') in.ignore(1 << 20, '\n');
    in >> field;
  }
  in.get();
  Picture picture;
  if (magic != "P6" || fields[2] != 255) return picture;
  picture.Width = fields[0];
  picture.Height = fields[1];
  for (int i = 0; i < picture.Width * picture.Height; ++i) {
    const int r = in.get(), g = in.get(), b = in.get();
    if (!in) break;
    picture.Pixels.push_back({r, g, b});
  }
  return picture;
}

inline bool Reddish(const std::array<int, 3>& p) { return p[0] > 80 && p[0] > 2 * p[1] && p[0] > 2 * p[2]; }
inline bool Bluish(const std::array<int, 3>& p) { return p[2] > 80 && p[2] > 2 * p[0] && p[2] > 2 * p[1]; }

// Runs POV-Ray in folder with a private home, which keeps it from complaining
// about a missing user configuration.
inline ProcessResult RunPovray(const std::string& folder, const std::vector<std::string>& arguments) {
  std::filesystem::create_directories(folder + "/home/.povray/3.7");
  std::ofstream(folder + "/home/.povray/3.7/povray.conf");
  std::vector<std::string> words = {"env", "HOME=" + folder + "/home", "povray", "-D"};
  words.insert(words.end(), arguments.begin(), arguments.end());
  return RunProcess(words, folder);
}
