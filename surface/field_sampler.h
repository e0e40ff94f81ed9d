// What the fast walk needs of a field: its value at many points at once, and
// which of them lie above the threshold. Both must give, point for point, the
// bits of the field's own scalar Orbital(x, y, z) in grid units, so that the
// fast walk writes what the cube-by-cube walk writes.
#pragma once

#include <cstddef>

class FieldSampler {
 public:
  virtual ~FieldSampler() = default;
  // out[i] = the field at (x[i], y[i], z[i]) for every i below count.
  virtual void Evaluate(const float* x, const float* y, const float* z, float* out, std::size_t count) const = 0;
  // above[i] = whether |field| > threshold there.
  virtual void Above(const float* x, const float* y, const float* z, float threshold, unsigned char* above,
                     std::size_t count) const = 0;
};
