// The options of dezoduvo-cli that change how the picture looks and what is
// made besides the scene: view, orientation, colours, atoms and bonds, the
// caption, several orbitals, the montage and the glTF mesh.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "scene/scene_look.h"

struct LookOptions {
  bool Publication = false;
  std::optional<SceneLook::View> Camera;
  std::optional<SceneLook::Orientation> Orient;
  std::optional<std::array<double, 3>> Rotate;
  std::optional<std::string> Background;  // "" for none
  std::optional<std::pair<std::string, std::string>> Lobes;
  std::optional<double> Transparency;
  std::optional<SceneLook::Atoms> AtomStyle;
  std::optional<SceneLook::Bonds> BondRule;
  bool Label = false;
  std::string Gltf;
  std::string Montage;
  int Frontier = 0;  // 0: not asked
};

enum class LookParse { NotLook, Done, Failed };

// value fetches the option's value (attached or the next argument) and
// reports a missing one itself. NotLook leaves error untouched.
LookParse ParseLookOption(const std::string& option, const std::function<bool(std::string&)>& value,
                          LookOptions& options, std::string& error);
// True for the look options that take no value.
bool LookFlag(const std::string& option);

// The look the options ask for: the publication look or the classic one,
// with every option given on its own overriding it.
SceneLook ResolveLook(const LookOptions& options, double aspect);
// The lowest scale the look asks for (8 for the publication look).
int MinimumScale(const LookOptions& options);

// "-m" values: a number, a range "13-16" or a list "13,15,17-18", ascending
// or not, repeats dropped; false when any piece is not an orbital number.
bool ParseOrbitalList(const std::string& text, std::vector<int>& orbitals);

// "red", "#RRGGBB" or "R,G,B" with components 0 to 1, as "R,G,B".
bool ParseColour(const std::string& text, std::string& colour);

extern const char* const LookUsageText;
