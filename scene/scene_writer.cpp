// Texts of the scene file, character for character.
#include "scene/scene_writer.h"

#include <algorithm>
#include <charconv>
#include <vector>

#include "molecule/molecule.h"
#include "scene/number_text.h"
#include "scene/structure_view.h"

namespace {

// Both fields point at string literals, so the table owns no memory.
struct ElementColourRow {
  const char* Symbol;
  const char* Colour;
};

// Symbol and "R,G,B" of the elements a semi-empirical run meets most.
constexpr ElementColourRow ElementColours[] = {
    {"F", ".56,.88,.31"}, {"Cl", ".12,.94,.12"}, {"Br", ".65,.16,.16"}, {"I", ".58,0,.58"},
    {"S", "1,1,.19"},     {"P", "1,.5,0"},       {"Si", ".94,.78,.63"}, {"B", "1,.71,.71"},
    {"H", "1,1,1"},       {"C", ".3,.3,.3"},     {"N", "0,0,1"},        {"O", "1,0,0"},
};

// The buffer of 100 characters is larger than MaxTripleText; only the length AppendTriple returns
// is written, so no terminating null reaches the stream.
void WriteTriple(std::ostream& out, const float value[3]) {
  char text[100];
  out.write(text, static_cast<std::streamsize>(AppendTriple(text, value)));
}

}  // namespace

// Joins three AppendReal texts with commas and returns the character count without a terminating
// null. The caller's buffer must hold MaxTripleText characters.
std::size_t AppendTriple(char* out, const float value[3]) {
  std::size_t length = AppendReal(out, value[0]);
  out[length++] = ',';
  length += AppendReal(out + length, value[1]);
  out[length++] = ',';
  return length + AppendReal(out + length, value[2]);
}

// Linear, case-sensitive search over the twelve rows. Any symbol not in the table, the empty one
// included, gets the last-resort colour.
const char* ElementColour(const std::string& symbol) {
  for (const auto& row : ElementColours) {
    if (symbol == row.Symbol) return row.Colour;
  }
  return "1,.08,.58";
}

// Atom0 to Atom3 are always declared with fixed colours. Only used indices from 4 upward get a
// declaration, in ascending order: an atom of index 5 adds a line of the form "#declare Atom5 =
// color rgb<...>;".
void WriteHeader(std::ostream& out, const StructureView& view) {
  out << "#declare positive = texture { pigment {color rgb <1,0,0> } }\n"
         "#declare negative = texture { pigment  {color rgb <0,0,1> } }\n"
         "#declare Atom0 = color rgb<1,1,1>;\n"
         "#declare Atom1 = color rgb<.3,.3,.3>;\n"
         "#declare Atom2 = color rgb<0,0,1>;\n"
         "#declare Atom3 = color rgb<1,0,0>;\n";
  // Negative indices and indices past the symbol table are skipped, so no atom can index outside
  // used or view.Symbols.
  std::vector<bool> used(view.Symbols.size(), false);
  for (const StructureView::Atom& atom : view.Atoms) {
    if (atom.Element >= 0 && static_cast<std::size_t>(atom.Element) < used.size()) used[atom.Element] = true;
  }
  for (std::size_t element = 4; element < used.size(); ++element) {
    if (!used[element]) continue;
    out << "#declare Atom" << element << " = color rgb<" << ElementColour(view.Symbols[element]) << ">;\n";
  }
  out << "#declare BondFinish = finish {}\n";
}

void WriteHeader(std::ostream& out, const Molecule& molecule) { WriteHeader(out, ViewOf(molecule)); }

namespace {

constexpr char MeshOpening[] = "#declare mo = mesh{";

}  // namespace

// Writes the start text, then six triples joined by ">,<", then the texture tail. With triples of
// at most MaxTripleText characters this comes to at most 18 + 240 + 15 + 25 = 298 characters,
// within MaxTriangleText.
std::size_t AppendTriangle(char* out, const TripleText triple[6], bool positive) {
  static const char Start[] = "smooth_triangle{ <";
  static const char Between[] = ">,<";
  std::size_t length = 0;
  const auto append = [&](const char* piece, std::size_t size) {
    std::copy(piece, piece + size, out + length);
    length += size;
  };
  append(Start, sizeof Start - 1);
  for (int k = 0; k < 6; ++k) {
    if (k > 0) append(Between, 3);
    append(triple[k].Text, triple[k].Length);
  }
  static const char Positive[] = ">\ntexture { positive } }\n";
  static const char Negative[] = ">\ntexture { negative } }\n";
  if (positive) {
    append(Positive, sizeof Positive - 1);
  } else {
    append(Negative, sizeof Negative - 1);
  }
  return length;
}

// Each vertex and its normal get their own buffer, interleaved in the apex-first order that
// ReadTriangleText walks.
std::size_t AppendTriangle(char* out, const TriangleRecord& record) {
  char text[6][MaxTripleText];
  TripleText triple[6];
  for (int v = 0; v < 3; ++v) {
    triple[2 * v] = {text[2 * v], AppendTriple(text[2 * v], record.Vertex[v])};
    triple[2 * v + 1] = {text[2 * v + 1], AppendTriple(text[2 * v + 1], record.Normal[v])};
  }
  return AppendTriangle(out, triple, record.Positive);
}

// The count says how many records the text holds. A count of zero or less writes nothing, so the
// mesh opening never precedes an empty batch. Triangles, still 0 before the first batch, decides
// when the opening is written.
void WriteTriangleText(MeshWriter& mesh, const char* text, std::size_t length, long long triangles) {
  if (triangles <= 0) return;
  if (mesh.Triangles == 0) mesh.Out.write(MeshOpening, sizeof MeshOpening - 1);
  mesh.Out.write(text, static_cast<std::streamsize>(length));
  mesh.Triangles += triangles;
  if (mesh.Sink) ReadTriangleText(text, length, *mesh.Sink);
}

// Splits the text at each start marker and builds one record per marker, so records must be
// complete and in AppendTriangle's layout.
void ReadTriangleText(const char* text, std::size_t length, TriangleSink& sink) {
  const char* const end = text + length;
  const char* at = text;
  static const char Start[] = "smooth_triangle{ <";
  while (true) {
    at = std::search(at, end, Start, Start + sizeof Start - 1);
    if (at == end) return;
    at += sizeof Start - 1;
    TriangleRecord record;
    for (int k = 0; k < 18; ++k) {
      // Even groups of three are vertices and odd groups are normals; k / 6 picks the corner. For
      // example, k = 4 gives Normal[0][1] and k = 7 gives Vertex[1][1].
      float& value = (k / 3) % 2 == 0 ? record.Vertex[k / 6][k % 3] : record.Normal[k / 6][k % 3];
      // The writer's own text: "x,y,z>,<x,y,z>..." with no blanks.
      const auto result = std::from_chars(at, end, value);
      at = result.ptr;
      while (at != end && (*at == ',' || *at == '>' || *at == '<')) ++at;
    }
    static const char Positive[] = "\ntexture { positive";
    // After the eighteenth number the separator loop has consumed the closing '>', so at points at
    // the texture line. The length test keeps the comparison inside the text.
    record.Positive = static_cast<std::size_t>(end - at) >= sizeof Positive - 1 &&
                      std::equal(Positive, Positive + sizeof Positive - 1, at);
    sink.Add(record);
  }
}

void WriteTriangle(MeshWriter& mesh, const TriangleRecord& record) {
  char text[MaxTriangleText];
  WriteTriangleText(mesh, text, AppendTriangle(text, record), 1);
}

// A mesh that received no triangle is declared as an empty union, so the trailer's object still
// names a declared mo.
void CloseMesh(MeshWriter& mesh) {
  if (mesh.Triangles == 0) {
    mesh.Out << "#declare mo = union {}\n";
  } else {
    mesh.Out << "}\n";
  }
}

// Opens the Mol union; WriteStructureClosing must close it after the spheres and cylinders.
void WriteStructureOpening(std::ostream& out, float atomRadius) {
  out << "#declare AtomRadius=" << RealText(atomRadius) << ";\n#declare Mol = union {";
}

void WriteSphere(std::ostream& out, const float position[3], int element) {
  out << "sphere { <";
  WriteTriple(out, position);
  out << ">, AtomRadius pigment { color Atom" << element << "}\nfinish{BondFinish} }\n";
}

// A unit cylinder along y, coloured half and half at 0.5, is stretched to length, turned about z
// and then y, and moved to position.
void WriteCylinder(std::ostream& out, int firstElement, int secondElement, float length, float turnZ, float turnY,
                   const float position[3]) {
  out << "cylinder{ <0,0,0>,<0,1,0>,AtomRadius\n"
         "pigment { gradient y\n"
         "  color_map { [0.5 color Atom"
      << firstElement << "]\n    [0.5 color Atom" << secondElement
      << "] }\n"
         "  }\n"
         " finish { BondFinish }\n"
         "  scale <1,"
      << RealText(length) << ",1>\n  rotate z*" << RealText(turnZ) << "\n  rotate y*" << RealText(turnY)
      << "\n  translate <";
  WriteTriple(out, position);
  out << ">\n}\n";
}

void WriteStructureClosing(std::ostream& out) { out << "}\n"; }

// The camera sits at the origin looking along +z. Both objects are mirrored in z and pushed to z =
// 10 × scale, so a scale of 4 places them at z = 40.
void WriteTrailer(std::ostream& out, int scale, bool showStructure) {
  const long long placement = 10LL * scale;
  out << "camera { location <0,0,0>\n"
         "look_at <0,0,10> }\n"
         "light_source { <0,0,0> color rgb<0.5,0.5,0.5> }\n"
         "light_source { <20,10,-10> color rgb 1 }\n"
         "object { mo scale <1,1,-1> translate <0,0,"
      << placement << "> }\n";
  if (showStructure) out << "object { Mol scale <1,1,-1> translate <0,0," << placement << "> }\n";
}
