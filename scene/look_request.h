// The look a user asks for, in the pieces the command line's options and the
// window's controls name, and the SceneLook and scale that follow from it.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <utility>

#include "scene/scene_look.h"

struct LookRequest {
  bool Publication = false;
  std::optional<SceneLook::View> Camera;
  std::optional<SceneLook::Orientation> Orient;
  std::optional<std::array<double, 3>> Rotate;
  std::optional<std::string> Background;  // "" for none
  std::optional<std::pair<std::string, std::string>> Lobes;
  std::optional<double> Transparency;
  std::optional<SceneLook::Atoms> AtomStyle;
  std::optional<SceneLook::Bonds> BondRule;
  bool Label = false;  // a caption under the molecule
};

// The publication look or the classic one, with every piece asked for on its
// own overriding it. The caption's text is the caller's: it needs the input.
SceneLook ResolveLook(const LookRequest& request, double aspect);
// The lowest scale the look asks for (8 for the publication look).
int MinimumScale(const LookRequest& request);
