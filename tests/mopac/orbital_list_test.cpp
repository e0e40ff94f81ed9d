// The orbital table, compared with its whole expected text: alignment,
// marks and the coverage line are what a chemist reads.
#include "mopac/orbital_list.h"

#include <gtest/gtest.h>

#include "mopac/text_reader.h"

namespace {

// Reads a text listing with default options. A failed read is recorded without stopping, and the
// partly filled run is returned, so the table comparison then shows what differs.
MopacRun ReadFixture(const std::string& name) {
  MopacRun run;
  std::string why;
  EXPECT_TRUE(ReadMopacText(std::string(TEST_DATA_DIR) + "/text/" + name, run, TextReadOptions(), &why)) << why;
  return run;
}

TEST(OrbitalTableTest, ListsEveryKindOfRun) {
  // HomoAlpha and HomoBeta are the orbital numbers marked HOMO in each spin; the LUMO mark goes on
  // the next number. Closed shells pass 0 for beta. The Symmetry column appears only for runs that
  // carry labels, as the first case shows. Unrestricted runs list every alpha row before the beta
  // rows, with a coverage line per spin.
  struct Case {
    const char* Fixture;
    int HomoAlpha, HomoBeta;
    const char* Expected;
  } cases[] = {
      {"classic-page-breaks.out", 6, 0,
       "AM1, 4 atoms, 10 atomic orbitals, 12 electrons\n"
       "No.  Spin    Energy/eV  Occupancy\n"
       "  1  both      -38.127          2\n"
       "  2  both      -24.230          2\n"
       "  3  both      -17.143          2\n"
       "  4  both      -16.401          2\n"
       "  5  both      -14.329          2\n"
       "  6  both      -10.631          2  HOMO\n"
       "  7  both        0.827          0  LUMO\n"
       "  8  both        2.711          0\n"
       "  9  both        4.163          0\n"
       " 10  both        6.670          0\n"
       "Coefficients held for all 10 orbitals.\n"},
      {"uhf-methyl.out", 4, 3,
       "PM7, 4 atoms, 7 atomic orbitals, 4 alpha and 3 beta electrons (UHF)\n"
       "No.  Spin    Energy/eV  Occupancy  Symmetry\n"
       "  1  alpha     -23.349          1  1a1'\n"
       "  2  alpha     -14.323          1  1e'\n"
       "  3  alpha     -14.323          1  1e'\n"
       "  4  alpha      -9.904          1  1a2\"      HOMO\n"
       "  5  alpha       6.069          0  2e'       LUMO\n"
       "  6  alpha       6.069          0  2e'\n"
       "  7  alpha       6.310          0  2a1'\n"
       "  1  beta      -22.891          1  1a1'\n"
       "  2  beta      -14.047          1  1e'\n"
       "  3  beta      -14.047          1  1e'       HOMO\n"
       "  4  beta        0.605          0  1a2\"      LUMO\n"
       "  5  beta        6.258          0  2e'\n"
       "  6  beta        6.258          0  2e'\n"
       "  7  beta        6.626          0  2a1'\n"
       "Alpha coefficients held for all 7 orbitals.\n"
       "Beta coefficients held for all 7 orbitals.\n"},
      // Only part of the orbitals; the open levels hold half an electron each.
      {"mopac710-d-crlf.out", 7, 0,
       "MNDO, 2 atoms, 13 atomic orbitals, 11 electrons\n"
       "No.  Spin    Energy/eV  Occupancy  Symmetry\n"
       "  1  both      -32.355          2  1a1\n"
       "  2  both      -29.951          2  1e\n"
       "  3  both      -27.569          2  1e\n"
       "  4  both      -27.286          2  1t2\n"
       "  5  both      -20.625          2  1t2\n"
       "  6  both      -17.198        0.5  1t2\n"
       "  7  both      -16.477        0.5  2a1       HOMO\n"
       "  8  both      -15.868          0  8????     LUMO\n"
       "  9  both      -13.408          0  9????\n"
       " 10  both      -13.403          0  10????\n"
       "Coefficients held for orbitals 1 to 10 of 13.\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Fixture);
    EXPECT_EQ(OrbitalTable(ReadFixture(c.Fixture), c.HomoAlpha, c.HomoBeta), c.Expected);
  }
}

// A run that states no occupancies takes them from the HOMO; without one
// the column stays empty and nothing is marked.
TEST(OrbitalTableTest, OccupanciesFollowTheHomoWhereTheRunStatesNone) {
  // The header counts run.Orbitals (2), while "of 100" in the coverage line comes from
  // set.AtomicOrbitals. The coefficients are 4 columns of 100 zeros, so the set's sizes agree.
  MopacRun run;
  run.Method = "PM3";
  run.Orbitals.resize(2);
  OrbitalSet set;
  set.Numbers = {9, 10, 12, 100};
  set.Energies = {-12.5, -10.25, 1.5, 9.125};
  set.AtomicOrbitals = 100;
  set.Coefficients.assign(4 * 100, 0.0);
  run.Sets.push_back(set);
  // With HOMO 10, orbitals 9 and 10 get occupancy 2 and orbitals 12 and 100 get 0. No LUMO is
  // marked, because orbital 11 is not in the set.
  EXPECT_EQ(OrbitalTable(run, 10, 0),
            "PM3, 0 atoms, 2 atomic orbitals\n"
            "No.  Spin    Energy/eV  Occupancy\n"
            "  9  both      -12.500          2\n"
            " 10  both      -10.250          2  HOMO\n"
            " 12  both        1.500          0\n"
            "100  both        9.125          0\n"
            "Coefficients held for orbitals 9 to 10, 12, 100 of 100.\n");
  EXPECT_EQ(OrbitalTable(run, 0, 0),
            "PM3, 0 atoms, 2 atomic orbitals\n"
            "No.  Spin    Energy/eV  Occupancy\n"
            "  9  both      -12.500\n"
            " 10  both      -10.250\n"
            " 12  both        1.500\n"
            "100  both        9.125\n"
            "Coefficients held for orbitals 9 to 10, 12, 100 of 100.\n");
}

}  // namespace
