// HOMO and LUMO in MOPAC's numbering from occupancies or electron counts, and
// the lists of orbitals a file holds.
#include "mopac/frontier.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Numbers run consecutively from first to last, with six atomic orbitals and no coefficients. Only
// numbering, occupancies and spin matter to the frontier functions.
OrbitalSet Set(int first, int last, std::vector<double> occupancies = {},
               OrbitalSet::SpinKind spin = OrbitalSet::SpinKind::Closed) {
  OrbitalSet set;
  set.Spin = spin;
  for (int number = first; number <= last; ++number) set.Numbers.push_back(number);
  set.Occupancies = std::move(occupancies);
  set.AtomicOrbitals = 6;
  return set;
}

// -1 marks a count as unknown.
MopacRun Counts(int electrons, int filled = -1, int alpha = -1, int beta = -1) {
  MopacRun run;
  run.Electrons = electrons;
  run.FilledLevels = filled;
  run.AlphaElectrons = alpha;
  run.BetaElectrons = beta;
  return run;
}

TEST(FrontierTest, FindsHomoAndLumo) {
  using Spin = OrbitalSet::SpinKind;
  // Occupancies, when present, decide over counts: in set 2..5 with {2,2,2,0}, the last filled
  // column is orbital 4, so LUMO is 5. A trace occupancy such as 0.00001 counts as empty. When the
  // set is filled or empty right to its edge, the count decides: 10 electrons give HOMO 5, and 7
  // electrons give HOMO 4. 0 means not found. This covers an alpha set without its alpha count and
  // 14 electrons, which is more than 6 orbitals hold.
  const struct {
    const char* Name;
    MopacRun Run;
    OrbitalSet Set;
    int Homo, Lumo;
  } cases[] = {
      {"occupancies of a partial set", Counts(-1), Set(2, 5, {2, 2, 2, 0}), 4, 5},
      {"occupancies outweigh a wrong count", Counts(2), Set(2, 5, {2, 2, 2, 0}), 4, 5},
      {"open shell", Counts(7), Set(1, 6, {2, 2, 2, 1, 0, 0}), 4, 5},
      {"occupancies below the printed digits", Counts(-1), Set(1, 6, {2, 2, 2, 0.00001, 0, 0}), 3, 4},
      {"all occupied up to the last orbital", Counts(-1), Set(3, 6, {2, 2, 2, 2}), 6, 0},
      {"all occupied short of the last: count decides", Counts(10), Set(1, 4, {2, 2, 2, 2}), 5, 6},
      {"none occupied from the first", Counts(-1), Set(1, 3, {0, 0, 0}), 0, 1},
      {"none occupied above the first: count decides", Counts(6), Set(4, 6, {0, 0, 0}), 3, 4},
      {"electrons without occupancies", Counts(8), Set(1, 6), 4, 5},
      {"odd electron count", Counts(7), Set(1, 6), 4, 5},
      {"filled levels of a text output", Counts(-1, 2), Set(1, 6), 2, 3},
      {"alpha set", Counts(7, -1, 4, 3), Set(1, 6, {}, Spin::Alpha), 4, 5},
      {"beta set", Counts(7, -1, 4, 3), Set(1, 6, {}, Spin::Beta), 3, 4},
      {"beta set without electrons", Counts(1, -1, 1, 0), Set(1, 6, {}, Spin::Beta), 0, 1},
      {"alpha set without its count", Counts(7), Set(1, 6, {}, Spin::Alpha), 0, 0},
      {"nothing known", Counts(-1), Set(1, 6), 0, 0},
      {"more electrons than orbitals hold", Counts(14), Set(1, 6), 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(HomoNumber(c.Run, c.Set), c.Homo);
    EXPECT_EQ(LumoNumber(c.Run, c.Set), c.Lumo);
  }
}

// The numbers are sorted first ({9, 2, 1} gives "1, 2, 9"). In these cases three or more
// consecutive numbers become "a to b", a pair stays listed apart, and one orbital takes the
// singular.
TEST(FrontierTest, ListsHeldOrbitals) {
  const struct {
    std::vector<int> Numbers;
    const char* Text;
  } cases[] = {
      {{4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23}, "orbitals 4 to 23"},
      {{1, 2, 3, 4, 5, 9}, "orbitals 1 to 5, 9"},
      {{9, 2, 1}, "orbitals 1, 2, 9"},
      {{3, 4, 7, 8, 9}, "orbitals 3, 4, 7 to 9"},
      {{7}, "orbital 7"},
      {{}, "no orbitals"},
  };
  for (const auto& c : cases) {
    OrbitalSet set;
    set.Numbers = c.Numbers;
    EXPECT_EQ(HeldOrbitals(set), c.Text);
  }
}

TEST(FrontierTest, SaysHowToWriteEveryOrbital) {
  // A beta set puts "beta" before both the missing number and the held list.
  EXPECT_EQ(OrbitalNotHeldText(30, Set(4, 23)),
            "The file does not hold orbital 30; it holds orbitals 4 to 23. MOPAC writes every orbital to the AUX "
            "file with AUX(MOS=99999) or LARGE.");
  EXPECT_EQ(OrbitalNotHeldText(2, Set(3, 5, {}, OrbitalSet::SpinKind::Beta)),
            "The file does not hold beta orbital 2; it holds beta orbitals 3 to 5. MOPAC writes every orbital to the "
            "AUX file with AUX(MOS=99999) or LARGE.");
}

}  // namespace
