// The embedded exponent tables, the method keywords that pick them, and their
// assignment to a run: checked against what Debian's mopac prints in AUX
// files written inside the test, and against the INDO d order.
#include "basis/basis_tables.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "mopac/aux_reader.h"
#include "mopac/mopac_job.h"

namespace {

TEST(BasisTablesTest, MapsMethodKeywordsToTables) {
  const struct {
    const char* Keyword;
    const char* Table;
  } cases[] = {
      {"PM7", "PM7"},        {"pm7", "PM7"},
      {" PM7-HH ", "PM7"},   {"PM7-", "PM7"},
      {"PM7-TS", "PM7-TS"},  {"PM6", "PM6"},
      {"PM6-D3H4", "PM6"},   {"pm6-d3h4x", "PM6"},
      {"PM6-DH+", "PM6"},    {"PM6-DH2", "PM6"},
      {"PM6-DH2X", "PM6"},   {"PM6-D3", "PM6"},
      {"PM6-D3(H4)", "PM6"}, {"PM6-ORG", "PM6-ORG"},
      {"PM3", "PM3"},        {"AM1", "AM1"},
      {"RM1", "RM1"},        {"MNDO", "MNDO"},
      {"MNDO/D", "MNDOD"},   {"MNDOD", "MNDOD"},
      {"INDO", "INDO"},      {"", ""},
      {"PM8", ""},           {"PM5", ""},
      {"B3LYP", ""},         {"PM7 1SCF", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Keyword);
    EXPECT_EQ(MethodTableName(c.Keyword), c.Table);
  }
}

// Every file is embedded whole: a lost file or row, or a column read into the
// wrong field, shows here.
TEST(BasisTablesTest, EmbedsEveryTableWhole) {
  const struct {
    const char* Method;
    std::size_t Rows;
  } cases[] = {{"PM7", 73}, {"PM7-TS", 73}, {"PM6", 73},  {"PM6-ORG", 19}, {"PM3", 43},
               {"AM1", 43}, {"RM1", 25},    {"MNDO", 42}, {"MNDOD", 22},   {"INDO", 38}};
  EXPECT_EQ(KnownMethods().size(), std::size(cases));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Method);
    const std::vector<ElementBasis>* table = BasisTable(c.Method);
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->size(), c.Rows);
    for (const ElementBasis& row : *table) {
      SCOPED_TRACE(row.Symbol);
      EXPECT_TRUE(row.Orbitals == 1 || row.Orbitals == 4 || row.Orbitals == 9);
      EXPECT_GT(row.ZetaS, 0);
      EXPECT_EQ(row.ZetaD > 0, row.Orbitals == 9);
    }
  }
  EXPECT_EQ(BasisTable("PM8"), nullptr);

  const ElementBasis* copper = nullptr;
  for (const ElementBasis& row : *BasisTable("INDO")) {
    if (row.Number == 29) copper = &row;
  }
  ASSERT_NE(copper, nullptr);
  EXPECT_EQ(copper->Symbol, "Cu");
  EXPECT_EQ(copper->Nd, 3);
  EXPECT_EQ(copper->ZetaD, 6.795);
  EXPECT_EQ(copper->WeightD, 0.44729);
  EXPECT_EQ(copper->ZetaD2, 2.765);
  EXPECT_EQ(copper->WeightD2, 0.69683);
}

// A run as a text output gives it: atoms and labelled orbitals, no basis.
MopacRun TextRun(const std::vector<std::pair<std::string, std::vector<OrbitalKind>>>& atoms) {
  MopacRun run;
  for (const auto& atom : atoms) {
    run.Atoms.push_back(RunAtom{atom.first, 0, 0, 0, 0});
    for (OrbitalKind kind : atom.second) {
      AtomicOrbital orbital;
      orbital.Atom = run.Atoms.size() - 1;
      orbital.Kind = kind;
      run.Orbitals.push_back(orbital);
    }
  }
  return run;
}

using K = OrbitalKind;
const std::vector<K> S = {K::S};
const std::vector<K> SP = {K::S, K::Px, K::Py, K::Pz};
const std::vector<K> SPD = {K::S, K::Px, K::Py, K::Pz, K::X2, K::Xz, K::Z2, K::Yz, K::Xy};

TEST(BasisTablesTest, RefusesWhatTheTableCannotGive) {
  const struct {
    const char* Name;
    MopacRun Run;
    const char* Method;
    const char* Reason;
  } cases[] = {
      {"no method", TextRun({{"H", S}}), "", "names no method"},
      {"method without a table", TextRun({{"H", S}}), "PM8", "no basis table for the method \"PM8\""},
      {"element outside the table", TextRun({{"Fe", SPD}}), "PM3", "the PM3 basis has no element Fe (atom 1)"},
      {"kind the element lacks", TextRun({{"C", SP}, {"H", {K::Px}}}), "PM7",
       "atom 2 (H) has a PX orbital, but the PM7 basis gives H no p functions"},
      {"fewer orbitals than the table gives", TextRun({{"S", SP}}), "PM7",
       "the PM7 basis gives S 9 atomic orbitals, but atom 1 (S) has 4"},
      {"d functions where the method has none", TextRun({{"S", SPD}}), "PM3",
       "the PM3 basis gives S 4 atomic orbitals, but atom 1 (S) has 9"},
      {"thorium", TextRun({{"Th", SP}}), "PM7", "gives Th the principal quantum number 0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    MopacRun run = c.Run;
    std::string why;
    EXPECT_FALSE(AssignBasis(run, c.Method, &why));
    EXPECT_NE(why.find(c.Reason), std::string::npos) << why;
  }
  MopacRun stray = TextRun({{"H", S}});
  stray.Orbitals[0].Atom = 1;
  std::string why;
  EXPECT_FALSE(AssignBasis(stray, "PM7", &why));
  EXPECT_EQ(why, "atomic orbital 1 belongs to no atom of the run");
}

TEST(BasisTablesTest, AssignsTheTableToATextRun) {
  // AM1 gives the capped bond p and d functions, printed with n = 0.
  MopacRun run = TextRun({{"S", SP}, {"H", S}, {"Cb", SPD}});
  std::string why;
  ASSERT_TRUE(AssignBasis(run, "AM1", &why)) << why;
  const struct {
    std::size_t Orbital;
    int N;
    double Zeta;
  } cases[] = {{0, 3, 2.366515}, {3, 3, 1.667263}, {4, 1, 1.188078}, {5, 3, 4.0}, {6, 2, 0.3}, {12, 3, 0.3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Orbital);
    EXPECT_EQ(run.Orbitals[c.Orbital].N, c.N);  // Cb's printed n = 0 becomes l + 1
    EXPECT_EQ(run.Orbitals[c.Orbital].Zeta, c.Zeta);
  }
  MopacRun mndod = TextRun({{"Cl", SPD}});
  ASSERT_TRUE(AssignBasis(mndod, "MNDO/D", &why)) << why;
  EXPECT_EQ(mndod.AngstromPerBohr, 0.529167);
  ASSERT_TRUE(AssignBasis(mndod, "MNDOD", &why)) << why;
  EXPECT_EQ(mndod.AngstromPerBohr, 0.529167);
}

using BasisFromMopacTest = MopacJobTest;

MopacRun ParseAux(const std::string& text) {
  std::istringstream in(text);
  MopacRun run;
  std::string why;
  EXPECT_TRUE(ReadAux(in, run, &why)) << why;
  return run;
}

// The table, through the method named in the file, gives every orbital the n
// and exponent MOPAC prints for it.
TEST_F(BasisFromMopacTest, TableAgreesWithThePrintedBasis) {
  const struct {
    const char* Keywords;
    const char* Atoms;
    double AngstromPerBohr;
  } cases[] = {
      {"PM7 1SCF AUX(PRECISION=9)",
       "Ti 0 0 0\nCl 1.27 1.27 1.27\nCl -1.27 -1.27 1.27\nCl -1.27 1.27 -1.27\nCl 1.27 -1.27 -1.27\n"
       "S 6 0 0\nH 7.3 0 0\nH 6 1.3 0\n",
       0.529177210903},
      {"PM6-D3H4 1SCF AUX(PRECISION=9)",
       "Si 0 0 0\nBr 2.2 0 0\nH -0.5 1.4 0\nH -0.5 -0.7 1.2\nH -0.5 -0.7 -1.2\n"
       "P 0 5 0\nH 1.4 5 0\nH 0 6.4 0\nH 0 5 1.4\n",
       0.529177210903},
      {"AM1 1SCF AUX(PRECISION=9)",
       "C 0 0 0\nCl 1.78 0 0\nS -0.6 1.7 0\nH -0.4 -0.5 0.9\nH -0.4 -0.5 -0.9\nH 0.6 2.3 0\n"
       "Mo 0 0 6\nH 0 0 7.7\nH 1.7 0 6\n",
       0.529177210903},
      {"MNDO/D 1SCF AUX(PRECISION=9)", "C 0 0 0\nCl 1.78 0 0\nH -0.4 -0.5 0.9\nH -0.4 -0.5 -0.9\nH -0.4 1 0\n",
       0.529167},
  };
  int job = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Keywords);
    const MopacRun printed = ParseAux(RunMopac("job" + std::to_string(job++), c.Keywords, c.Atoms));
    ASSERT_FALSE(printed.Method.empty());
    MopacRun assigned = printed;
    for (AtomicOrbital& orbital : assigned.Orbitals) orbital = AtomicOrbital{orbital.Atom, orbital.Kind};
    std::string why;
    ASSERT_TRUE(AssignBasis(assigned, printed.Method, &why)) << why;
    EXPECT_EQ(assigned.AngstromPerBohr, c.AngstromPerBohr);
    bool hasD = false;
    for (std::size_t i = 0; i < printed.Orbitals.size(); ++i) {
      SCOPED_TRACE(i + 1);
      EXPECT_EQ(assigned.Orbitals[i].N, printed.Orbitals[i].N);
      EXPECT_EQ(assigned.Orbitals[i].Zeta, printed.Orbitals[i].Zeta);
      hasD = hasD || AngularMomentum(printed.Orbitals[i].Kind) == 2;
    }
    EXPECT_TRUE(hasD);
    // The file's own basis is kept as printed.
    MopacRun kept = printed;
    ASSERT_TRUE(AssignBasis(kept, printed.Method, &why)) << why;
    EXPECT_EQ(kept.Orbitals[0].Zeta, printed.Orbitals[0].Zeta);
  }
}

// INDO labels its d orbitals X2 XZ Z2 YZ XY but stores z2, x2-y2, xy, xz, yz.
// Along (1,1,0) x2-y2, xz and yz vanish, so the Cu-H sigma orbital may use
// only z2 and xy: read with the printed labels it would use x2-y2.
TEST_F(BasisFromMopacTest, IndoDOrbitalsGetTheirTrueFunctions) {
  MopacRun run = ParseAux(RunMopac("cuh", "INDO 1SCF AUX(PRECISION=9,MOS=99999)", "Cu 0 0 0\nH 1.1 1.1 0\n"));
  ASSERT_EQ(run.Method, "INDO");
  std::string why;
  ASSERT_TRUE(AssignBasis(run, run.Method, &why)) << why;
  ASSERT_TRUE(AssignBasis(run, run.Method, &why)) << why;  // twice changes nothing
  const std::vector<K> kinds = {K::S, K::Px, K::Py, K::Pz, K::Z2, K::X2, K::Xy, K::Xz, K::Yz, K::S};
  ASSERT_EQ(run.Orbitals.size(), kinds.size());
  for (std::size_t i = 0; i < kinds.size(); ++i) EXPECT_EQ(run.Orbitals[i].Kind, kinds[i]) << i;
  EXPECT_EQ(run.Orbitals[1].Zeta, 1.482);  // s and p as printed
  EXPECT_EQ(run.Orbitals[6].N, 3);
  EXPECT_EQ(run.Orbitals[6].Zeta, 6.795);
  EXPECT_EQ(run.Orbitals[6].Weight2, 0.69683);
  EXPECT_TRUE(run.Overlap.empty());  // MOPAC prints -Infinity into it

  // The lowest orbital is the sigma bond: large on H's s.
  const OrbitalSet& set = run.Sets[0];
  const long sigma = set.Column(1);
  ASSERT_GT(std::fabs(set.Coefficients[sigma * 10 + 9]), 0.3);
  for (std::size_t i = 4; i < 9; ++i) {
    const bool bonding = run.Orbitals[i].Kind == K::Z2 || run.Orbitals[i].Kind == K::Xy;
    EXPECT_EQ(std::fabs(set.Coefficients[sigma * 10 + i]) > 1e-6, bonding) << OrbitalKindName(run.Orbitals[i].Kind);
  }
}

}  // namespace
