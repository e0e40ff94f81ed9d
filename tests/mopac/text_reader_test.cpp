// The text-output reader on every layout it meets: hand-made fixtures cut to
// the structure that matters, the project's examples, and edited copies that
// show each refusal.
#include "mopac/text_reader.h"
#include "mopac/text_layout_case.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "mopac/frontier.h"

namespace {

// Reads the whole file in binary mode so no line-end translation happens and the CRLF test works
// on the exact bytes.
std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Fixtures live under TEST_DATA_DIR/text/, while the tables in ReadsEveryLayout give paths
// relative to TEST_DATA_DIR itself, so they spell the "text/" part out.
std::string Fixture(const std::string& name) { return std::string(TEST_DATA_DIR) + "/text/" + name; }

// Reads from a string rather than a path, so tests can feed edited copies of fixtures. Job 0
// leaves the choice to the reader; in three-job.out that choice lands on job 2, the first job with
// vectors. The job count is written through jobs only when a pointer is given.
bool ReadText(const std::string& text, MopacRun& run, std::string* why, int job = 0, int* jobs = nullptr) {
  std::istringstream in(text);
  TextReadOptions options;
  options.Job = job;
  return ReadMopacText(in, run, options, why, jobs);
}

// The coefficient of MOPAC's orbital number on atomic orbital ao.

std::string Replace(std::string text, const std::string& from, const std::string& to) {
  // Only the first occurrence is replaced. A pattern that is not found fails the test and leaves
  // the text unchanged, so an edit that no longer matches its fixture cannot let a refusal case
  // pass on the unedited text.
  const std::size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}


// Each row fills LayoutCase in field order: path, method, atoms, atomic orbitals, first and last
// orbital held, filled levels, electrons, then the probe coefficient (orbital number,
// atomic-orbital index, value), the probe atom and its X, and the first symmetry label. For
// example, mopac7-glued-labels holds orbitals 2 to 10, so it expects nine columns and 9 × 10 = 90
// coefficients. An empty Method or Symmetry means the listing names none.
TEST(ReadMopacTextTest, ReadsEveryLayout) {
  const std::string data = TEST_DATA_DIR, examples = std::string(SOURCE_DIR) + "/examples/";
  const LayoutCase cases[] = {
      // ROOT NO., page breaks inside an atom's rows and after blocks, C.I. tables after the vectors
      {"text/classic-page-breaks.out", "AM1", 4, 10, 1, 10, 6, 12, 6, 6, 0.78660, 0, 0.0085, ""},
      {"water-classic.mno", "", 3, 6, 1, 6, 3, 6, 6, 5, -0.06050, 1, 0.9572, ""},
      // Root No., part of the orbitals, labels glued to their numbers
      {"text/mopac7-glued-labels.out", "PM3", 4, 10, 2, 10, 6, 12, 10, 4, -0.2609, 0, 0.0085, "2A1"},
      // CRLF, 7.10's d rows ending in a second "xz", "8 ????" labels, open levels
      {"text/mopac710-d-crlf.out", "MNDO", 2, 13, 1, 10, 5, 11, 1, 8, -0.0285, 1, 1.49, "1a1"},
      {"text/d-labels-spelled.out", "PM6", 2, 13, 1, 10, 5, 11, 2, 4, 0.0686, 1, 1.49, "1a1"},
      {"text/three-jobs.out", "PM7", 3, 6, 1, 6, 4, 8, 4, 3, 1.0, 1, 0.9572, "1a1"},
  };
  // SCOPED_TRACE tags every failure with the file. An ASSERT that fails inside the loop ends the
  // whole test, so later rows are not checked after a file that cannot be read.
  for (const LayoutCase& expected : cases) {
    SCOPED_TRACE(expected.Path);
    MopacRun run;
    std::string why;
    ASSERT_TRUE(ReadMopacText(data + "/" + expected.Path, run, TextReadOptions(), &why)) << why;
    ExpectLayout(run, expected);
  }
}

// The examples are what MOPAC 22 and MOPAC 7 print today: MOPAC 22 gives the
// final geometry before the vectors, MOPAC 7 after them.
TEST(ReadMopacTextTest, ReadsTheExamples) {
  // The listings here come from the project's examples folder, not from the test data. benzene.out
  // holds orbitals 7 to 22, which gives 16 columns of 30 coefficients, 480 in all.
  const std::string examples = std::string(SOURCE_DIR) + "/examples/";
  const LayoutCase cases[] = {
      {"thiophene.out", "PM3", 9, 24, 1, 24, 13, 26, 1, 0, 0.3221, 1, 1.234023127, "1a1"},
      {"benzene.out", "PM3", 12, 30, 7, 22, 15, 30, 8, 0, -0.2254, 0, 1.390723633, "1b1u"},
      {"thiophene-mopac7.OUT", "PM3", 9, 24, 5, 20, 13, 26, 11, 0, -0.3668, 1, 1.7250, "2B2"},
  };
  for (const LayoutCase& expected : cases) {
    SCOPED_TRACE(expected.Path);
    MopacRun run;
    std::string why;
    ASSERT_TRUE(ReadMopacText(examples + expected.Path, run, TextReadOptions(), &why)) << why;
    ExpectLayout(run, expected);
  }
}

// The sulfur atom has nine rows (s, three p, five d) and the oxygen atom has four. The two
// fixtures label their d rows differently, so the kind must come from each row's position in its
// atom's run of rows, in the order x2, xz, z2, yz, xy. The listing gives no principal number and
// no exponent, so both must stay zero.
TEST(ReadMopacTextTest, TakesTheDFunctionFromTheRowsPositionWithinItsAtom) {
  const std::vector<OrbitalKind> expected = {
      OrbitalKind::S,  OrbitalKind::Px, OrbitalKind::Py, OrbitalKind::Pz, OrbitalKind::X2,
      OrbitalKind::Xz, OrbitalKind::Z2, OrbitalKind::Yz, OrbitalKind::Xy, OrbitalKind::S,
      OrbitalKind::Px, OrbitalKind::Py, OrbitalKind::Pz};
  for (const char* name : {"mopac710-d-crlf.out", "d-labels-spelled.out"}) {
    SCOPED_TRACE(name);
    MopacRun run;
    std::string why;
    ASSERT_TRUE(ReadMopacText(Fixture(name), run, TextReadOptions(), &why)) << why;
    std::vector<OrbitalKind> kinds;
    std::vector<std::size_t> atoms;
    for (const AtomicOrbital& orbital : run.Orbitals) {
      kinds.push_back(orbital.Kind);
      atoms.push_back(orbital.Atom);
      EXPECT_EQ(orbital.N, 0);
      EXPECT_EQ(orbital.Zeta, 0.0);
    }
    EXPECT_EQ(kinds, expected);
    // Atom indices are zero-based: rows 0 to 8 belong to the first atom and rows 9 to 12 to the
    // second.
    EXPECT_EQ(atoms, std::vector<std::size_t>({0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1}));
    EXPECT_EQ(run.Atoms[0].Symbol, "S");
    EXPECT_EQ(run.Atoms[0].Number, 16);
    EXPECT_EQ(run.Atoms[1].Number, 8);
  }
}

// The crlf copy puts a carriage return before every newline. The spaced copy gets filler after
// each newline that lies strictly between the first "EIGENVECTORS" and the first "NET ATOMIC".
TEST(ReadMopacTextTest, LineEndsAndFillerLinesChangeNothing) {
  const std::string text = Slurp(Fixture("classic-page-breaks.out"));
  std::string crlf, spaced;
  for (char c : text) {
    if (c == '\n') crlf += '\r';
    crlf += c;
  }
  // Blank lines holding spaces, and a form feed where a page would break,
  // after every line of the vectors.
  const std::size_t from = text.find("EIGENVECTORS"), to = text.find("NET ATOMIC");
  // If "EIGENVECTORS" were missing, from would be npos, k > from would never hold, and spaced
  // would equal text, so the fixture must contain both markers for this variant to test anything.
  for (std::size_t k = 0; k < text.size(); ++k) {
    spaced += text[k];
    if (text[k] == '\n' && k > from && k < to) spaced += "   \n\f\n";
  }
  // The same other is reused for both variants. If a read appended atoms instead of replacing
  // them, the Atoms size check would fail on the second variant.
  MopacRun plain, other;
  std::string why;
  ASSERT_TRUE(ReadText(text, plain, &why)) << why;
  for (const std::string& variant : {crlf, spaced}) {
    ASSERT_TRUE(ReadText(variant, other, &why)) << why;
    EXPECT_EQ(other.Sets[0].Numbers, plain.Sets[0].Numbers);
    EXPECT_EQ(other.Sets[0].Coefficients, plain.Sets[0].Coefficients);
    EXPECT_EQ(other.Sets[0].Energies, plain.Sets[0].Energies);
    EXPECT_EQ(other.Atoms.size(), plain.Atoms.size());
    EXPECT_EQ(other.Method, plain.Method);
    EXPECT_EQ(other.FilledLevels, plain.FilledLevels);
  }
}

// Both spin sets hold the same seven orbital numbers but carry their own energies and
// coefficients. In Coefficient(alpha, 4, 3), 4 is MOPAC's orbital number and 3 is a zero-based
// atomic-orbital index. Energies[3] is the fourth column, orbital 4.
TEST(ReadMopacTextTest, ReadsBothSpinsOfAnUnrestrictedRun) {
  MopacRun run;
  std::string why;
  ASSERT_TRUE(ReadMopacText(Fixture("uhf-methyl.out"), run, TextReadOptions(), &why)) << why;
  EXPECT_EQ(run.Method, "PM7");
  ASSERT_TRUE(run.Unrestricted());
  const OrbitalSet &alpha = run.Sets[0], &beta = run.Sets[1];
  EXPECT_EQ(alpha.Spin, OrbitalSet::SpinKind::Alpha);
  EXPECT_EQ(beta.Spin, OrbitalSet::SpinKind::Beta);
  EXPECT_EQ(alpha.Numbers, std::vector<int>({1, 2, 3, 4, 5, 6, 7}));
  EXPECT_EQ(beta.Numbers, alpha.Numbers);
  EXPECT_EQ(alpha.Energies[3], -9.904);
  EXPECT_EQ(beta.Energies[3], 0.605);
  EXPECT_EQ(Coefficient(alpha, 4, 3), 1.0);
  EXPECT_EQ(Coefficient(beta, 1, 0), 0.7486);
  EXPECT_EQ(Coefficient(beta, 7, 6), -0.4322);
  // The label itself contains a double-quote character, which has to survive the reading.
  EXPECT_EQ(alpha.Symmetry[3], "1a2\"");
  EXPECT_EQ(run.AlphaElectrons, 4);
  EXPECT_EQ(run.BetaElectrons, 3);
  EXPECT_EQ(run.Electrons, 7);
  // A UHF run states alpha and beta counts instead of filled levels, so FilledLevels stays -1.
  // Each spin orbital holds one electron: alpha fills the first four levels and beta the first
  // three, matching 4 + 3 = 7 electrons.
  EXPECT_EQ(run.FilledLevels, -1);
  EXPECT_EQ(alpha.Occupancies, std::vector<double>({1, 1, 1, 1, 0, 0, 0}));
  EXPECT_EQ(beta.Occupancies, std::vector<double>({1, 1, 1, 0, 0, 0, 0}));
  EXPECT_EQ(run.Atoms.size(), 4u);
  EXPECT_EQ(run.Orbitals.size(), 7u);
}

// Levels named in keyword descriptions ("1 DOUBLY FILLED LEVELS USED IN A")
// are no count; open levels hold their stated share of electrons.
TEST(ReadMopacTextTest, TakesOccupanciesFromTheStatedLevels) {
  // In the classic fixture, six filled levels give 2 to each of orbitals 1 to 6 and 0 to the rest
  // of the ten. The 7.10 fixture has five filled levels and 11 electrons, so one electron is left
  // over for two open levels, 0.5 each.
  struct Case {
    const char* Name;
    std::vector<double> Occupancies;
  } cases[] = {
      {"classic-page-breaks.out", {2, 2, 2, 2, 2, 2, 0, 0, 0, 0}},
      {"mopac710-d-crlf.out", {2, 2, 2, 2, 2, 0.5, 0.5, 0, 0, 0}},
  };
  for (const Case& expected : cases) {
    SCOPED_TRACE(expected.Name);
    MopacRun run;
    std::string why;
    ASSERT_TRUE(ReadMopacText(Fixture(expected.Name), run, TextReadOptions(), &why)) << why;
    EXPECT_EQ(run.Sets[0].Occupancies, expected.Occupancies);
  }
}

// Zero is a count like any other: MOPAC 22's UHF hydrogen atom has no beta
// electron, and its HOMO must still be known from the stated counts.
TEST(ReadMopacTextTest, TakesCountsOfZero) {
  // The hydrogen listing is built inline so it holds exactly one orbital per spin. With alpha 1
  // and beta 0, the alpha HOMO is orbital 1, and LumoNumber gives 0 because no higher orbital
  // exists.
  const std::string hydrogen =
      "                              PM7 CALCULATION RESULTS\n"
      "          UHF CALCULATION, NO. OF ALPHA ELECTRONS =    1\n"
      "                           NO. OF BETA  ELECTRONS =    0\n"
      "          FINAL HEAT OF FORMATION =         52.10200 KCAL/MOL\n"
      "          NO. OF ALPHA ELECTRONS  =          1\n"
      "          NO. OF BETA  ELECTRONS  =          0\n"
      "                             CARTESIAN COORDINATES\n\n"
      "   1    H        0.000000000     0.000000000     0.000000000\n\n"
      "          ALPHA EIGENVECTORS  \n\n"
      "   Root No.       1\n\n                 1 s(g)\n\n               -11.070\n  \n"
      "  S   H    1    1.0000\n\n"
      "           BETA EIGENVECTORS  \n\n"
      "   Root No.       1\n\n                 1 s(g)\n\n                 3.080\n  \n"
      "  S   H    1    1.0000\n\n"
      "              NET ATOMIC CHARGES AND DIPOLE CONTRIBUTIONS\n";
  const std::string classic = Slurp(Fixture("classic-page-breaks.out"));
  // Both count lines of the classic fixture are zeroed, so no count stated anywhere in the file
  // can restore the six levels.
  std::string empty = Replace(classic, "NO. OF DOUBLY OCCUPIED LEVELS =  6", "NO. OF DOUBLY OCCUPIED LEVELS =  0");
  empty = Replace(empty, "NO. OF FILLED LEVELS    =          6", "NO. OF FILLED LEVELS    =          0");
  struct Case {
    const char* Name;
    std::string Text;
    int Alpha, Beta, Filled, Electrons;
    std::vector<double> LastOccupancies;  // of the last set
    // Where no orbital qualifies, HomoNumber and LumoNumber are expected to give 0. With no level
    // filled, the HOMO is 0 and the LUMO is orbital 1.
    int FirstHomo, FirstLumo;             // of the first set
  } cases[] = {
      {"UHF hydrogen atom", hydrogen, 1, 0, -1, 1, {0}, 1, 0},
      {"no filled level", empty, -1, -1, 0, 0, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 0, 1},
  };
  for (const Case& expected : cases) {
    SCOPED_TRACE(expected.Name);
    MopacRun run;
    std::string why;
    ASSERT_TRUE(ReadText(expected.Text, run, &why)) << why;
    EXPECT_EQ(run.AlphaElectrons, expected.Alpha);
    EXPECT_EQ(run.BetaElectrons, expected.Beta);
    EXPECT_EQ(run.FilledLevels, expected.Filled);
    EXPECT_EQ(run.Electrons, expected.Electrons);
    EXPECT_EQ(run.Sets.back().Occupancies, expected.LastOccupancies);
    EXPECT_EQ(HomoNumber(run, run.Sets[0]), expected.FirstHomo);
    EXPECT_EQ(LumoNumber(run, run.Sets[0]), expected.FirstLumo);
  }
}

// jobs is preset to -1 and must come back as 3 even when the read fails, so the count is reported
// for a job that has no vectors and for one past the end. Columns() must match the atomic-orbital
// count, because each job here holds all of its orbitals.
TEST(ReadMopacTextTest, ChoosesTheJob) {
  struct Case {
    int Job;
    bool Read;
    std::string MethodOrWhy;
    std::size_t Orbitals;
  } cases[] = {
      {0, true, "PM7", 6},  // job 1 printed no vectors
      {1, false, "job 1 has no eigenvectors", 0},
      {2, true, "PM7", 6},
      {3, true, "AM1", 10},
      {4, false, "the file holds 3 jobs; there is no job 4", 0},
  };
  const std::string text = Slurp(Fixture("three-jobs.out"));
  for (const Case& expected : cases) {
    SCOPED_TRACE(expected.Job);
    MopacRun run;
    std::string why;
    int jobs = -1;
    EXPECT_EQ(ReadText(text, run, &why, expected.Job, &jobs), expected.Read);
    EXPECT_EQ(jobs, 3);
    if (expected.Read) {
      EXPECT_EQ(run.Method, expected.MethodOrWhy);
      EXPECT_EQ(run.Orbitals.size(), expected.Orbitals);
      EXPECT_EQ(run.Sets[0].Columns(), expected.Orbitals);
    } else {
      EXPECT_NE(why.find(expected.MethodOrWhy), std::string::npos) << why;
    }
  }
}

// Two listings joined end to end count as two jobs. Job 2 is the thiophene run (9 atoms, sulfur
// first) and job 1 the formaldehyde run (4 atoms). Reusing run checks that the second read
// replaces the first read's atoms.
TEST(ReadMopacTextTest, ConcatenatedListingsAreJobsToo) {
  const std::string examples = std::string(SOURCE_DIR) + "/examples/";
  const std::string text = Slurp(examples + "formaldehyde-mopac7.OUT") + Slurp(examples + "thiophene.out");
  MopacRun run;
  std::string why;
  int jobs = 0;
  ASSERT_TRUE(ReadText(text, run, &why, 2, &jobs)) << why;
  EXPECT_EQ(jobs, 2);
  EXPECT_EQ(run.Atoms.size(), 9u);
  EXPECT_EQ(run.Atoms[0].Symbol, "S");
  ASSERT_TRUE(ReadText(text, run, &why, 1, &jobs)) << why;
  EXPECT_EQ(run.Atoms.size(), 4u);
}

// The header names the method; without one, the keyword line under the
// keyword box does, spelled as MOPAC spells it.
TEST(ReadMopacTextTest, NamesTheMethod) {
  // With the header line gone, the method can only come from the keyword line. That line is
  // rewritten through headless, so its original " AM1 C.I.=(3,1) VECTORS" text must still be
  // present there. A lower-case keyword comes back upper-cased, as "MNDO/D".
  const std::string classic = Slurp(Fixture("classic-page-breaks.out"));
  const std::string headless = Replace(classic, "AM1 CALCULATION RESULTS", "");
  struct Case {
    const char* Name;
    std::string Text, Method;
  } cases[] = {
      {"header", Replace(classic, "AM1 CALCULATION RESULTS", "PM6-D3H4 CALCULATION RESULTS"), "PM6-D3H4"},
      {"keyword line", headless, "AM1"},
      {"keyword line in lower case", Replace(headless, " AM1 C.I.=(3,1) VECTORS", " c.i.=(3,1) mndo/d vectors"),
       "MNDO/D"},
      {"neither", Replace(headless, " AM1 C.I.=(3,1) VECTORS", " C.I.=(3,1) VECTORS"), ""},
  };
  for (const Case& expected : cases) {
    SCOPED_TRACE(expected.Name);
    MopacRun run;
    std::string why;
    ASSERT_TRUE(ReadText(expected.Text, run, &why)) << why;
    EXPECT_EQ(run.Method, expected.Method);
  }
}

// Glued numbers of every kind that a narrow Fortran field produces.
TEST(ReadMopacTextTest, SplitsGluedNumbers) {
  // The energies are widened until neighbouring fields touch ("-124.230-117.143"), and the count
  // loses its space after "=". The third energy checks that the split did not shift the values
  // that follow.
  std::string text = Slurp(Fixture("mopac7-glued-labels.out"));
  text = Replace(text, "-24.230 -17.143", "-124.230-117.143");
  text = Replace(text, "LEVELS = 6", "LEVELS =6");
  MopacRun run;
  std::string why;
  ASSERT_TRUE(ReadText(text, run, &why)) << why;
  EXPECT_EQ(run.Sets[0].Energies[0], -124.230);
  EXPECT_EQ(run.Sets[0].Energies[1], -117.143);
  EXPECT_EQ(run.Sets[0].Energies[2], -16.401);
}

// secondBlock points at the heading of the second block of vectors: ten orbitals printed six to a
// block put orbital 7 first in that block. Cuts taken at or after that point test truncation
// inside later blocks rather than the first.
TEST(ReadMopacTextTest, RefusesWhatItCannotReadFaithfully) {
  const std::string classic = Slurp(Fixture("classic-page-breaks.out"));
  const std::string uhf = Slurp(Fixture("uhf-methyl.out"));
  const std::size_t secondBlock = classic.find("    ROOT NO.    7");
  struct Case {
    const char* Name;
    std::string Text;
    std::string Why;
  } cases[] = {
      {"empty", "", "the file is empty"},
      {"no vectors", "\n  PM3 CALCULATION RESULTS\n\n  NO. OF FILLED LEVELS = 3\n", "no eigenvectors in the file"},
      {"cut inside the first block", classic.substr(0, classic.find(" PZ  O   2")),
       "the file ends inside the eigenvectors"},
      {"cut inside a later block", classic.substr(0, classic.find("  S  H   3", secondBlock)),
       "the file ends inside the eigenvectors"},
      {"cut under a heading", classic.substr(0, secondBlock + 40), "the file ends inside the eigenvectors"},
      {"cut before the final geometry", classic.substr(0, classic.find("              NET ATOMIC")),
       "the file ends inside the eigenvectors"},
      {"no final geometry",
       classic.substr(0, classic.find("          CARTESIAN COORDINATES", secondBlock)) + "\n == MOPAC DONE ==\n",
       "no CARTESIAN COORDINATES after FINAL HEAT OF FORMATION"},
      {"not a number", Replace(classic, "0.27650", "NaN"), "line 45: unreadable coefficient \"NaN\""},
      {"infinite", Replace(classic, "0.27650", "1e999"), "line 45: unreadable coefficient"},
      {"overflowed field", Replace(classic, "0.27650", "*******"), "line 45: unreadable coefficient"},
      {"a coefficient missing", Replace(classic, "0.27650    -0.27430", "0.27650"),
       "line 45: 5 coefficients in a block of 6 orbitals"},
      {"blocks disagree", classic.substr(0, secondBlock) + Replace(classic.substr(secondBlock), " PY  C   1", " PY  H   1"),
       "line 69: atom 1 (H) Py where the first block has atom 1 (C) Py"},
      {"a block too short", classic.substr(0, secondBlock) + Replace(classic.substr(secondBlock), "  S  H   4", "  XX"),
       "line 62: the block lists 9 atomic orbitals, the first block 10"},
      {"p rows out of order", Replace(classic, " PX  C   1      0.27650", " PY  C   1      0.27650"),
       "line 45: atom 1 (C): Py where MOPAC prints Px"},
      {"an atom without all its p rows", Replace(classic, " PZ  C   1     -0.00000    -0.00000", " XX"),
       "line 46: atom 1 has 3 atomic-orbital rows"},
      {"energies missing",
       Replace(classic, "         -38.12700   -24.23000   -17.14300   -16.40100   -14.32900   -10.63100", ""),
       "line 39: no orbital energies under the heading"},
      {"too few energies", Replace(classic, "   -10.63100\n", "\n"), "line 41: not a line of 6 orbital energies"},
      {"orbital numbers out of order", Replace(classic, "ROOT NO.    7 ", "ROOT NO.    5 "),
       "line 62: orbital 5 after orbital 6"},
      {"symbols disagree",
       Replace(classic, "     3         H                 -0.5661", "     3         C                 -0.5661"),
       "the eigenvectors give atom 3 as H, the CARTESIAN COORDINATES of line 87 as C"},
      {"geometry too short", Replace(classic, "     4         H                 -0.5660   -0.9269   -0.0000\n", ""),
       "the eigenvectors name atom 4, the CARTESIAN COORDINATES of line 87 list 3 atoms"},
      {"unreadable geometry", Replace(classic, "-0.5661", "nan"), "line 93: unreadable coordinates of atom 3"},
      {"alpha without beta", Replace(uhf, "BETA EIGENVECTORS", "BETA VECTORS"),
       "ALPHA EIGENVECTORS without BETA ones"},
      {"a line no listing has", classic + std::string(2u << 20, 'x'), "longer than 1048576 characters"},
  };
  // Method is preset so that any write made before a refusal would show; a refused read must leave
  // Method as it was and Sets empty.
  for (const Case& expected : cases) {
    SCOPED_TRACE(expected.Name);
    MopacRun run;
    run.Method = "kept";
    std::string why;
    EXPECT_FALSE(ReadText(expected.Text, run, &why));
    EXPECT_NE(why.find(expected.Why), std::string::npos) << why;
    EXPECT_EQ(run.Method, "kept");
    EXPECT_TRUE(run.Sets.empty());
  }
}

// The path overload names the path in its message and sets jobs to 0 (it was preset to -1) when it
// cannot open or read the path.
TEST(ReadMopacTextTest, NamesAFileItCannotRead) {
  const std::string missing = std::string(TEST_DATA_DIR) + "/text/no-such-file.out";
  const std::string folder = std::string(TEST_DATA_DIR) + "/text";
  struct Case {
    std::string Path, Why;
  } cases[] = {
      {missing, "cannot open " + missing},
      {folder, "cannot read " + folder + ": it is a folder"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Path);
    MopacRun run;
    std::string why;
    int jobs = -1;
    EXPECT_FALSE(ReadMopacText(c.Path, run, TextReadOptions(), &why, &jobs));
    EXPECT_EQ(why, c.Why);
    EXPECT_EQ(jobs, 0);
  }
  // A stream handed over by the caller fails only when read.
  std::ifstream stream(folder);
  MopacRun run;
  std::string why;
  EXPECT_FALSE(ReadMopacText(stream, run, TextReadOptions(), &why));
  EXPECT_EQ(why, "the file cannot be read");
}

}  // namespace
