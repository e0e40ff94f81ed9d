// The layout of an AUX file: KEY=value lines, and KEY[count]= blocks whose
// values run over the following lines, with comment lines starting with #.
// Only the entries that describe the orbitals are kept.
#pragma once

#include <cstddef>
#include <istream>
#include <map>
#include <string>
#include <utility>
#include <vector>

// One KEY:UNITS[count]= block; a later block of the same key replaces it.
struct AuxBlock {
  bool Words = false;
  std::size_t Announced = 0;
  std::string Units;
  std::vector<std::string> Texts;
  std::vector<double> Numbers;
  bool Finite = true;  // every number is finite
  std::size_t Held() const { return Words ? Texts.size() : Numbers.size(); }
};

// The KEY=value lines the reader needs.
struct AuxScalars {
  std::string Method;
  std::string KeywordMethod;  // the method keyword of KEYWORDS
  int Electrons = -1, AlphaElectrons = -1, BetaElectrons = -1;
  std::map<std::string, std::pair<int, int>> Sets;  // SET_OF_MOS and its spin variants: first, last
};

// Cuts the file into blocks and scalars. False, with the reason, for a block
// cut short, a count that is not a number, a value that is not a finite
// number (except in OVERLAP_MATRIX, which is then marked) or a malformed
// electron count or orbital range. Values beyond a block's announced count
// are not data ("END OF MOPAC FILE"); nothing is stored ahead of the values
// the stream actually holds.
bool ReadAuxBlocks(std::istream& in, std::map<std::string, AuxBlock>& blocks, AuxScalars& scalars, std::string* why);
