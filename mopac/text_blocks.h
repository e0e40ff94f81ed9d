// The pieces of a MOPAC text output that the text reader takes apart: lines
// as words, eigenvector sections and coordinate blocks. Rows are recognised by
// what they hold, never by where other lines stand, because every version
// spaces, labels and breaks its pages differently.
#pragma once

#include <cstddef>
#include <istream>
#include <string>
#include <vector>

#include "mopac/mopac_run.h"

// Reads a stream line by line as white-space separated words, with one line
// of look-back. CR, form feed, tab and NUL count as white space: old versions
// pad unset labels with NUL.
class TextLines {
 public:
  explicit TextLines(std::istream& in) : In(in) {}
  // False at the end of the text or on a line too long to be MOPAC's; Failure
  // tells which.
  bool Next();
  // The next call to Next gives the current line again; nothing after a Next
  // that gave no line.
  void Unread() { Again = Valid; }
  const std::vector<std::string>& Words() const { return Current; }
  std::size_t Number() const { return LineNumber; }
  const std::string& Failure() const { return Problem; }

 private:
  bool ReadLine(std::streambuf& buffer);

  std::istream& In;
  std::vector<std::string> Current;
  std::size_t LineNumber = 0;
  bool Again = false;
  bool Valid = false;
  std::string Problem;
};

// "line 12: " for messages.
std::string AtLine(std::size_t number);

// A whole word as a finite number.
bool ReadNumber(const std::string& word, double& value);
// A whole word of digits as a positive count.
bool ReadCount(const std::string& word, long& value);

// A line that holds nothing MOPAC means: blank, or a page break (a lone 1 or 0).
bool IsFiller(const std::vector<std::string>& words);

// The value after a phrase such as NO. OF FILLED LEVELS, zero included: "="
// and the value may stand as one word ("=103"). False when the line does not
// hold the phrase.
bool ReadCountAfter(const std::vector<std::string>& words, const std::vector<std::string>& phrase, long& value);

// One eigenvector section as printed: the columns in order and the rows of
// its first block, every later block checked against them.
struct PrintedOrbitals {
  OrbitalSet Set;
  std::vector<AtomicOrbital> Orbitals;
  std::vector<std::string> Symbols;  // per atomic orbital, as the rows print it
  std::vector<long> AtomNumbers;     // per atomic orbital, from 1
  std::size_t FirstLine = 0;
};

enum class SectionResult { Read, NotOrbitals, Failed };

// Reads the blocks that follow an EIGENVECTORS heading. NotOrbitals when the
// first block holds no atomic-orbital rows (another table under a similar
// heading); reading then goes on from the line that showed it.
SectionResult ReadEigenvectorSection(TextLines& lines, PrintedOrbitals& printed, std::string& why);

// The atoms of a CARTESIAN COORDINATES block, whose heading has just been read.
struct CoordinateBlock {
  std::vector<RunAtom> Atoms;
  std::size_t HeadingLine = 0;
  std::string Problem;  // set when a row was unreadable
};
CoordinateBlock ReadCoordinates(TextLines& lines);
