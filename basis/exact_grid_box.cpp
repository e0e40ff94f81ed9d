// The grid box of the exact field: the classic margin round the atoms, then
// each face pushed out while the surface would be clipped there.
#include <climits>
#include <cmath>
#include <vector>

#include "basis/exact_orbital.h"

namespace {

bool Fits(long double value) {
  return value > static_cast<long double>(INT_MIN) + 1 && value < static_cast<long double>(INT_MAX) - 1;
}

// Whether |psi| > threshold at any grid point of the face where axis is at
// position; the other two axes run over the box's whole range of points.
bool FaceAbove(const ExactSampler& sampler, const GridBox& box, int axis, int position, float threshold) {
  const int lo[3] = {box.LoX, box.LoY, box.LoZ}, hi[3] = {box.HiX, box.HiY, box.HiZ};
  const int u = (axis + 1) % 3, v = (axis + 2) % 3;
  const std::size_t row = static_cast<std::size_t>(static_cast<long long>(hi[v]) - lo[v] + 1);
  std::vector<float> c[3];
  for (auto& coordinate : c) coordinate.resize(row);
  std::vector<unsigned char> above(row);
  for (long long i = lo[u]; i <= hi[u]; ++i) {
    for (std::size_t k = 0; k < row; ++k) {
      c[axis][k] = static_cast<float>(position);
      c[u][k] = static_cast<float>(i);
      c[v][k] = static_cast<float>(lo[v] + static_cast<long long>(k));
    }
    sampler.Above(c[0].data(), c[1].data(), c[2].data(), threshold, above.data(), row);
    for (unsigned char a : above) {
      if (a) return true;
    }
  }
  return false;
}

// The number of cubes of the box, or INT_MAX + 1 where it exceeds INT_MAX:
// three spans of a box that fits an int can multiply past a long long.
long long Cubes(int* const lower[3], int* const upper[3]) {
  long long cubes = 1;
  for (int axis = 0; axis < 3 && cubes <= INT_MAX; ++axis) cubes *= static_cast<long long>(*upper[axis]) - *lower[axis];
  return cubes > INT_MAX ? static_cast<long long>(INT_MAX) + 1 : cubes;
}

}  // namespace

bool ComputeExactGridBox(const ExactField& field, float threshold, int scale, GridBox& box, std::string* why) {
  box = GridBox();
  const auto refuse = [&](const std::string& reason) {
    if (why) *why = reason;
    box = GridBox();
    return false;
  };
  if (scale != field.Scale()) return refuse("the field was made for another scale");
  double low[3], high[3];
  if (!field.AtomExtent(low, high)) return true;
  // Past the atoms' extent plus the field's reach every shell is cut off and
  // the field is exactly 0, so no face needs to go farther.
  const long double reach = (static_cast<long double>(field.LargestReach()) + 1.0L) * scale;
  int* lower[3] = {&box.LoX, &box.LoY, &box.LoZ};
  int* upper[3] = {&box.HiX, &box.HiY, &box.HiZ};
  int lowLimit[3], highLimit[3];
  for (int axis = 0; axis < 3; ++axis) {
    const long double a = static_cast<long double>(low[axis]) * scale, b = static_cast<long double>(high[axis]) * scale;
    const long double margin = 1.5L * scale;
    if (!Fits(a - margin - reach) || !Fits(b + margin + reach)) {
      return refuse("the grid box does not fit the grid: the molecule is too wide for this scale");
    }
    // Truncation toward zero, as the classic box has it.
    *lower[axis] = static_cast<int>(a - margin);
    *upper[axis] = static_cast<int>(b + margin);
    lowLimit[axis] = static_cast<int>(a - reach);
    highLimit[axis] = static_cast<int>(b + reach);
    if (lowLimit[axis] > *lower[axis]) lowLimit[axis] = *lower[axis];
    if (highLimit[axis] < *upper[axis]) highLimit[axis] = *upper[axis];
  }
  const ExactSampler sampler(field);
  const int step = scale / 2 > 0 ? scale / 2 : 1;
  for (bool moved = true; moved;) {
    moved = false;
    if (Cubes(lower, upper) > INT_MAX) {
      return refuse("the grid holds more than " + std::to_string(INT_MAX) +
                    " cubes: the orbital reaches too far for this scale");
    }
    for (int axis = 0; axis < 3; ++axis) {
      if (*lower[axis] > lowLimit[axis] && FaceAbove(sampler, box, axis, *lower[axis], threshold)) {
        *lower[axis] = *lower[axis] - step < lowLimit[axis] ? lowLimit[axis] : *lower[axis] - step;
        moved = true;
      }
      if (*upper[axis] < highLimit[axis] && FaceAbove(sampler, box, axis, *upper[axis], threshold)) {
        *upper[axis] = *upper[axis] + step > highLimit[axis] ? highLimit[axis] : *upper[axis] + step;
        moved = true;
      }
    }
  }
  if (Cubes(lower, upper) > INT_MAX) {
    return refuse("the grid holds more than " + std::to_string(INT_MAX) +
                  " cubes: the orbital reaches too far for this scale");
  }
  return true;
}
