// From the pieces asked for to the look of the scene.
#include "scene/look_request.h"

// Aspect always comes from the argument. Specular, ElementColours and Caption stay as the base
// look sets them, since the request names none of them.
SceneLook ResolveLook(const LookRequest& request, double aspect) {
  SceneLook look = request.Publication ? PublicationLook() : SceneLook();
  look.Aspect = aspect;
  if (request.Camera) look.Camera = *request.Camera;
  if (request.Orient) look.Orient = *request.Orient;
  if (request.Rotate) look.Rotate = *request.Rotate;
  if (request.Background) look.Background = *request.Background;
  if (request.Lobes) {
    look.Positive = request.Lobes->first;
    look.Negative = request.Lobes->second;
  }
  if (request.Transparency) look.Transparency = *request.Transparency;
  if (request.AtomStyle) look.AtomStyle = *request.AtomStyle;
  if (request.BondRule) look.BondRule = *request.BondRule;
  return look;
}

// scale is grid units per angstrom; any request other than the publication look allows the
// coarsest, 1.
int MinimumScale(const LookRequest& request) { return request.Publication ? 8 : 1; }
