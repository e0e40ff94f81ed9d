// The orbital surface and the ball-and-stick model as binary glTF 2.0, for
// renderers other than POV-Ray (Blender, three.js). Coordinates in angstrom
// in the input's right-handed frame, which is glTF's own (+y up).
#pragma once

#include <string>
#include <vector>

#include "scene/scene_look.h"
#include "scene/scene_writer.h"

struct StructureView;

// Keeps every triangle the walk writes (grid units).
class TriangleStore : public TriangleSink {
 public:
  void Add(const TriangleRecord& record) override { Triangles.push_back(record); }
  std::vector<TriangleRecord> Triangles;
};

// Several sinks fed with the same triangles.
class TriangleFanOut : public TriangleSink {
 public:
  void Add(const TriangleRecord& record) override {
    for (TriangleSink* sink : Sinks) sink->Add(record);
  }
  std::vector<TriangleSink*> Sinks;
};

// The whole .glb file. The surface is two meshes' worth of triangles, one
// material per sign, each triangle wound so that its front faces outwards
// and its normals of unit length. structure null: no atoms or bonds. The
// look gives the lobes' colours and transparency, the atom style, the bond
// rule and the element colours.
std::string GltfBinary(const std::vector<TriangleRecord>& triangles, const StructureView* structure, int scale,
                       float bondLength, const SceneLook& look);
