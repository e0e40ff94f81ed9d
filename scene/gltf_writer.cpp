// Binary glTF written by hand: one JSON chunk and one binary chunk. Meshes:
// the surface (one primitive per sign), a sphere and a half bond per element;
// nodes place them. Numbers in the JSON are written by std::to_chars, which
// no locale changes.
#include "scene/gltf_writer.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <sstream>

#include "scene/structure_view.h"

namespace {

// Pi to double precision, for the angles of the sphere's rings and the cylinder's segments.
constexpr double PiDouble = 3.14159265358979323846;

// std::to_chars without a format gives the shortest text that reads back as the same double, with
// '.' as the decimal point whatever the locale; 40 characters hold any double in that form.
std::string Number(double value) {
  char text[40];
  const auto result = std::to_chars(text, text + sizeof text, value);
  return std::string(text, result.ptr);
}

// Components run from 0 to 1, as glTF's baseColorFactor wants.
struct Colour {
  double Red = 1, Green = 1, Blue = 1;
};

// Reads "R,G,B" into three components, each clamped to 0..1; a piece from_chars cannot read keeps
// its 0. For example "1,.5,2" gives 1, 0.5 and 1.
Colour ParseColour(const std::string& text) {
  Colour colour;
  double* const parts[3] = {&colour.Red, &colour.Green, &colour.Blue};
  std::size_t from = 0;
  for (double* part : parts) {
    // The piece ends at the next comma, or at the end of the text when there is none.
    const auto end = std::min(text.find(',', from), text.size());
    double value = 0;
    // ".3" is POV-Ray's and our text; from_chars wants the leading zero.
    std::string piece = text.substr(from, end - from);
    // For example ".42" becomes "0.42".
    if (!piece.empty() && piece[0] == '.') piece = "0" + piece;
    std::from_chars(piece.data(), piece.data() + piece.size(), value);
    *part = std::clamp(value, 0.0, 1.0);
    // Steps past the comma, so the next piece starts at its first character.
    from = end + 1;
  }
  return colour;
}

// The binary chunk and the accessors that describe it.
class Buffer {
 public:
  // A float VEC3 accessor (with bounds, which POSITION needs) or a uint16
  // SCALAR index accessor; returns its index.
  int AddVectors(const std::vector<float>& values, bool bounds) {
    // 34962 is glTF's target for vertex attributes; count is the number of three-float vectors, so
    // values holds a whole number of x,y,z triples.
    const int view = AddView(values.data(), values.size() * sizeof(float), 34962);
    std::string accessor = "{\"bufferView\":" + std::to_string(view) + ",\"componentType\":5126,\"count\":" +
                           std::to_string(values.size() / 3) + ",\"type\":\"VEC3\"";
    if (bounds) {
      // The bounds are seeded from the first vector, so values must not be empty here; the surface
      // loop skips an empty sign before calling this.
      float lo[3] = {values[0], values[1], values[2]}, hi[3] = {values[0], values[1], values[2]};
      for (std::size_t i = 0; i < values.size(); ++i) {
        // i % 3 picks the component, so lo and hi end as the per-axis minimum and maximum over
        // every vector.
        lo[i % 3] = std::min(lo[i % 3], values[i]);
        hi[i % 3] = std::max(hi[i % 3], values[i]);
      }
      accessor += ",\"min\":[" + Number(lo[0]) + "," + Number(lo[1]) + "," + Number(lo[2]) + "],\"max\":[" +
                  Number(hi[0]) + "," + Number(hi[1]) + "," + Number(hi[2]) + "]";
    }
    Accessors.push_back(accessor + "}");
    return static_cast<int>(Accessors.size()) - 1;
  }
  int AddIndices(const std::vector<std::uint16_t>& indices) {
    // 34963 is glTF's target for index data; componentType 5123 matches the uint16 elements.
    const int view = AddView(indices.data(), indices.size() * sizeof(std::uint16_t), 34963);
    Accessors.push_back("{\"bufferView\":" + std::to_string(view) + ",\"componentType\":5123,\"count\":" +
                        std::to_string(indices.size()) + ",\"type\":\"SCALAR\"}");
    return static_cast<int>(Accessors.size()) - 1;
  }

  // Bytes becomes the binary chunk. Views and Accessors are JSON objects, and each one's position
  // in its vector is the index the JSON refers to it by.
  std::string Bytes;
  std::vector<std::string> Views, Accessors;

 private:
  // Appends data to Bytes, then pads with zeros to a multiple of four. Each later view thus starts
  // 4-byte aligned, as float accessors need, and the chunk's length stays the multiple of four GLB
  // requires. byteLength keeps the unpadded size: 3 uint16 indices give 6 bytes, followed by 2
  // bytes of padding.
  int AddView(const void* data, std::size_t size, int target) {
    // glTF data is little-endian, as is every machine this builds on.
    const std::size_t offset = Bytes.size();
    Bytes.append(static_cast<const char*>(data), size);
    Bytes.append((4 - Bytes.size() % 4) % 4, '\0');
    Views.push_back("{\"buffer\":0,\"byteOffset\":" + std::to_string(offset) + ",\"byteLength\":" +
                    std::to_string(size) + ",\"target\":" + std::to_string(target) + "}");
    return static_cast<int>(Views.size()) - 1;
  }
};

// A unit sphere and a unit open cylinder from y = 0 to 1, each as
// positions, normals and indices.
struct Shape {
  // Positions and normals are flat x,y,z triples, one per vertex; each run of three indices names
  // one triangle's vertices.
  std::vector<float> Positions, Normals;
  std::vector<std::uint16_t> Indices;
};

// There are 13 rings of 19 vertices (247 in all, within uint16). The seam column is doubled so
// that azimuth 0 and 2π each have their own vertex. Ring 0 is the +y pole, and on a unit sphere
// each normal equals its position.
Shape Sphere() {
  constexpr int Rings = 12, Segments = 18;
  Shape shape;
  for (int r = 0; r <= Rings; ++r) {
    const double polar = PiDouble * r / Rings;
    for (int s = 0; s <= Segments; ++s) {
      const double azimuth = 2 * PiDouble * s / Segments;
      const float p[3] = {static_cast<float>(std::sin(polar) * std::cos(azimuth)), static_cast<float>(std::cos(polar)),
                          static_cast<float>(-std::sin(polar) * std::sin(azimuth))};
      shape.Positions.insert(shape.Positions.end(), p, p + 3);
      shape.Normals.insert(shape.Normals.end(), p, p + 3);
    }
  }
  // Each quad between ring r and r + 1 makes two triangles. At ring 0 the first would be
  // degenerate (a and a + 1 are both the top pole) and is left out; in the last row the second is
  // left out for the bottom pole. That leaves 396 triangles.
  for (int r = 0; r < Rings; ++r) {
    for (int s = 0; s < Segments; ++s) {
      const auto a = static_cast<std::uint16_t>(r * (Segments + 1) + s), b = static_cast<std::uint16_t>(a + Segments + 1);
      // Counter-clockwise seen from outside.
      if (r > 0) shape.Indices.insert(shape.Indices.end(), {a, b, static_cast<std::uint16_t>(a + 1)});
      if (r < Rings - 1) {
        shape.Indices.insert(shape.Indices.end(),
                             {static_cast<std::uint16_t>(a + 1), b, static_cast<std::uint16_t>(b + 1)});
      }
    }
  }
  return shape;
}

// There are 17 pairs of vertices: the even index at y = 0 and the odd one at y = 1. The normals
// are radial, and there are no end caps.
Shape Cylinder() {
  constexpr int Segments = 16;
  Shape shape;
  for (int s = 0; s <= Segments; ++s) {
    const double azimuth = 2 * PiDouble * s / Segments;
    const float x = static_cast<float>(std::cos(azimuth)), z = static_cast<float>(-std::sin(azimuth));
    for (const float y : {0.0f, 1.0f}) {
      shape.Positions.insert(shape.Positions.end(), {x, y, z});
      shape.Normals.insert(shape.Normals.end(), {x, 0.0f, z});
    }
  }
  // Two triangles per side face, between pair s and pair s + 1.
  for (int s = 0; s < Segments; ++s) {
    const auto a = static_cast<std::uint16_t>(2 * s);
    shape.Indices.insert(shape.Indices.end(), {a, static_cast<std::uint16_t>(a + 2), static_cast<std::uint16_t>(a + 1)});
    shape.Indices.insert(shape.Indices.end(),
                         {static_cast<std::uint16_t>(a + 1), static_cast<std::uint16_t>(a + 2),
                          static_cast<std::uint16_t>(a + 3)});
  }
  return shape;
}

// Unit vector; a zero vector becomes fallback.
void Normalise(double v[3], const double fallback[3]) {
  // !(length > 0) also catches a NaN length, so NaN, zero and infinite vectors all take the
  // fallback.
  const double length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
  if (!(length > 0) || !std::isfinite(length)) {
    std::copy(fallback, fallback + 3, v);
    return;
  }
  for (int k = 0; k < 3; ++k) v[k] /= length;
}

// Non-metallic. An alpha below 1 switches on blending, and both sides are drawn, so a face seen
// from behind still shows.
std::string Material(const std::string& name, const Colour& colour, double alpha, double roughness) {
  std::string text = "{\"name\":\"" + name + "\",\"pbrMetallicRoughness\":{\"baseColorFactor\":[" +
                     Number(colour.Red) + "," + Number(colour.Green) + "," + Number(colour.Blue) + "," +
                     Number(alpha) + "],\"metallicFactor\":0,\"roughnessFactor\":" + Number(roughness) + "}";
  if (alpha < 1) text += ",\"alphaMode\":\"BLEND\"";
  return text + ",\"doubleSided\":true}";
}

// Comma-separated, without brackets; an empty list gives an empty text.
std::string Join(const std::vector<std::string>& items) {
  std::string text;
  for (std::size_t i = 0; i < items.size(); ++i) text += (i ? "," : "") + items[i];
  return text;
}

// Little-endian 32-bit word, as the GLB header and chunk headers are written.
void AppendWord(std::string& out, std::uint32_t value) {
  for (int k = 0; k < 4; ++k) out += static_cast<char>((value >> (8 * k)) & 0xff);
}

}  // namespace

// JSON objects are gathered in vectors whose positions are their indices. roots lists the
// top-level nodes of the one scene. Materials, accessors and meshes are numbered in the order they
// are made: surface first, then structure.
std::string GltfBinary(const std::vector<TriangleRecord>& triangles, const StructureView* structure, int scale,
                       float bondLength, const SceneLook& look) {
  Buffer buffer;
  std::vector<std::string> materials, meshes, nodes;
  std::vector<int> roots;
  // scale is grid units per angstrom; every position in the file is divided by it.
  const double toAngstrom = 1.0 / scale;

  // The surface: per sign, three vertices per triangle, wound so that the
  // face's normal agrees with the outward normal. The orbital's gradient
  // points into a positive lobe and out of a negative one.
  std::vector<std::string> primitives;
  // The positive sign comes first, so it gets material 0 whenever it has triangles.
  for (const bool positive : {true, false}) {
    std::vector<float> positions, normals;
    for (const TriangleRecord& record : triangles) {
      if (record.Positive != positive) continue;
      double p[3][3], n[3][3];
      for (int v = 0; v < 3; ++v) {
        for (int k = 0; k < 3; ++k) {
          p[v][k] = record.Vertex[v][k] * toAngstrom;
          // Both signs end with normals pointing out of their lobe: the gradient is negated for
          // positive lobes and kept for negative ones.
          n[v][k] = (positive ? -1.0 : 1.0) * record.Normal[v][k];
        }
      }
      const double e1[3] = {p[1][0] - p[0][0], p[1][1] - p[0][1], p[1][2] - p[0][2]};
      const double e2[3] = {p[2][0] - p[0][0], p[2][1] - p[0][1], p[2][2] - p[0][2]};
      // face is e1 × e2, the normal the vertex order 0, 1, 2 implies by the right-hand rule.
      double face[3] = {e1[1] * e2[2] - e1[2] * e2[1], e1[2] * e2[0] - e1[0] * e2[2], e1[0] * e2[1] - e1[1] * e2[0]};
      const double outward[3] = {n[0][0] + n[1][0] + n[2][0], n[0][1] + n[1][1] + n[2][1], n[0][2] + n[1][2] + n[2][2]};
      int order[3] = {0, 1, 2};
      // When that normal opposes the summed vertex normals, swapping vertices 1 and 2 reverses the
      // winding, and face is flipped to match.
      if (face[0] * outward[0] + face[1] * outward[1] + face[2] * outward[2] < 0) {
        std::swap(order[1], order[2]);
        for (double& c : face) c = -c;
      }
      const double up[3] = {0, 1, 0};
      // A degenerate triangle gets +y as its face normal. Any vertex normal of zero length then
      // takes the face normal.
      Normalise(face, up);
      for (const int v : order) {
        Normalise(n[v], face);
        for (int k = 0; k < 3; ++k) {
          positions.push_back(static_cast<float>(p[v][k]));
          normals.push_back(static_cast<float>(n[v][k]));
        }
      }
    }
    // An accessor counts at least one element: a sign without triangles has no primitive.
    if (positions.empty()) continue;
    const int material = static_cast<int>(materials.size());
    // Opacity is 1 − Transparency; with specular highlights the surface is glossier (roughness
    // 0.25 instead of 0.6).
    materials.push_back(Material(positive ? "positive" : "negative", ParseColour(positive ? look.Positive : look.Negative),
                                 1 - look.Transparency, look.Specular ? 0.25 : 0.6));
    // The surface is not indexed: each triangle has its own three vertices.
    const int position = buffer.AddVectors(positions, true), normal = buffer.AddVectors(normals, false);
    primitives.push_back("{\"attributes\":{\"POSITION\":" + std::to_string(position) + ",\"NORMAL\":" +
                         std::to_string(normal) + "},\"material\":" + std::to_string(material) + "}");
  }
  if (!primitives.empty()) {
    meshes.push_back("{\"name\":\"orbital\",\"primitives\":[" + Join(primitives) + "]}");
    nodes.push_back("{\"name\":\"orbital\",\"mesh\":" + std::to_string(meshes.size() - 1) + "}");
    roots.push_back(static_cast<int>(nodes.size()) - 1);
  }

  if (structure && !structure->Atoms.empty()) {
    const bool balls = look.AtomStyle == SceneLook::Atoms::Balls;
    // One sphere and one cylinder go into the buffer once. Every element's meshes reuse these six
    // accessors and differ only in material.
    const Shape sphere = Sphere(), cylinder = Cylinder();
    const int spherePositions = buffer.AddVectors(sphere.Positions, true);
    const int sphereNormals = buffer.AddVectors(sphere.Normals, false);
    const int sphereIndices = buffer.AddIndices(sphere.Indices);
    const int cylinderPositions = buffer.AddVectors(cylinder.Positions, true);
    const int cylinderNormals = buffer.AddVectors(cylinder.Normals, false);
    const int cylinderIndices = buffer.AddIndices(cylinder.Indices);
    // One material and two meshes (ball, half bond) per element index in use,
    // made when first met.
    std::vector<int> ballMesh, stickMesh;
    // Returns the slot of an element in ballMesh and stickMesh, where −1 means not made yet. On
    // first use it makes the element's material, with its colour from AtomColour, and both meshes,
    // named after the symbol when there is one.
    const auto meshesOf = [&](int element) {
      const std::size_t slot = static_cast<std::size_t>(std::max(element, 0));
      if (slot >= ballMesh.size()) {
        ballMesh.resize(slot + 1, -1);
        stickMesh.resize(slot + 1, -1);
      }
      if (ballMesh[slot] < 0) {
        const int material = static_cast<int>(materials.size());
        const std::string symbol = SymbolOf(*structure, element);
        materials.push_back(Material(symbol.empty() ? "atom" : symbol, ParseColour(AtomColour(*structure, element, look)), 1,
                                     0.4));
        const auto mesh = [&](const char* kind, int positions, int normals, int indices) {
          meshes.push_back("{\"name\":\"" + std::string(kind) + (symbol.empty() ? "" : " " + symbol) +
                           "\",\"primitives\":[{\"attributes\":{\"POSITION\":" + std::to_string(positions) +
                           ",\"NORMAL\":" + std::to_string(normals) + "},\"indices\":" + std::to_string(indices) +
                           ",\"material\":" + std::to_string(material) + "}]}");
          return static_cast<int>(meshes.size()) - 1;
        };
        ballMesh[slot] = mesh("atom", spherePositions, sphereNormals, sphereIndices);
        stickMesh[slot] = mesh("bond", cylinderPositions, cylinderNormals, cylinderIndices);
      }
      return slot;
    };
    // Stick radius in angstrom. In the dots style atoms get the same 0.05, so atoms and bonds are
    // equally thin.
    const double stick = balls ? 0.1 : 0.05;
    for (const StructureView::Atom& atom : structure->Atoms) {
      const std::size_t slot = meshesOf(atom.Element);
      const double radius = balls ? BallRadius(SymbolOf(*structure, atom.Element)) : 0.05;
      // The unit sphere is scaled uniformly to the atom's radius and placed at its position in
      // angstrom.
      nodes.push_back("{\"name\":\"" + (SymbolOf(*structure, atom.Element).empty() ? std::string("atom") : SymbolOf(*structure, atom.Element)) +
                      "\",\"mesh\":" + std::to_string(ballMesh[slot]) + ",\"translation\":[" +
                      Number(atom.Position[0] * toAngstrom) + "," + Number(atom.Position[1] * toAngstrom) + "," +
                      Number(atom.Position[2] * toAngstrom) + "],\"scale\":[" + Number(radius) + "," + Number(radius) +
                      "," + Number(radius) + "]}");
      roots.push_back(static_cast<int>(nodes.size()) - 1);
    }
    for (const Bond& bond : FindBonds(*structure, scale, bondLength, look.BondRule)) {
      const StructureView::Atom& a = structure->Atoms[bond.First];
      const StructureView::Atom& b = structure->Atoms[bond.Second];
      // u is the bond vector from a to b in angstrom, made a unit vector below.
      double u[3] = {(b.Position[0] - a.Position[0]) * toAngstrom, (b.Position[1] - a.Position[1]) * toAngstrom,
                     (b.Position[2] - a.Position[2]) * toAngstrom};
      const double length = std::sqrt(u[0] * u[0] + u[1] * u[1] + u[2] * u[2]);
      for (double& c : u) c /= length;
      // The turn of +y onto u: axis y x u, half the angle; straight down is a half turn about x.
      double q[4] = {u[2], 0, -u[0], 1 + u[1]};
      // When u is nearly −y, both the axis and 1 + u_y vanish, so a half turn about x is used
      // instead.
      if (q[3] < 1e-9) {
        q[0] = 1, q[1] = 0, q[2] = 0, q[3] = 0;
      }
      const double norm = std::sqrt(q[0] * q[0] + q[1] * q[1] + q[2] * q[2] + q[3] * q[3]);
      for (double& c : q) c /= norm;
      const std::string rotation =
          "[" + Number(q[0]) + "," + Number(q[1]) + "," + Number(q[2]) + "," + Number(q[3]) + "]";
      // The unit cylinder is one tall from y = 0, so a y scale of length/2 spans half the bond; x
      // and z take the stick radius.
      const std::string scaling = "[" + Number(stick) + "," + Number(length / 2) + "," + Number(stick) + "]";
      // Each half in the colour of the atom it starts from, as the scene draws it.
      const StructureView::Atom* ends[2] = {&a, &b};
      for (int half = 0; half < 2; ++half) {
        const StructureView::Atom& from = *ends[half];
        // Half 0 starts at a and half 1 at the midpoint. Both share the rotation towards b, so
        // together they run from a to b.
        const double start[3] = {
            (a.Position[0] * toAngstrom) + u[0] * length / 2 * half, (a.Position[1] * toAngstrom) + u[1] * length / 2 * half,
            (a.Position[2] * toAngstrom) + u[2] * length / 2 * half};
        nodes.push_back("{\"name\":\"bond\",\"mesh\":" + std::to_string(stickMesh[meshesOf(from.Element)]) +
                        ",\"translation\":[" + Number(start[0]) + "," + Number(start[1]) + "," + Number(start[2]) +
                        "],\"rotation\":" + rotation + ",\"scale\":" + scaling + "}");
        roots.push_back(static_cast<int>(nodes.size()) - 1);
      }
    }
  }

  std::string json = "{\"asset\":{\"version\":\"2.0\",\"generator\":\"Dezoduvo\"}";
  std::vector<std::string> rootText;
  // Node indices as text, in the order they were made.
  for (const int root : roots) rootText.push_back(std::to_string(root));
  // An empty list of nodes is not allowed: a scene with nothing in it has none.
  json += roots.empty() ? ",\"scene\":0,\"scenes\":[{}]" : ",\"scene\":0,\"scenes\":[{\"nodes\":[" + Join(rootText) + "]}]";
  // Each array is written only when it has members, since glTF does not allow empty arrays.
  if (!nodes.empty()) json += ",\"nodes\":[" + Join(nodes) + "]";
  if (!meshes.empty()) json += ",\"meshes\":[" + Join(meshes) + "]";
  if (!materials.empty()) json += ",\"materials\":[" + Join(materials) + "]";
  // The buffer is declared only when some accessor uses it. Its byteLength is the padded size of
  // the binary chunk.
  if (!buffer.Accessors.empty()) {
    json += ",\"accessors\":[" + Join(buffer.Accessors) + "],\"bufferViews\":[" + Join(buffer.Views) +
            "],\"buffers\":[{\"byteLength\":" + std::to_string(buffer.Bytes.size()) + "}]";
  }
  json += "}";
  // The JSON chunk is padded with spaces to a multiple of four, as GLB asks.
  json.append((4 - json.size() % 4) % 4, ' ');

  std::string file;
  // 12 bytes of file header and 8 bytes of chunk header per chunk. The binary chunk is counted
  // only when present, and it is already a multiple of four.
  const std::size_t total = 12 + 8 + json.size() + (buffer.Bytes.empty() ? 0 : 8 + buffer.Bytes.size());
  AppendWord(file, 0x46546C67);  // "glTF"
  AppendWord(file, 2);
  AppendWord(file, static_cast<std::uint32_t>(total));
  AppendWord(file, static_cast<std::uint32_t>(json.size()));
  AppendWord(file, 0x4E4F534A);  // "JSON"
  file += json;
  if (!buffer.Bytes.empty()) {
    AppendWord(file, static_cast<std::uint32_t>(buffer.Bytes.size()));
    AppendWord(file, 0x004E4942);  // "BIN"
    file += buffer.Bytes;
  }
  return file;
}
