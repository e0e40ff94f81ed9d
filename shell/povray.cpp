/*
 * Turns a scene path, picture path and pixel size into POV-Ray's command-line words.
 */
#include "shell/povray.h"

std::vector<std::string> PovrayArguments(const std::string& scene, const std::string& picture, int width,
                                         int height) {
  // Each value is joined to its flag as one word, e.g. width 800 gives "+W800".
  return {"-D", "+A0.3", "+FN", "+W" + std::to_string(width), "+H" + std::to_string(height), "+I" + scene,
          "+O" + picture};
}
