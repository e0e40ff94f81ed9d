// Every way an AUX file is refused, each an edit of one small well-formed
// file, and the detection of AUX files from their first bytes.
#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>

#include "mopac/aux_reader.h"

namespace {

// Coefficient of atomic orbital row (from 1) in orbital number: 2.05 is
// orbital 2, row 5, so a shifted column or row shows in the value.
std::string Vectors(int first, int last) {
  // Builds the vectors column by column, six rows per orbital. Each value is the orbital number
  // plus row/100, printed "%9.4f", so orbital 3, row 2 is "   3.0200". A newline follows every
  // tenth value. For orbitals 2 to 5 that gives 24 values on lines of 10, 10 and 4, and the final
  // return closes the last line.
  std::string text;
  int written = 0;
  for (int number = first; number <= last; ++number) {
    for (int row = 1; row <= 6; ++row) {
      char value[32];
      std::snprintf(value, sizeof value, "%9.4f", number + row / 100.0);
      text += value;
      if (++written % 10 == 0) text += "\n";
    }
  }
  return text + "\n";
}

// Water with orbitals 2 to 5 of 6, as MOPAC 22 writes it at default precision.
std::string Water() {
  // Every bracketed count in this file matches what follows it: 3 atoms, 9 coordinates, 6 atomic
  // orbitals, 21 overlap values (the 6 × 7 / 2 lower triangle) and 24 vector values (4 orbitals of
  // 6). SET_OF_MOS 2 to 5 names exactly those four columns. Each refusal case breaks one of these
  // agreements.
  return " START OF MOPAC FILE\n"
         " MOPAC_VERSION=22.0.6\n"
         " METHOD=PM7\n"
         " KEYWORDS=\" PM7 1SCF AUX\"\n"
         " ATOM_EL[03]=\n  O  H  H \n"
         " ATOM_CORE[03]=\n  6  1  1 \n"
         " ATOM_X:ANGSTROMS[09]=\n    0.0000    0.0000    0.0000\n    0.9600    0.0000    0.0000\n"
         "   -0.2400    0.9300    0.0000\n"
         " AO_ATOMINDEX[06]=\n 1 1 1 1 2 3\n"
         " ATOM_SYMTYPE[06]=\n  S PX PY PZ  S  S \n"
         " AO_ZETA[06]=\n  5.9723  2.3490  2.3490  2.3490  1.2602  1.2602\n"
         " ATOM_PQN[06]=\n 2 2 2 2 1 1\n"
         " NUM_ELECTRONS=08\n"
         " DIP_VEC:DEBYE[3]= +0.13052D+01 +0.16853D+01 +0.50218D-16\n"
         " OVERLAP_MATRIX[021]=\n #  Lower half triangle only\n"
         "   1.0000   0.0000   1.0000   0.0000   0.0000   1.0000   0.0000   0.0000   0.0000   1.0000\n"
         "   0.1390   0.3754  -0.0020  -0.0000   1.0000   0.1389  -0.0957   0.3629  -0.0000   0.2420\n"
         "   1.0000\n"
         " SET_OF_MOS=       2       5\n"
         " EIGENVECTORS[024]=\n" +
         Vectors(2, 5) +
         " M.O.SYMMETRY_LABELS[04]=\n   1b2     2a1     1b1     3a1  \n"
         " EIGENVALUES[04]=\n  -17.825  -14.229  -12.114    4.055\n"
         " MOLECULAR_ORBITAL_OCCUPANCIES[00004]=\n 2.0000 2.0000 2.0000 0.0000\n"
         " CPU_TIME:SECONDS[1]=        0.02\n"
         " END OF MOPAC FILE\n";
}

// Replaces only the first occurrence. If from is absent, a non-fatal failure is recorded and the
// text comes back unchanged, so a case whose edit no longer applies shows up instead of quietly
// testing the untouched file.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  const auto at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

bool Read(const std::string& text, MopacRun& run, std::string& why) {
  std::istringstream in(text);
  return ReadAux(in, run, &why);
}

// Column(4) is column 2 of the set 2..5, so index 2 * 6 + 4 is row 5 of orbital 4, printed
// "4.0500", which reads back exactly as 4.05. The atomic number 8 comes from the symbol O, not
// from ATOM_CORE, which holds 6.
TEST(AuxReaderTest, ReadsTheSmallFile) {
  MopacRun run;
  std::string why;
  ASSERT_TRUE(Read(Water(), run, why)) << why;
  ASSERT_EQ(run.Sets.size(), 1u);
  const OrbitalSet& set = run.Sets[0];
  EXPECT_EQ(set.Numbers, (std::vector<int>{2, 3, 4, 5}));
  EXPECT_EQ(set.Coefficients[set.Column(4) * 6 + 4], 4.05);
  EXPECT_EQ(set.Occupancies, (std::vector<double>{2, 2, 2, 0}));
  EXPECT_EQ(set.Symmetry[3], "3a1");
  EXPECT_EQ(run.Overlap.size(), 21u);
  EXPECT_EQ(run.Orbitals[2].Kind, OrbitalKind::Py);
  EXPECT_EQ(run.Orbitals[2].Zeta, 2.349);
  EXPECT_EQ(run.Atoms[0].Number, 8);
}

// INDO files name no METHOD; the method keyword of KEYWORDS stands in.
TEST(AuxReaderTest, TakesTheMethodFromKeywordsWhenMethodIsMissing) {
  // The method is upper-cased, and the first method keyword wins: "mndo/d" comes before PM7 and
  // gives "MNDO/D". A KEYWORDS line that names no method leaves Method empty and the file is still
  // read.
  const struct {
    const char* Keywords;
    const char* Method;
  } cases[] = {{" KEYWORDS=\" INDO 1SCF AUX\"", "INDO"},
               {" KEYWORDS=\" 1SCF mndo/d AUX(PRECISION=9) PM7 \"", "MNDO/D"},
               {" KEYWORDS=\" 1SCF AUX CHARGE=1\"", ""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Keywords);
    const std::string text =
        Replaced(Replaced(Water(), " METHOD=PM7\n", ""), " KEYWORDS=\" PM7 1SCF AUX\"", c.Keywords);
    MopacRun run;
    std::string why;
    ASSERT_TRUE(Read(text, run, why)) << why;
    EXPECT_EQ(run.Method, c.Method);
  }
}

// INDO's overlap matrix holds -Infinity and NaN; the orbitals are still good.
TEST(AuxReaderTest, LeavesOutAnOverlapMatrixThatIsNotFinite) {
  MopacRun run;
  std::string why;
  // Two overlap values become -Infinity and NaN. The read must still succeed: only Overlap is
  // dropped, and the orbital set stays.
  ASSERT_TRUE(Read(Replaced(Water(), "0.3754  -0.0020", "-Infinity  NaN"), run, why)) << why;
  EXPECT_TRUE(run.Overlap.empty());
  EXPECT_EQ(run.Sets.size(), 1u);
}

TEST(AuxReaderTest, RefusesWhatItCannotTrust) {
  const std::string water = Water();
  // Cut just before "3.02", the text keeps orbital 2's six values and orbital 3's first, so 7 of
  // the 24 announced values remain and END OF MOPAC FILE is gone.
  const std::string cut = water.substr(0, water.find("3.02"));
  // Reason need only be a part of the message, so a case can name just what sets it apart. For
  // example, a count of 23 vector values fails because 23 is not a multiple of 6. The twenty-digit
  // count is checked only against the 24 values actually held.
  const struct {
    const char* Name;
    std::string Text;
    const char* Reason;
  } cases[] = {
      {"vectors not whole orbitals", Replaced(Replaced(water, "[024]", "[023]"), "   5.0600\n", "\n"),
       "EIGENVECTORS holds 23 values, not whole orbitals of 6 atomic orbitals"},
      {"set range against vectors", Replaced(water, "2       5", "1       5"),
       "SET_OF_MOS names orbitals 1 to 5 but EIGENVECTORS holds 4 orbitals"},
      {"set beyond the orbitals", Replaced(water, "2       5", "5       8"), "names orbitals 5 to 8"},
      {"set not a range", Replaced(water, "2       5", "5       2"), "SET_OF_MOS is not a range"},
      {"file cut inside the vectors", cut, "EIGENVECTORS announces 24 values but holds only 7"},
      {"block short of its count", Replaced(water, " 1 1 1 1 2 3\n", " 1 1 1 1 2\n"),
       "AO_ATOMINDEX announces 6 values but holds only 5"},
      {"a million atoms announced", Replaced(water, "ATOM_EL[03]", "ATOM_EL[1000000]"),
       "ATOM_EL announces 1000000 values but holds only 3"},
      {"a count beyond any size", Replaced(water, "EIGENVECTORS[024]", "EIGENVECTORS[99999999999999999999999]"),
       "holds only 24"},
      {"a count that is not a number", Replaced(water, "AO_ZETA[06]", "AO_ZETA[6a]"), "the count of AO_ZETA"},
      {"exponents against orbitals",
       Replaced(Replaced(water, "AO_ZETA[06]", "AO_ZETA[05]"), "  1.2602  1.2602", "  1.2602"),
       "AO_ZETA holds 5 values for 6 atomic orbitals"},
      {"labels against orbitals",
       Replaced(Replaced(water, "ATOM_SYMTYPE[06]", "ATOM_SYMTYPE[05]"), "PZ  S  S", "PZ  S"),
       "ATOM_SYMTYPE holds 5 values for 6 atomic orbitals"},
      {"atom index out of range", Replaced(water, " 1 1 1 1 2 3\n", " 1 1 1 1 2 4\n"),
       "atomic orbital 6 belongs to atom 4"},
      {"atom index not whole", Replaced(water, " 1 1 1 1 2 3\n", " 1 1 1 1 2 2.5\n"),
       "atomic orbital 6 belongs to atom"},
      {"atom index zero", Replaced(water, " 1 1 1 1 2 3\n", " 0 1 1 1 2 3\n"), "atomic orbital 1 belongs to atom"},
      {"unknown orbital kind", Replaced(water, "S PX PY", "S PX DY"), "atomic orbital 3 is of an unknown kind \"DY\""},
      {"principal quantum number", Replaced(water, " 2 2 2 2 1 1\n", " 2 2 2 2 1 -1\n"),
       "atomic orbital 6 has no principal quantum number"},
      {"coordinates against atoms",
       Replaced(Replaced(water, "ANGSTROMS[09]", "ANGSTROMS[08]"), "0.9300    0.0000", "0.9300"),
       "ATOM_X holds 8 coordinates for 3 atoms"},
      {"unknown length unit", Replaced(water, "ATOM_X:ANGSTROMS", "ATOM_X:FURLONGS"), "unknown unit: FURLONGS"},
      {"cores against atoms", Replaced(water, "ATOM_CORE[03]=\n  6  1  1", "ATOM_CORE[02]=\n  6  1"),
       "ATOM_CORE holds 2 values for 3 atoms"},
      {"infinite coordinate", Replaced(water, "0.9600", "1e999"),
       "ATOM_X holds \"1e999\", which is not a finite number"},
      {"not a number in the vectors", Replaced(water, "3.04", "3.O4"),
       "EIGENVECTORS holds \"3.O400\", which is not a number"},
      {"NaN energy", Replaced(water, "-14.229", "NaN"), "EIGENVALUES holds \"NaN\""},
      {"energies against orbitals", Replaced(Replaced(water, "EIGENVALUES[04]", "EIGENVALUES[03]"), "    4.055", ""),
       "EIGENVALUES holds 3 values for 4 orbitals"},
      {"occupancies against orbitals",
       Replaced(Replaced(water, "OCCUPANCIES[00004]", "OCCUPANCIES[00005]"), "2.0000 0.0000", "2.0000 0.0000 2.0000"),
       "MOLECULAR_ORBITAL_OCCUPANCIES holds 5 values for 4 orbitals"},
      {"labels against orbitals of the set", Replaced(Replaced(water, "LABELS[04]", "LABELS[03]"), "3a1  ", ""),
       "M.O.SYMMETRY_LABELS holds 3 labels for 4 orbitals"},
      {"electrons not a number", Replaced(water, "NUM_ELECTRONS=08", "NUM_ELECTRONS=eight"), "NUM_ELECTRONS is not"},
      {"no atoms", Replaced(water, " ATOM_EL[03]=\n  O  H  H \n", ""), "names no atoms"},
      {"no orbitals", Replaced(water, " EIGENVECTORS[024]=\n" + Vectors(2, 5), ""), "holds no molecular orbitals"},
      {"no basis", Replaced(water, " AO_ATOMINDEX[06]=\n 1 1 1 1 2 3\n", ""), "does not list its atomic orbitals"},
      {"alpha without beta", Replaced(water, " EIGENVECTORS", " ALPHA_EIGENVECTORS"), "incomplete mix"},
      {"overlap not a triangle",
       Replaced(Replaced(water, "OVERLAP_MATRIX[021]", "OVERLAP_MATRIX[020]"), "   1.0000\n SET", " SET"),
       "OVERLAP_MATRIX holds 20 values, not a triangle of 6 atomic orbitals"},
      {"empty", "", "names no atoms"},
  };
  // A fresh record per case, with Method preset, so that a refusal that writes into the record
  // before failing would show.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    MopacRun run;
    run.Method = "kept";
    std::string why;
    EXPECT_FALSE(Read(c.Text, run, why));
    EXPECT_NE(why.find(c.Reason), std::string::npos) << why;
    EXPECT_EQ(run.Method, "kept");  // a refused file leaves the record as it was
  }
}

TEST(AuxReaderTest, RecognisesAuxFilesByTheirFirstBytes) {
  // A leading " START OF MOPAC PROGRAM" line, CRLF line ends, a comment line before a block key
  // and a TITLE before MOPAC_VERSION all count as AUX. An output banner, input decks and empty
  // text do not.
  const struct {
    const char* Start;
    bool Aux;
  } cases[] = {
      {" START OF MOPAC PROGRAM\n START OF MOPAC FILE\n", true},
      {"\r\n START OF MOPAC FILE\r\n", true},
      {" # comment\n ATOM_EL[03]=\n  O  H  H\n", true},
      {" TITLE=\"x\"\n MOPAC_VERSION=22.0.6\n", true},
      {" ***********************************\n **  MOPAC2016  **\n", false},
      {"CHARGE=1 PM7 AUX\ntitle\n\nO 0 0 0\n", false},
      {"PM7 1SCF AUX(PRECISION=9)\n", false},
      {"", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Start);
    EXPECT_EQ(LooksLikeAux(c.Start), c.Aux);
  }
}

}  // namespace
