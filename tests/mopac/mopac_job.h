// Tests that run Debian's mopac on a small input in a fresh temporary folder
// and read back the AUX file it writes; they skip when mopac is missing.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>

#include "temporary_folder.h"

class MopacJobTest : public TemporaryFolderTest {
 protected:
  void SetUp() override {
    if (std::system("command -v mopac >/dev/null 2>&1") != 0) GTEST_SKIP() << "mopac is not installed";
  }

  // The AUX text of a job; atoms are "symbol x y z" lines in angstrom.
  std::string RunMopac(const std::string& name, const std::string& keywords, const std::string& atoms) {
    Write(Folder + "/" + name + ".mop", keywords + "\n" + name + "\n\n" + atoms);
    const std::string command = "cd '" + Folder + "' && mopac " + name + ".mop >/dev/null 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    const std::string aux = Read(Folder + "/" + name + ".aux");
    EXPECT_NE(aux.find("END OF MOPAC FILE"), std::string::npos) << Read(Folder + "/" + name + ".out");
    return aux;
  }

  // The numbers of the first block whose key starts with key (" ATOM_X_OPT"),
  // read here apart from the reader: whitespace-separated, comments skipped.
  static std::vector<double> BlockNumbers(const std::string& aux, const std::string& key) {
    std::vector<double> numbers;
    const auto at = aux.find("\n" + key);
    if (at == std::string::npos) return numbers;
    const auto open = aux.find('[', at);
    const std::size_t count = std::stoul(aux.substr(open + 1));
    std::istringstream in(aux.substr(aux.find('\n', at + 1) + 1));
    for (std::string line; numbers.size() < count && std::getline(in, line);) {
      if (line.find('#') != std::string::npos) continue;
      std::istringstream words(line);
      for (std::string word; numbers.size() < count && words >> word;) numbers.push_back(std::stod(word));
    }
    return numbers;
  }
};

// Molecules for the jobs, in angstrom.
constexpr const char* Water = "O 0 0 0\nH 0.96 0 0\nH -0.24 0.93 0\n";
constexpr const char* Benzene =
    "C 1.39 0 0\nC 0.695 1.2038 0\nC -0.695 1.2038 0\nC -1.39 0 0\nC -0.695 -1.2038 0\nC 0.695 -1.2038 0\n"
    "H 2.47 0 0\nH 1.235 2.139 0\nH -1.235 2.139 0\nH -2.47 0 0\nH -1.235 -2.139 0\nH 1.235 -2.139 0\n";
