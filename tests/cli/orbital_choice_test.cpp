// --list and the refusals of the choices of spin, job, orbital, method and
// basis, through the real program on files MOPAC wrote here.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "mopac_cli.h"

namespace {

// The fixture has MOPAC write the input files afresh in SetUp, so every test reads closed, partial
// and open outputs from its own folder.
class OrbitalChoiceTest : public MopacCliTest {
 protected:
  // closed.out/.aux: thiophene with every orbital; partial.aux: thiophene
  // with MOPAC's default 20 orbitals round the HOMO; open.aux: the methyl radical, UHF.
  void SetUp() override {
    MopacCliTest::SetUp();
    // When the base SetUp leaves the test skipped, no MOPAC run is attempted.
    if (IsSkipped()) return;
    RunMopac("closed", BothFiles, ThiopheneAtoms());
    // Without VECTORS or MOS, the AUX file holds only a window of orbitals: 4 to 23 of 29, as the
    // list test expects.
    RunMopac("partial", "PM7 1SCF AUX", ThiopheneAtoms());
    // UHF gives separate alpha and beta sets. The radical's 7 valence electrons fill 4 alpha and 3
    // beta of its 7 orbitals, so the HOMO is 4 for alpha and 3 for beta.
    RunMopac("open", "PM7 UHF 1SCF VECTORS ALLVEC AUX(PRECISION=9,MOS=99999)",
             "C 0 0 0\nH 1.08 0 0\nH -0.54 0.9353 0\nH -0.54 -0.9353 0\n");
  }
};

// The mark (HOMO, LUMO or nothing) of the line of orbital number in spin.
std::string Mark(const std::string& table, int number, const std::string& spin, bool& found) {
  // Mark reads the table line by line. Only the first line whose first two words are the number
  // and the spin counts, and found is set to true there.
  std::istringstream lines(table);
  found = false;
  for (std::string line; std::getline(lines, line);) {
    std::istringstream words(line);
    std::string first, second, word, last;
    // Lines with fewer than two words, or for another orbital or spin, are passed over.
    if (!(words >> first >> second) || first != std::to_string(number) || second != spin) continue;
    while (words >> word) last = word;
    found = true;
    // The mark is the line's last word. Any last word other than HOMO or LUMO gives "".
    return last == "HOMO" || last == "LUMO" ? last : "";
  }
  // With no matching line, found stays false.
  return "";
}

TEST_F(OrbitalChoiceTest, ListPrintsTheOrbitalsAndWritesNothing) {
  const struct {
    const char* Input;
    const char* Spin;
    int Homo, First, Last;  // the HOMO and the orbitals listed
    const char* Held;       // the line on the coefficients held
  } cases[] = {
      {"closed.aux", "both", 13, 1, 29, ""},
      {"closed.out", "both", 13, 1, 29, ""},
      {"partial.aux", "both", 13, 4, 23, "Coefficients held for orbitals 4 to 23 of 29."},
      {"open.aux", "alpha", 4, 1, 7, "Alpha coefficients held for all 7 orbitals."},
      {"open.aux", "beta", 3, 1, 7, "Beta coefficients held for all 7 orbitals."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.Input) + " " + c.Spin);
    const std::vector<std::string> before = FolderEntries();
    const CliResult result = Run({"--list", "-o", "scene.pov", "--cube", "orbital.cube", c.Input});
    EXPECT_EQ(result.Status, 0) << result.Error;
    EXPECT_EQ(result.Error, "");
    // Equal folder entries show that -o and --cube were ignored under --list.
    EXPECT_EQ(FolderEntries(), before) << "--list writes nothing";
    bool found = false;
    // One number past each end is also checked, so a list that runs too far fails. For
    // partial.aux, orbitals 3 and 24 must be absent.
    for (int number = c.First - 1; number <= c.Last + 1; ++number) {
      const std::string mark = Mark(result.Out, number, c.Spin, found);
      EXPECT_EQ(found, number >= c.First && number <= c.Last) << "orbital " << number << "\n" << result.Out;
      // The LUMO is the orbital right after the HOMO: 14 for thiophene, and 5 alpha and 4 beta for
      // the radical.
      EXPECT_EQ(mark, number == c.Homo ? "HOMO" : number == c.Homo + 1 ? "LUMO" : "") << "orbital " << number;
    }
    // An empty Held is found at position 0 of any output, so the check passes trivially for the
    // full closed files.
    EXPECT_NE(result.Out.find(c.Held), std::string::npos) << result.Out;
  }
}

TEST_F(OrbitalChoiceTest, ChoicesTheFileCannotMeetAreRefusedWithTheReason) {
  const struct {
    std::vector<std::string> Options;
    int Status;
    std::vector<std::string> Said;
  } cases[] = {
      {{"--spin", "beta", "--homo", "closed.aux"}, 2, {"--spin beta", "closed-shell", "no beta orbitals"}},
      {{"--spin", "beta", "--homo", "closed.out"}, 2, {"--spin beta", "closed-shell"}},
      {{"--job", "2", "--homo", "closed.out"}, 2, {"--job 2", "holds 1 job"}},
      {{"-m", "1", "partial.aux"}, 3, {"orbital 1", "orbitals 4 to 23", "AUX(MOS=99999)"}},
      {{"-m", "24", "--cube", "mo.cube", "partial.aux"}, 3, {"orbital 24", "orbitals 4 to 23", "AUX(MOS=99999)"}},
      {{"-m", "8", "--spin", "beta", "open.aux"}, 3, {"orbital 8"}},
      {{"--method", "NOSUCH", "--homo", "closed.out"}, 3, {"NOSUCH", "--method", "PM7"}},
      {{"--basis", "exact", "--method", "NOSUCH", "--homo", "closed.out"}, 3, {"NOSUCH", "--method"}},
      {{"--basis", "classic", "--homo", "closed.aux"}, 3, {"AUX file", "--basis exact"}},
      {{"--basis", "classic", "--homo", "closed.out"}, 3, {"d orbitals"}},
  };
  for (const auto& c : cases) {
    std::string line;
    // The joined words only label the trace; Run gets the vector itself.
    for (const std::string& word : c.Options) line += word + " ";
    SCOPED_TRACE(line);
    const std::vector<std::string> before = FolderEntries();
    const CliResult result = Run(c.Options);
    EXPECT_EQ(result.Status, c.Status) << result.Error;
    for (const std::string& said : c.Said) EXPECT_NE(result.Error.find(said), std::string::npos) << result.Error;
    // Each refused run must leave the folder unchanged.
    EXPECT_EQ(FolderEntries(), before) << "a refused run writes nothing";
  }
}

}  // namespace
