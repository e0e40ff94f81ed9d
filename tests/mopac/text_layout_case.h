// What a test expects of one text output the reader reads, and the check of
// a run against it, shared by the tables of fixtures and of real listings.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mopac/mopac_run.h"

struct LayoutCase {
  const char* Path;
  std::string Method;
  std::size_t Atoms, Orbitals;
  int First, Last;  // MOPAC's numbers of the first and last orbital held
  int FilledLevels, Electrons;
  int ProbeNumber;  // one coefficient: orbital, atomic orbital, value
  std::size_t ProbeOrbital;
  double ProbeValue;
  std::size_t ProbeAtom;  // the final geometry, not the input one
  double ProbeX;
  const char* Symmetry;  // label of the first orbital held
};

// The coefficient of atomic orbital ao in MOPAC's orbital number.
inline double Coefficient(const OrbitalSet& set, int number, std::size_t ao) {
  const long column = set.Column(number);
  EXPECT_GE(column, 0) << "orbital " << number;
  if (column < 0) return 0;
  return set.Coefficients[static_cast<std::size_t>(column) * set.AtomicOrbitals + ao];
}

inline void ExpectLayout(const MopacRun& run, const LayoutCase& expected) {
  EXPECT_EQ(run.Method, expected.Method);
  EXPECT_EQ(run.Atoms.size(), expected.Atoms);
  EXPECT_EQ(run.Orbitals.size(), expected.Orbitals);
  ASSERT_EQ(run.Sets.size(), 1u);
  const OrbitalSet& set = run.Sets[0];
  EXPECT_EQ(set.Spin, OrbitalSet::SpinKind::Closed);
  EXPECT_EQ(set.AtomicOrbitals, expected.Orbitals);
  std::vector<int> numbers;
  for (int n = expected.First; n <= expected.Last; ++n) numbers.push_back(n);
  EXPECT_EQ(set.Numbers, numbers);
  EXPECT_EQ(set.Energies.size(), numbers.size());
  EXPECT_EQ(set.Coefficients.size(), numbers.size() * expected.Orbitals);
  EXPECT_EQ(run.FilledLevels, expected.FilledLevels);
  EXPECT_EQ(run.Electrons, expected.Electrons);
  EXPECT_EQ(Coefficient(set, expected.ProbeNumber, expected.ProbeOrbital), expected.ProbeValue);
  ASSERT_GT(run.Atoms.size(), expected.ProbeAtom);
  EXPECT_EQ(run.Atoms[expected.ProbeAtom].X, expected.ProbeX);
  EXPECT_EQ(set.Symmetry.empty() ? std::string() : set.Symmetry[0], expected.Symmetry);
}
