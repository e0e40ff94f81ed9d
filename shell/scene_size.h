// How large a scene file will be, known before the walk, and whether it fits.
//
// The mesh is nearly all of the file, and its triangles grow with the area
// of the surface measured in grid cells: at Scale s a surface of area A
// (square angstrom) crosses about A * s^2 cube edges, whatever its shape
// (each crossed edge is one vertex of the mesh). So the walk's field is
// sampled on a coarse grid of about CoarsePointsPerAngstrom points per
// angstrom, the crossed edges there are counted, and the count is scaled by
// (fine points per coarse step)^2; triangles follow from vertices, bytes
// from triangles. On the molecules tried the estimate is within 15 % of the
// real file; it misses surfaces finer than the coarse grid, which are small.
#pragma once

#include <functional>
#include <string>

#include "molecule/molecule.h"
#include "shell/settings.h"
#include "surface/field_sampler.h"
#include "surface/surface.h"

// No scene larger than this is written without being asked for: POV-Ray
// parses a mesh of that size for many minutes and many gigabytes of memory.
constexpr long long SceneSizeLimit = 2000000000LL;

constexpr double CoarsePointsPerAngstrom = 4.0;

struct SceneSizeEstimate {
  // The mesh grows with the square of Scale; the rest of the file does not.
  double TrianglesPerSquareScale = 0;
  long long FixedBytes = 0;
  long long Triangles(int scale) const;
  long long Bytes(int scale) const;
};

// The molecule must be in grid units of scale and the box must have passed
// ComputeGridBox.
SceneSizeEstimate EstimateSceneSize(const Molecule& molecule, const GridBox& box, float threshold, int scale);
// The same for any field, the box in its grid units.
SceneSizeEstimate EstimateSceneSize(const FieldSampler& sampler, std::size_t atoms, const GridBox& box,
                                    float threshold, int scale);

// The largest number of bytes a file can take in the folder of path, or
// false when it cannot be told.
using FreeSpaceQuery = std::function<bool(const std::string& path, long long& bytes)>;
bool FileSystemFreeSpace(const std::string& path, long long& bytes);

// Whether the scene of this run fits SceneSizeLimit and the free space of the
// output's file system (toStandardOutput: the limit only). False, with a
// sentence that gives the estimate and a Scale that fits. The estimate is
// made only where the grid could hold a scene that does not fit, so small
// runs pay nothing for it.
bool SceneFits(const Molecule& molecule, const GridBox& box, const Settings& settings, const std::string& output,
               bool toStandardOutput, std::string& why, const FreeSpaceQuery& freeSpace = FileSystemFreeSpace);
bool SceneFits(const FieldSampler& sampler, std::size_t atoms, const GridBox& box, const Settings& settings,
               const std::string& output, bool toStandardOutput, std::string& why,
               const FreeSpaceQuery& freeSpace = FileSystemFreeSpace);
