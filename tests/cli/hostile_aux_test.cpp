// Damaged and hostile AUX files through the real program, each an edit of
// one that MOPAC wrote here: refused with exit status 3 and the reason, no
// scene or cube file left behind, and memory bounded (the child runs under
// an address-space limit, so a runaway allocation fails the test rather
// than the machine).
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <sstream>
#include <string>
#include <vector>

#include "mopac_cli.h"

namespace {

constexpr rlim_t AddressSpace = rlim_t(2) << 30;

#if defined(__SANITIZE_ADDRESS__)
constexpr bool SanitizedBuild = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool SanitizedBuild = true;
#else
constexpr bool SanitizedBuild = false;
#endif
#else
constexpr bool SanitizedBuild = false;
#endif

class HostileAuxTest : public MopacCliTest {
 protected:
  // Hydrogen sulfide: S carries d functions in PM7, so every kind of block is there.
  void SetUp() override {
    MopacCliTest::SetUp();
    if (IsSkipped()) return;
    RunMopac("h2s", "PM7 1SCF AUX(MOS=99999,PRECISION=9)", "S 0 0 0\nH 1.34 0 0\nH -0.05 1.34 0\n");
    Real = Read(Folder + "/h2s.aux");
  }

  // Draws the HOMO of text under a memory limit; the folder must hold only
  // what it held before.
  CliResult Draw(const std::string& text) {
    Write(Folder + "/damaged.aux", text);
    const std::vector<std::string> before = FolderEntries();
    const CliResult result = Run({"--homo", "-s", "2", "-o", "scene.pov", "--cube", "orbital.cube", "damaged.aux"}, [] {
      // AddressSanitizer reserves terabytes of address space for its shadow
      // memory, so under it only the peak below bounds the memory.
      if (SanitizedBuild) return true;
      const rlimit limit{AddressSpace, AddressSpace};
      return setrlimit(RLIMIT_AS, &limit) == 0;
    });
    if (result.Status != 0) {
      EXPECT_EQ(FolderEntries(), before) << "a refused run leaves no file";
    }
    EXPECT_LT(result.PeakKilobytes, 512 * 1024);
    return result;
  }

  std::string Real;
};

// Replaces the key line of block key (" KEY[" or " KEY:UNITS[") by line.
std::string WithKeyLine(const std::string& text, const std::string& key, const std::string& line) {
  auto at = text.find("\n " + key + "[");
  if (at == std::string::npos) at = text.find("\n " + key + ":");
  EXPECT_NE(at, std::string::npos) << key;
  if (at == std::string::npos) return text;
  const auto end = text.find('\n', at + 1);
  return text.substr(0, at + 1) + line + text.substr(end);
}

// Replaces value number index (from 0) of block key, or the value of the scalar key.
std::string WithValue(const std::string& text, const std::string& key, std::size_t index, const std::string& value) {
  auto at = text.find("\n " + key + "[");
  if (at == std::string::npos) at = text.find("\n " + key + ":");
  if (at == std::string::npos) at = text.find("\n " + key + "=");
  EXPECT_NE(at, std::string::npos) << key;
  if (at == std::string::npos) return text;
  std::size_t position = text.find('=', at) + 1;
  for (std::size_t seen = 0;; ++seen) {
    position = text.find_first_not_of(" \t\r\n", position);
    const std::size_t end = text.find_first_of(" \t\r\n", position);
    if (seen == index) return text.substr(0, position) + value + text.substr(end);
    position = end;
  }
}

TEST_F(HostileAuxTest, DamagedFilesAreRefusedWithTheReason) {
  const struct {
    const char* Name;
    std::string Text;
    std::string Said;
  } cases[] = {
      {"a million atoms announced", WithKeyLine(Real, "ATOM_EL", " ATOM_EL[1000000]="), "announces 1000000"},
      {"an endless count", WithKeyLine(Real, "EIGENVECTORS", " EIGENVECTORS[99999999999999999999999]="), "announces"},
      {"a count that is not a number", WithKeyLine(Real, "AO_ZETA", " AO_ZETA[1e3]="), "count of AO_ZETA"},
      {"fewer exponents than orbitals", WithKeyLine(Real, "AO_ZETA", " AO_ZETA[010]="), "AO_ZETA holds 10 values"},
      {"fewer coordinates than atoms", WithKeyLine(Real, "ATOM_X_OPT", " ATOM_X_OPT:ANGSTROMS[06]="), "ATOM_X_OPT"},
      {"more atom cores than atoms", WithKeyLine(Real, "ATOM_EL", " ATOM_EL[02]="), "for 2 atoms"},
      {"vectors not whole orbitals", WithKeyLine(Real, "EIGENVECTORS", " EIGENVECTORS[0120]="), "EIGENVECTORS holds"},
      {"a set wider than the vectors", WithValue(Real, "SET_OF_MOS", 1, "12"), "SET_OF_MOS names orbitals 1 to 12"},
      {"an orbital on a fourth atom", WithValue(Real, "AO_ATOMINDEX", 10, "4"), "belongs to atom 4"},
      {"an orbital on atom 0", WithValue(Real, "AO_ATOMINDEX", 0, "0"), "belongs to atom 0"},
      {"an unknown orbital kind", WithValue(Real, "ATOM_SYMTYPE", 4, "F0"), "unknown kind \"F0\""},
      {"an f orbital", WithValue(Real, "ATOM_SYMTYPE", 4, "FXYZ"), "unknown kind"},
      {"NaN in a coefficient", WithValue(Real, "EIGENVECTORS", 40, "NaN"), "EIGENVECTORS holds \"NaN\""},
      {"Inf in a coefficient", WithValue(Real, "EIGENVECTORS", 3, "Inf"), "not a finite number"},
      {"-Infinity in a coefficient", WithValue(Real, "EIGENVECTORS", 3, "-Infinity"), "not a finite number"},
      {"an overflowing coefficient", WithValue(Real, "EIGENVECTORS", 3, "1D999"), "not a finite number"},
      {"NaN in an exponent", WithValue(Real, "AO_ZETA", 2, "nan"), "AO_ZETA holds \"nan\""},
      {"Inf in an exponent", WithValue(Real, "AO_ZETA", 2, "inf"), "not a finite number"},
      {"a negative exponent", WithValue(Real, "AO_ZETA", 2, "-1.5"), "negative exponent"},
      {"a huge exponent", WithValue(Real, "AO_ZETA", 2, "1e300"), "xponent"},
      {"NaN in a coordinate", WithValue(Real, "ATOM_X_OPT", 4, "NaN"), "ATOM_X_OPT holds \"NaN\""},
      {"Inf in the input geometry", WithValue(Real, "ATOM_X", 4, "Inf"), "not a finite number"},
      {"a coordinate of 1e30", WithValue(Real, "ATOM_X_OPT", 4, "1e30"), "atom 2 has no usable coordinates"},
      {"a d function with n = 2", WithValue(Real, "ATOM_PQN", 4, "2"), "atomic orbital 5"},
      {"a principal quantum number of 9", WithValue(Real, "ATOM_PQN", 0, "9"), "principal quantum number"},
      {"a fractional principal quantum number", WithValue(Real, "ATOM_PQN", 0, "2.5"), "principal quantum number"},
      {"a billion electrons", WithValue(Real, "NUM_ELECTRONS", 0, "1000000000"), "NUM_ELECTRONS"},
      {"a word among the numbers", WithValue(Real, "ATOM_CORE", 1, "one"), "ATOM_CORE holds \"one\""},
      {"nothing but the first line", " START OF MOPAC FILE\n", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    const CliResult result = Draw(c.Text);
    EXPECT_EQ(result.Status, 3) << result.Error;
    EXPECT_NE(result.Error.find("dezoduvo-cli: "), std::string::npos) << result.Error;
    EXPECT_NE(result.Error.find(c.Said), std::string::npos) << result.Error;
  }
}

// A file cut anywhere in a block the orbital needs is refused as cut short;
// cut in a block after the orbitals that says nothing about them (the density
// matrix), it still draws the very same orbital.
TEST_F(HostileAuxTest, CutAtEveryBlock) {
  ASSERT_EQ(Draw(Real).Status, 0);
  const std::string whole = Read(Folder + "/orbital.cube");
  std::filesystem::remove(Folder + "/scene.pov");
  std::filesystem::remove(Folder + "/orbital.cube");
  const std::string grid = whole.substr(whole.find('\n', whole.find('\n') + 1));
  const std::size_t vectors = Real.find("\n EIGENVECTORS[");
  const std::size_t afterVectors = Real.find('=', Real.find('\n', vectors + 1));
  ASSERT_NE(afterVectors, std::string::npos);

  int cuts = 0;
  for (std::size_t at = Real.find('\n'); at != std::string::npos && at + 1 < Real.size(); at = Real.find('\n', at + 1)) {
    const std::size_t lineEnd = Real.find('\n', at + 1);
    const std::string line = Real.substr(at + 1, lineEnd - at - 1);
    const std::size_t open = line.find('['), equals = line.find("]=");
    if (open == std::string::npos || equals == std::string::npos || open > equals) continue;
    const std::string key = line.substr(line.find_first_not_of(' '), open - line.find_first_not_of(' '));
    // The values of the block: the lines up to the next key or the end.
    std::size_t valuesEnd = lineEnd;
    while (valuesEnd != std::string::npos && valuesEnd + 1 < Real.size()) {
      const std::size_t next = Real.find('\n', valuesEnd + 1);
      if (Real.substr(valuesEnd + 1, next - valuesEnd - 1).find('=') != std::string::npos) break;
      if (Real.substr(valuesEnd + 1, next - valuesEnd - 1).find("END OF") != std::string::npos) break;
      valuesEnd = next;
    }
    std::vector<std::size_t> ends = {lineEnd + 1};
    if (valuesEnd > lineEnd + 1) ends.push_back((lineEnd + 1 + valuesEnd) / 2);
    const bool values = line.find_first_not_of(" \r", equals + 2) == std::string::npos;
    for (const std::size_t end : ends) {
      if (!values && end == lineEnd + 1) continue;  // the values stand on the key's line: the block is whole
      SCOPED_TRACE(key + (end == lineEnd + 1 ? ": cut after the key" : ": cut in the values"));
      ++cuts;
      const CliResult result = Draw(Real.substr(0, end));
      const bool unread = key.find("TOTAL_DENSITY_MATRIX") == 0 || key.find("CPU_TIME") == 0;
      if (unread && end > afterVectors) {
        ASSERT_EQ(result.Status, 0) << result.Error;
        const std::string cube = Read(Folder + "/orbital.cube");
        EXPECT_EQ(cube.substr(cube.find('\n', cube.find('\n') + 1)), grid);
        std::filesystem::remove(Folder + "/scene.pov");
        std::filesystem::remove(Folder + "/orbital.cube");
        continue;
      }
      EXPECT_EQ(result.Status, 3) << result.Error;
      EXPECT_NE(result.Error.find("damaged.aux: "), std::string::npos) << result.Error;
    }
  }
  EXPECT_GE(cuts, 20) << "the file's blocks were not found";
}

}  // namespace
