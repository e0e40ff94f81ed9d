// The reader of MOPAC's text output (.out, .mno, .OUT of MOPAC 6 to 22) into
// the run record: atoms, atomic orbitals, the printed eigenvectors with their
// energies and symmetry labels, the method and the electron counts.
#pragma once

#include <istream>
#include <string>

#include "mopac/mopac_run.h"

struct TextReadOptions {
  int Job = 0;  // 0: the first job that has eigenvectors; else the job's number, from 1
};

// Fills run from one job of a MOPAC text output, leaving it untouched on
// failure. False with why set (naming the line where one is at fault) for a
// file it cannot read faithfully. jobs, when given, receives the number of jobs
// in the file, also on failure, so that a message can say how many there are.
// The atomic orbitals get their atom and kind; N and Zeta stay 0 until a basis
// is assigned.
bool ReadMopacText(std::istream& in, MopacRun& run, const TextReadOptions& options, std::string* why,
                   int* jobs = nullptr);
bool ReadMopacText(const std::string& path, MopacRun& run, const TextReadOptions& options, std::string* why,
                   int* jobs = nullptr);
