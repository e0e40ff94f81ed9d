// Cube file text.
#include "surface/cube_file.h"

#include <algorithm>
#include <charconv>
#include <initializer_list>

namespace {

enum class Form { Fixed, Scientific };

// printf's %W.PF / %W.PE without printf: the window's toolkit sets the user's
// locale, which would turn the decimal point into a comma.
void Number(std::ostream& out, double value, int width, int precision, Form form) {
  char text[64];
  const auto result = std::to_chars(text, text + sizeof text, value,
                                    form == Form::Fixed ? std::chars_format::fixed : std::chars_format::scientific,
                                    precision);
  std::size_t length = result.ec == std::errc() ? static_cast<std::size_t>(result.ptr - text) : 0;
  for (std::size_t i = 0; i < length; ++i) {
    if (text[i] == 'e') text[i] = 'E';
  }
  for (std::size_t pad = length; pad < static_cast<std::size_t>(width); ++pad) out.put(' ');
  out.write(text, static_cast<std::streamsize>(length));
}

void Whole(std::ostream& out, long long value) {
  char text[24];
  const auto result = std::to_chars(text, text + sizeof text, value);
  const std::size_t length = static_cast<std::size_t>(result.ptr - text);
  for (std::size_t pad = length; pad < 5; ++pad) out.put(' ');
  out.write(text, static_cast<std::streamsize>(length));
}

void Reals(std::ostream& out, std::initializer_list<double> values) {
  for (double value : values) {
    out.put(' ');
    Number(out, value, 12, 6, Form::Fixed);
  }
  out.put('\n');
}

// One line of the comment: cube readers take the first two lines verbatim,
// so a line break inside a name would shift everything after it.
std::string OneLine(const std::string& text) {
  std::string line;
  for (char c : text) line += (c == '\n' || c == '\r') ? ' ' : c;
  return line;
}

}  // namespace

void WriteCube(std::ostream& out, const std::string& firstComment, const std::string& secondComment,
               const std::vector<CubeAtom>& atoms, const CubeGrid& grid, const FieldSampler& field) {
  const GridBox& box = grid.Box;
  // A box without atoms has no points; its counts are then 0, never negative.
  const int nx = std::max(0, box.HiX - box.LoX + 1), ny = std::max(0, box.HiY - box.LoY + 1),
            nz = std::max(0, box.HiZ - box.LoZ + 1);
  // Grid unit in bohr: one grid step is 1/Scale angstrom.
  const double step = 1.0 / (grid.Scale * grid.AngstromPerBohr);
  out << OneLine(firstComment) << "\n" << OneLine(secondComment) << "\n";
  Whole(out, static_cast<long long>(atoms.size()));
  Reals(out, {box.LoX * step, box.LoY * step, box.LoZ * step});
  Whole(out, nx);
  Reals(out, {step, 0.0, 0.0});
  Whole(out, ny);
  Reals(out, {0.0, step, 0.0});
  Whole(out, nz);
  Reals(out, {0.0, 0.0, step});
  for (const CubeAtom& atom : atoms) {
    Whole(out, atom.Number);
    Reals(out, {static_cast<double>(atom.Number), atom.X / grid.AngstromPerBohr, atom.Y / grid.AngstromPerBohr,
                atom.Z / grid.AngstromPerBohr});
  }
  std::vector<float> px(nz), py(nz), pz(nz), value(nz);
  for (int k = 0; k < nz; ++k) pz[k] = static_cast<float>(box.LoZ + k);
  for (int i = 0; i < nx; ++i) {
    for (int j = 0; j < ny; ++j) {
      std::fill(px.begin(), px.end(), static_cast<float>(box.LoX + i));
      std::fill(py.begin(), py.end(), static_cast<float>(box.LoY + j));
      field.Evaluate(px.data(), py.data(), pz.data(), value.data(), value.size());
      for (int k = 0; k < nz; ++k) {
        Number(out, static_cast<double>(value[k]), 13, 5, Form::Scientific);
        if (k % 6 == 5 || k == nz - 1) out << "\n";
      }
    }
  }
}
