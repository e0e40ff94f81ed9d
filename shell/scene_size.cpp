// The scene's size from a coarse sampling of the field, and the guard that
// refuses a scene with no room.
#include "shell/scene_size.h"

#include <sys/statvfs.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "scene/scene_writer.h"
#include "surface/orbital_sampler.h"

namespace {

// Measured on the walk's own meshes (benzene, thiophene, a 60-atom cage;
// Scale 8 to 30): the fan gives about two triangles per crossed edge, as a
// closed mesh of shared vertices has, and a record takes 200 to 210
// characters; 230 makes up for the surface the coarse grid misses.
constexpr double TrianglesPerCrossedEdge = 2.0;
constexpr double BytesPerTriangle = 230.0;
// Header, camera, lights, and the ball-and-stick model at its largest per atom.
constexpr long long FileBytes = 8192;
constexpr long long BytesPerAtom = 2048;

// No cube yields more triangles than this: a pair of crossing points makes
// one when both lie in a face of the cube, a face holds at most four points
// (six pairs), and there are six faces.
constexpr long long MostTrianglesPerCube = 36;

std::string Size(double bytes) {
  char text[32];
  if (bytes >= 1e9) {
    std::snprintf(text, sizeof text, "%.1f GB", bytes / 1e9);
  } else if (bytes >= 1e6) {
    std::snprintf(text, sizeof text, "%.1f MB", bytes / 1e6);
  } else {
    std::snprintf(text, sizeof text, "%.0f kB", std::ceil(bytes / 1e3));
  }
  return text;
}

std::string FolderOf(const std::string& path) {
  const auto slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

long long SceneSizeEstimate::Triangles(int scale) const {
  return std::llround(TrianglesPerSquareScale * static_cast<double>(scale) * scale);
}

long long SceneSizeEstimate::Bytes(int scale) const {
  return FixedBytes + std::llround(static_cast<double>(Triangles(scale)) * BytesPerTriangle);
}

SceneSizeEstimate EstimateSceneSize(const Molecule& molecule, const GridBox& box, float threshold, int scale) {
  return EstimateSceneSize(OrbitalSampler(molecule), molecule.AtomCount, box, threshold, scale);
}

SceneSizeEstimate EstimateSceneSize(const FieldSampler& sampler, std::size_t atoms, const GridBox& box,
                                    float threshold, int scale) {
  SceneSizeEstimate estimate;
  estimate.FixedBytes = FileBytes + BytesPerAtom * static_cast<long long>(atoms);
  if (box.HiX <= box.LoX || box.HiY <= box.LoY || box.HiZ <= box.LoZ || scale <= 0) return estimate;
  // The coarse step, in grid units: at least two, so that even at the
  // smallest Scales the estimate samples an eighth of the walk's points.
  const double step = std::max(2.0, scale / CoarsePointsPerAngstrom);
  const auto points = [step](int lo, int hi) { return static_cast<int>((hi - lo) / step) + 1; };
  const int nx = points(box.LoX, box.HiX), ny = points(box.LoY, box.HiY), nz = points(box.LoZ, box.HiZ);
  const std::size_t plane = static_cast<std::size_t>(nx) * ny;
  std::vector<float> x(plane), y(plane), z(plane);
  for (int j = 0; j < ny; ++j) {
    for (int i = 0; i < nx; ++i) {
      x[j * static_cast<std::size_t>(nx) + i] = static_cast<float>(box.LoX + i * step);
      y[j * static_cast<std::size_t>(nx) + i] = static_cast<float>(box.LoY + j * step);
    }
  }
  std::vector<unsigned char> below(plane), above(plane);
  long long crossed = 0;
  for (int k = 0; k < nz; ++k) {
    std::fill(z.begin(), z.end(), static_cast<float>(box.LoZ + k * step));
    sampler.Above(x.data(), y.data(), z.data(), threshold, above.data(), plane);
    for (int j = 0; j < ny; ++j) {
      for (int i = 0; i < nx; ++i) {
        const std::size_t at = j * static_cast<std::size_t>(nx) + i;
        if (i > 0) crossed += above[at] != above[at - 1];
        if (j > 0) crossed += above[at] != above[at - nx];
        if (k > 0) crossed += above[at] != below[at];
      }
    }
    std::swap(below, above);
  }
  // Each coarse edge stands for step^2 parallel fine edges across the same
  // surface; step^2 is (scale / coarse scale)^2.
  const double fineEdges = static_cast<double>(crossed) * step * step;
  estimate.TrianglesPerSquareScale = fineEdges * TrianglesPerCrossedEdge / (static_cast<double>(scale) * scale);
  return estimate;
}

bool FileSystemFreeSpace(const std::string& path, long long& bytes) {
  struct statvfs info;
  if (statvfs(FolderOf(path).c_str(), &info) != 0) return false;
  const unsigned long long available = static_cast<unsigned long long>(info.f_bavail) * info.f_frsize;
  bytes = static_cast<long long>(std::min<unsigned long long>(available, 1ULL << 62));
  return true;
}

bool SceneFits(const Molecule& molecule, const GridBox& box, const Settings& settings, const std::string& output,
               bool toStandardOutput, std::string& why, const FreeSpaceQuery& freeSpace) {
  return SceneFits(OrbitalSampler(molecule), molecule.AtomCount, box, settings, output, toStandardOutput, why,
                   freeSpace);
}

bool SceneFits(const FieldSampler& sampler, std::size_t atoms, const GridBox& box, const Settings& settings,
               const std::string& output, bool toStandardOutput, std::string& why, const FreeSpaceQuery& freeSpace) {
  long long room = SceneSizeLimit;
  long long free = 0;
  // The old file keeps its space until the new one has replaced it, so the
  // whole new file must fit beside it.
  const bool knowsFree = !toStandardOutput && freeSpace && freeSpace(output, free);
  if (knowsFree) room = std::min(room, free);
  const long long cubes = static_cast<long long>(box.HiX - box.LoX) * (box.HiY - box.LoY) * (box.HiZ - box.LoZ);
  const long long fixed = FileBytes + BytesPerAtom * static_cast<long long>(atoms);
  if (cubes <= 0 || (room - fixed) / (MostTrianglesPerCube * static_cast<long long>(MaxTriangleText)) >= cubes) {
    return true;
  }
  const SceneSizeEstimate estimate = EstimateSceneSize(sampler, atoms, box, settings.Threshold, settings.Scale);
  const long long bytes = estimate.Bytes(settings.Scale);
  if (bytes <= room) return true;
  why = "It would take about " + Size(static_cast<double>(bytes)) + " (" +
        std::to_string(estimate.Triangles(settings.Scale)) + " triangles) at Scale " + std::to_string(settings.Scale);
  why += room == free && knowsFree ? ", more than the " + Size(static_cast<double>(free)) + " free for " + output
                                   : ", more than the " + Size(static_cast<double>(SceneSizeLimit)) + " a scene may take";
  // The estimate may be low by half again: the Scale offered leaves that much room.
  int fits = 0;
  for (int scale = settings.Scale - 1; scale >= 1 && fits == 0; --scale) {
    if (estimate.Bytes(scale) * 3 / 2 <= room) fits = scale;
  }
  why += fits > 0 ? "; Scale " + std::to_string(fits) + " fits." : "; no Scale fits.";
  return false;
}
