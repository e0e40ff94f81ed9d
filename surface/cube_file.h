// The sampled orbital as a Gaussian cube file, the volume format VMD, Jmol,
// Avogadro and ChimeraX read: lengths in bohr, values with z running fastest.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "surface/field_sampler.h"
#include "surface/surface.h"

struct CubeAtom {
  int Number = 0;       // atomic number
  double X = 0, Y = 0, Z = 0;  // angstrom
};

struct CubeGrid {
  GridBox Box;             // points Lo..Hi inclusive on every axis, in grid units
  int Scale = 1;           // grid points per angstrom
  double AngstromPerBohr = 0.529177210903;
};

// Writes the cube: the two comment lines, the atom count and origin, the
// three axes, the atoms, then the field at every grid point of the box, six
// values a line in %13.5E, one block of z values for each x, y column. The
// field is sampled in grid units, point for point as the walk sees it.
void WriteCube(std::ostream& out, const std::string& firstComment, const std::string& secondComment,
               const std::vector<CubeAtom>& atoms, const CubeGrid& grid, const FieldSampler& field);
