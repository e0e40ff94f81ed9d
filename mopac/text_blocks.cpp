// Lines, eigenvector blocks and coordinate blocks of MOPAC's text output.
// Every version prints a block as a "ROOT NO." or "Root No." heading, an
// optional line of symmetry labels, a line of energies and one row per
// atomic orbital (label, element, atom number, coefficients); the spacing,
// page breaks and label spellings are what differ.
#include "mopac/text_blocks.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

// No line of a MOPAC output comes near this; a longer one is not a listing.
constexpr std::size_t MaxLineLength = 1u << 20;

// NUL sits with the usual white space here, so a field padded with NUL bytes splits into words
// exactly as one padded with spaces would.
bool IsBlank(int c) { return c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v' || c == '\0'; }

// Each byte goes through unsigned char before tolower, so bytes above 127 are valid arguments.
// Headings compare in lower case so "ROOT NO." and "Root No." both match.
std::string Lower(const std::string& word) {
  std::string lower = word;
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower;
}

// Only the first two words are tested. The orbital numbers after them are left to ReadBlock, so
// "Root No." alone still counts as a heading.
bool IsRootHeading(const std::vector<std::string>& words) {
  return words.size() >= 2 && Lower(words[0]) == "root" && Lower(words[1]) == "no.";
}

// An empty word is refused. ReadCount therefore never accepts "".
bool AllDigits(const std::string& word) {
  if (word.empty()) return false;
  for (char c : word) {
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  }
  return true;
}

bool AllLetters(const std::string& word) {
  if (word.empty()) return false;
  for (char c : word) {
    if (!std::isalpha(static_cast<unsigned char>(c))) return false;
  }
  return true;
}

// Every number in a word: a Fortran field too narrow for its value runs into
// the one before it ("-100.123-101.234").
bool ReadNumbers(const std::string& word, std::vector<double>& values) {
  // strtod takes the longest number at start and leaves stop just past it. "-100.123-101.234" thus
  // gives -100.123, then -101.234. A remainder that is no number, an out-of-range value, infinity
  // or NaN fails the whole word, though values read before it stay pushed. An empty word returns
  // true and adds nothing.
  const char* start = word.c_str();
  const char* const end = start + word.size();
  while (start != end) {
    char* stop = nullptr;
    errno = 0;
    const double value = std::strtod(start, &stop);
    if (stop == start || errno == ERANGE || !std::isfinite(value)) return false;
    values.push_back(value);
    start = stop;
  }
  return true;
}

// The row label's place in MOPAC's order; every d spelling maps to D, since
// the row's position within its atom tells which d function it is (one build
// prints "xz" for the last).
enum class LabelClass { None, S, Px, Py, Pz, D };

// Lower-cases the word and drops parentheses, carets and underscores. "P(z)" becomes "pz", and
// "D(x2-y2)" becomes "dx2-y2", which then loses its d and matches the table.
LabelClass Classify(const std::string& word) {
  std::string label;
  for (char c : Lower(word)) {
    if (c != '(' && c != ')' && c != '^' && c != '_') label += c;
  }
  if (label == "s") return LabelClass::S;
  if (label == "px") return LabelClass::Px;
  if (label == "py") return LabelClass::Py;
  if (label == "pz") return LabelClass::Pz;
  // Only one leading d goes, and only when more follows. A lone "d" stays "d" and classes as None.
  if (label.size() > 1 && label[0] == 'd') label.erase(0, 1);
  static const char* const DLabels[] = {"x2-y2", "x2y2", "x2", "xz", "z2", "3z2-r2", "z2-r2", "yz", "xy"};
  for (const char* d : DLabels) {
    if (label == d) return LabelClass::D;
  }
  return LabelClass::None;
}

// Indexed by the enum's value, so the names must stay in the enum's order: None, S, Px, Py, Pz, D.
const char* ClassName(LabelClass label) {
  static const char* const Names[] = {"?", "S", "Px", "Py", "Pz", "a d function"};
  return Names[static_cast<int>(label)];
}

// One atomic-orbital line. First is 3 when symbol and atom number are separate words, and 2 when
// they are joined.
struct Row {
  LabelClass Label = LabelClass::None;
  std::string Symbol;
  long Atom = 0;
  std::size_t First = 0;  // index of the first coefficient word
};

// Label, element symbol and atom number: from atom 100 on, some versions print
// symbol and number as one word ("C100").
bool ParseRow(const std::vector<std::string>& words, Row& row) {
  // Fewer than three words cannot hold a label, a symbol with its number and at least one
  // coefficient.
  if (words.size() < 3) return false;
  row.Label = Classify(words[0]);
  if (row.Label == LabelClass::None) return false;
  const std::string& symbol = words[1];
  // Counts leading letters. "C100" gives 1, and its remaining "100" is the atom number. "Cl" gives
  // 2 with nothing left, so the number is the next word. Zero letters or more than two is no
  // element symbol.
  std::size_t letters = 0;
  while (letters < symbol.size() && std::isalpha(static_cast<unsigned char>(symbol[letters]))) ++letters;
  if (letters == 0 || letters > 2) return false;
  row.Symbol = symbol.substr(0, letters);
  if (letters < symbol.size()) {
    row.First = 2;
    return ReadCount(symbol.substr(letters), row.Atom);
  }
  row.First = 3;
  // With separate words a fourth word is required. Every accepted row therefore carries at least
  // one coefficient, and words.size() is never below First.
  return words.size() > 3 && ReadCount(words[2], row.Atom);
}

// "1 b2 2 a1", "25 A 26 A", "10A 11A", "9 ???? 10 ????", or bare numbers
// where MOPAC found no label. One entry per column written as the AUX file
// writes it ("1b2", "8????"), empty where no label stands; nothing when the
// line cannot be matched to the columns.
std::vector<std::string> ParseSymmetry(const std::vector<std::string>& words, std::size_t columns) {
  // Each entry pairs leading digits with the rest of the word. A word without leading digits
  // completes the previous entry only if that entry has no letters yet. "25 A 26 A" gives
  // (25,A),(26,A), and "1 2 3" gives three entries with empty labels. A letter word first, or two
  // in a row, cannot be matched.
  std::vector<std::pair<std::string, std::string>> entries;
  for (const std::string& word : words) {
    std::size_t digits = 0;
    while (digits < word.size() && std::isdigit(static_cast<unsigned char>(word[digits]))) ++digits;
    if (digits > 0) {
      entries.emplace_back(word.substr(0, digits), word.substr(digits));
    } else if (!entries.empty() && entries.back().second.empty()) {
      entries.back().second = word;
    } else {
      return {};
    }
  }
  // The entries must equal the heading's column count. Otherwise every label is dropped rather
  // than placed on the wrong orbital.
  if (entries.size() != columns) return {};
  std::vector<std::string> labels;
  // A bare number yields an empty label, not the number itself. "1 b2 2" gives "1b2" and "".
  for (const auto& entry : entries) labels.push_back(entry.second.empty() ? std::string() : entry.first + entry.second);
  return labels;
}

// One ROOT NO. block. Numbers and Energies hold one entry per column, and Rows and RowLines one
// per atomic-orbital row. Values holds Rows.size() times columns coefficients, with row r, column
// j at r*columns+j.
struct Block {
  std::vector<int> Numbers;
  std::vector<double> Energies;
  std::vector<std::string> Symmetry;
  std::vector<Row> Rows;
  std::vector<std::size_t> RowLines;
  std::vector<double> Values;  // row by row
  std::size_t HeadingLine = 0;
};

// Stores the message and returns false, so callers can fail in one statement.
bool Fail(std::string& why, const std::string& reason) {
  why = reason;
  return false;
}

// Reads the block whose heading is the current line. notOrbitals is set, and
// nothing else, when no atomic-orbital row follows the heading.
bool ReadBlock(TextLines& lines, Block& block, bool& notOrbitals, std::string& why) {
  notOrbitals = false;
  block.HeadingLine = lines.Number();
  const std::vector<std::string> heading = lines.Words();
  // Words 0 and 1 are "ROOT NO.", and each word from index 2 on must be a positive count no larger
  // than 10000000.
  for (std::size_t k = 2; k < heading.size(); ++k) {
    long number = 0;
    if (!ReadCount(heading[k], number) || number > 10000000) {
      return Fail(why, AtLine(lines.Number()) + "unreadable orbital number \"" + heading[k] + "\"");
    }
    block.Numbers.push_back(static_cast<int>(number));
  }
  if (block.Numbers.empty()) return Fail(why, AtLine(lines.Number()) + "a heading without orbital numbers");
  const std::size_t columns = block.Numbers.size();

  // Up to two lines before the rows: the symmetry labels, then the energies.
  std::vector<std::vector<std::string>> before;
  // Collects non-filler lines that are not rows. The loop stops at the first row, at another
  // heading, or once two lines are held. ended stays true only when Next runs out before any of
  // these.
  std::vector<std::size_t> beforeLines;
  Row row;
  bool haveRow = false, ended = true;
  while (lines.Next()) {
    const std::vector<std::string>& words = lines.Words();
    if (IsFiller(words)) continue;
    if (ParseRow(words, row)) {
      haveRow = true;
      ended = false;
      break;
    }
    if (IsRootHeading(words) || before.size() == 2) {
      ended = false;
      break;
    }
    before.push_back(words);
    beforeLines.push_back(lines.Number());
  }
  // Next also returns false on a read error or an overlong line. The recorded failure is reported
  // before "ended" so that cause is not hidden.
  if (!lines.Failure().empty()) return Fail(why, lines.Failure());
  if (ended) {
    return Fail(why, "the file ends inside the eigenvectors, under the heading of line " +
                         std::to_string(block.HeadingLine));
  }
  // The loop stopped at a heading or at a third non-row line. That line is pushed back for the
  // caller, and notOrbitals is set without touching why.
  if (!haveRow) {
    lines.Unread();
    notOrbitals = true;
    return false;
  }
  // Energies are the last collected line, and a first line before it is taken as symmetry. "ROOT
  // NO. 1 2" with "1 A 2 A" and "-40.1 -35.2" gives energies -40.1, -35.2 and labels "1A", "2A".
  if (before.empty()) return Fail(why, AtLine(block.HeadingLine) + "no orbital energies under the heading");
  bool readable = true;
  // Counts values, not words, since run-together fields hold several. Once one word fails, the &&
  // skips reading the rest.
  for (const std::string& word : before.back()) readable = readable && ReadNumbers(word, block.Energies);
  if (!readable || block.Energies.size() != columns) {
    return Fail(why, AtLine(beforeLines.back()) + "not a line of " + std::to_string(columns) + " orbital energies");
  }
  // A symmetry line that does not fit leaves Symmetry empty. AddBlock then records empty labels
  // instead of failing.
  if (before.size() == 2) block.Symmetry = ParseSymmetry(before.front(), columns);

  // Entered with row and the current line already holding a parsed row. Each pass stores that
  // row's coefficients, then looks ahead for another row.
  for (;;) {
    const std::vector<std::string>& words = lines.Words();
    if (words.size() - row.First != columns) {
      return Fail(why, AtLine(lines.Number()) + std::to_string(words.size() - row.First) +
                           " coefficients in a block of " + std::to_string(columns) + " orbitals");
    }
    for (std::size_t k = row.First; k < words.size(); ++k) {
      double value = 0;
      // Coefficients must be whole words. Run-together values would already have failed the count
      // check above.
      if (!ReadNumber(words[k], value)) {
        return Fail(why, AtLine(lines.Number()) + "unreadable coefficient \"" + words[k] + "\"");
      }
      block.Values.push_back(value);
    }
    block.Rows.push_back(row);
    block.RowLines.push_back(lines.Number());
    bool next = false;
    ended = true;
    // Filler lines such as page breaks are skipped, so a block continues across pages. A line that
    // is no row is pushed back, since it may be the next heading.
    while (lines.Next()) {
      if (IsFiller(lines.Words())) continue;
      ended = false;
      next = ParseRow(lines.Words(), row);
      if (!next) lines.Unread();
      break;
    }
    if (next) continue;
    if (!lines.Failure().empty()) return Fail(why, lines.Failure());
    // A listing always goes on after its vectors.
    if (ended) {
      return Fail(why, "the file ends inside the eigenvectors, after line " + std::to_string(block.RowLines.back()));
    }
    return true;
  }
}

// Row text for messages, e.g. "atom 3 (C) Px".
std::string Describe(const Row& row) {
  return "atom " + std::to_string(row.Atom) + " (" + row.Symbol + ") " + ClassName(row.Label);
}

// The first block fixes the atomic orbitals: each atom's rows are S, then Px
// Py Pz, then five d functions, atoms in rising order.
bool TakeLayout(const Block& block, PrintedOrbitals& printed, std::string& why) {
  // position counts the current atom's rows, 0 to 9. An atom must end with 1, 4 or 9 rows: S only,
  // S and P, or S, P and D.
  std::size_t position = 0;
  for (std::size_t r = 0; r < block.Rows.size(); ++r) {
    const Row& row = block.Rows[r];
    // For example, S Px Py Pz for atom 1, then S for atom 2. At r = 4 the check sees position 4,
    // accepts it and resets to 0.
    const bool newAtom = r == 0 || row.Atom != block.Rows[r - 1].Atom;
    if (newAtom) {
      if (r > 0 && position != 1 && position != 4 && position != 9) {
        return Fail(why, AtLine(block.RowLines[r - 1]) + "atom " + std::to_string(block.Rows[r - 1].Atom) + " has " +
                             std::to_string(position) + " atomic-orbital rows; MOPAC prints 1, 4 or 9");
      }
      // Atom numbers must rise from one atom to the next. An atom that reappears after a higher
      // one fails here.
      if (r > 0 && row.Atom < block.Rows[r - 1].Atom) {
        return Fail(why, AtLine(block.RowLines[r]) + "atom " + std::to_string(row.Atom) + " after atom " +
                             std::to_string(block.Rows[r - 1].Atom));
      }
      position = 0;
    } else if (row.Symbol != block.Rows[r - 1].Symbol) {
      return Fail(why, AtLine(block.RowLines[r]) + "atom " + std::to_string(row.Atom) + " is printed as " +
                           block.Rows[r - 1].Symbol + " and as " + row.Symbol);
    }
    static const LabelClass Order[] = {LabelClass::S,  LabelClass::Px, LabelClass::Py,
                                       LabelClass::Pz, LabelClass::D,  LabelClass::D,
                                       LabelClass::D,  LabelClass::D,  LabelClass::D};
    // A tenth row for one atom fails before Order would be read past its end.
    if (position >= 9 || row.Label != Order[position]) {
      return Fail(why, AtLine(block.RowLines[r]) + "atom " + std::to_string(row.Atom) + " (" + row.Symbol +
                           "): " + ClassName(row.Label) + " where MOPAC prints " +
                           (position >= 9 ? "no further row" : ClassName(Order[position])));
    }
    AtomicOrbital orbital;
    // Atom is stored zero-based, while AtomNumbers keeps the printed number. Kind is the row's
    // position cast: 0 for S, 1 to 3 for P and 4 to 8 for the five D rows.
    orbital.Atom = static_cast<std::size_t>(row.Atom - 1);
    orbital.Kind = static_cast<OrbitalKind>(position);
    printed.Orbitals.push_back(orbital);
    printed.Symbols.push_back(row.Symbol);
    printed.AtomNumbers.push_back(row.Atom);
    ++position;
  }
  // The last atom has no following row to trigger the check inside the loop. Rows is never empty
  // here, since ReadBlock only succeeds after a row.
  if (position != 1 && position != 4 && position != 9) {
    return Fail(why, AtLine(block.RowLines.back()) + "atom " + std::to_string(block.Rows.back().Atom) + " has " +
                         std::to_string(position) + " atomic-orbital rows; MOPAC prints 1, 4 or 9");
  }
  return true;
}

bool AddBlock(const Block& block, PrintedOrbitals& printed, std::string& why) {
  // Every later block must list the first block's rows. The expected row is rebuilt from the
  // layout: Kind 0 to 3 plus one gives S to Pz, relying on LabelClass placing them right after
  // None, and Kinds 4 to 8 all compare as D.
  const std::size_t orbitals = printed.Orbitals.size();
  if (block.Rows.size() != orbitals) {
    return Fail(why, AtLine(block.HeadingLine) + "the block lists " + std::to_string(block.Rows.size()) +
                         " atomic orbitals, the first block " + std::to_string(orbitals) +
                         (block.Rows.size() < orbitals ? " (is the file cut short?)" : ""));
  }
  for (std::size_t r = 0; r < orbitals; ++r) {
    const Row& row = block.Rows[r];
    Row first;
    const int kind = static_cast<int>(printed.Orbitals[r].Kind);
    first.Label = kind <= 3 ? static_cast<LabelClass>(kind + 1) : LabelClass::D;
    first.Symbol = printed.Symbols[r];
    first.Atom = printed.AtomNumbers[r];
    if (row.Atom != first.Atom || row.Symbol != first.Symbol || row.Label != first.Label) {
      return Fail(why, AtLine(block.RowLines[r]) + Describe(row) + " where the first block has " + Describe(first));
    }
  }
  OrbitalSet& set = printed.Set;
  const std::size_t columns = block.Numbers.size();
  // Orbital numbers must rise across columns and blocks, so 5 after 8 or a repeat fails.
  // Coefficients are stored orbital by orbital, each gathering its column from the row-major
  // Values.
  for (std::size_t j = 0; j < columns; ++j) {
    const int number = block.Numbers[j];
    if (!set.Numbers.empty() && number <= set.Numbers.back()) {
      return Fail(why, AtLine(block.HeadingLine) + "orbital " + std::to_string(number) + " after orbital " +
                           std::to_string(set.Numbers.back()));
    }
    set.Numbers.push_back(number);
    set.Energies.push_back(block.Energies[j]);
    // A block without labels adds empty ones, so Symmetry stays parallel to Numbers.
    set.Symmetry.push_back(block.Symmetry.empty() ? std::string() : block.Symmetry[j]);
    for (std::size_t r = 0; r < orbitals; ++r) set.Coefficients.push_back(block.Values[r * columns + j]);
  }
  return true;
}

}  // namespace

// A pending Unread replays the line with its words and number unchanged. Once Problem is set,
// every further call returns false.
bool TextLines::Next() {
  if (Again) {
    Again = false;
    return true;
  }
  Current.clear();
  Valid = false;
  std::streambuf* const buffer = In.rdbuf();
  if (!buffer || !Problem.empty()) return false;
  // A file stream's buffer throws on a read error (a folder opened as a
  // file); the reader reports through its result, never by exception.
  try {
    // ReadLine consumes the stream buffer directly.
    return ReadLine(*buffer);
  } catch (const std::ios_base::failure&) {
    Current.clear();
    Problem = "the file cannot be read";
    if (LineNumber > 0) Problem += " after line " + std::to_string(LineNumber);
    return false;
  }
}

// Reads characters up to '\n' or the end, so a last line without a newline still counts. It
// returns false only when no character is left, and CR from CRLF ends a word as a blank.
bool TextLines::ReadLine(std::streambuf& buffer) {
  using Traits = std::char_traits<char>;
  int c = buffer.sbumpc();
  if (c == Traits::eof()) return false;
  ++LineNumber;
  std::string word;
  std::size_t length = 0;
  for (; c != Traits::eof() && c != '\n'; c = buffer.sbumpc()) {
    // On overflow Valid stays false, so Unread cannot replay the cut line.
    if (++length > MaxLineLength) {
      Problem = AtLine(LineNumber) + "longer than " + std::to_string(MaxLineLength) +
                " characters, which no MOPAC output has";
      Current.clear();
      return false;
    }
    if (IsBlank(c)) {
      if (!word.empty()) Current.push_back(std::move(word));
      word.clear();
    } else {
      word += static_cast<char>(c);
    }
  }
  if (!word.empty()) Current.push_back(std::move(word));
  Valid = true;
  return true;
}

std::string AtLine(std::size_t number) { return "line " + std::to_string(number) + ": "; }

// The whole word must be consumed, so "1.5x" fails. An empty word is refused before strtod, and
// value is untouched on failure.
bool ReadNumber(const std::string& word, double& value) {
  if (word.empty()) return false;
  char* end = nullptr;
  errno = 0;
  const double number = std::strtod(word.c_str(), &end);
  if (end != word.c_str() + word.size() || errno == ERANGE || !std::isfinite(number)) return false;
  value = number;
  return true;
}

bool ReadCount(const std::string& word, long& value) {
  // At most nine digits keeps the value under one billion. Zero, including "000", is refused,
  // while "007" gives 7.
  if (!AllDigits(word) || word.size() > 9) return false;
  value = std::strtol(word.c_str(), nullptr, 10);
  return value > 0;
}

bool IsFiller(const std::vector<std::string>& words) {
  // Only a one-word line of exactly "1" or "0" counts; "01" or "1 2" do not.
  return words.empty() || (words.size() == 1 && (words[0] == "1" || words[0] == "0"));
}

namespace {

// A count stated after a phrase may be zero: a hydrogen atom's UHF run has
// no beta electrons, a bare proton no filled level.
bool ReadStatedCount(const std::string& word, long& value) {
  // A word of zeros only, such as "0" or "00", reads as 0. Anything else must be a positive count,
  // and an empty word fails.
  if (!word.empty() && word.size() <= 9 && word.find_first_not_of('0') == std::string::npos) {
    value = 0;
    return true;
  }
  return ReadCount(word, value);
}

}  // namespace

// Looks for the phrase as consecutive whole words, case-sensitive. At the first full match the
// value must follow as "=" and a count, or as one word "=N". "NO. OF FILLED LEVELS = 10" gives 10.
// A match followed by anything else returns false without searching further.
bool ReadCountAfter(const std::vector<std::string>& words, const std::vector<std::string>& phrase, long& value) {
  if (words.size() < phrase.size()) return false;
  for (std::size_t start = 0; start + phrase.size() <= words.size(); ++start) {
    std::size_t k = 0;
    while (k < phrase.size() && words[start + k] == phrase[k]) ++k;
    if (k < phrase.size()) continue;
    const std::size_t at = start + k;
    if (at < words.size() && words[at] == "=") return at + 1 < words.size() && ReadStatedCount(words[at + 1], value);
    if (at < words.size() && words[at].size() > 1 && words[at][0] == '=') {
      return ReadStatedCount(words[at].substr(1), value);
    }
    return false;
  }
  return false;
}

SectionResult ReadEigenvectorSection(TextLines& lines, PrintedOrbitals& printed, std::string& why) {
  // Starts from an empty record, and FirstLine is the heading the caller just read. Blocks are
  // read until a line that is neither filler nor ROOT NO., which is pushed back for the caller.
  printed = PrintedOrbitals();
  printed.FirstLine = lines.Number();
  bool first = true;
  while (lines.Next()) {
    if (IsFiller(lines.Words())) continue;
    if (!IsRootHeading(lines.Words())) {
      lines.Unread();
      break;
    }
    Block block;
    bool notOrbitals = false;
    if (!ReadBlock(lines, block, notOrbitals, why)) {
      if (!notOrbitals) return SectionResult::Failed;
      // Only a first block may lack rows, because then the heading belongs to another table. A
      // later block without rows is an error.
      if (first) return SectionResult::NotOrbitals;
      why = AtLine(block.HeadingLine) + "no atomic-orbital rows under the heading";
      return SectionResult::Failed;
    }
    if (first && !TakeLayout(block, printed, why)) return SectionResult::Failed;
    if (!AddBlock(block, printed, why)) return SectionResult::Failed;
    first = false;
  }
  if (!lines.Failure().empty()) {
    why = lines.Failure();
    return SectionResult::Failed;
  }
  if (first) return SectionResult::NotOrbitals;
  // An empty Symmetry means no orbital had a label. Otherwise it holds one entry per orbital.
  printed.Set.AtomicOrbitals = printed.Orbitals.size();
  bool labelled = false;
  for (const std::string& label : printed.Set.Symmetry) labelled = labelled || !label.empty();
  if (!labelled) printed.Set.Symmetry.clear();
  return SectionResult::Read;
}

CoordinateBlock ReadCoordinates(TextLines& lines) {
  // Skips blank lines and a "NO." heading before the first atom. Rows must read "n Symbol x y z",
  // with n counting 1, 2, 3. A row breaking that pattern is pushed back and ends the block, as
  // does a blank line after atoms. "3 C ..." right after atom 1 ends it.
  CoordinateBlock block;
  block.HeadingLine = lines.Number();
  while (lines.Next()) {
    const std::vector<std::string>& words = lines.Words();
    if (words.empty()) {
      if (block.Atoms.empty()) continue;
      break;
    }
    if (block.Atoms.empty() && words[0] == "NO.") continue;
    long number = 0;
    if (words.size() != 5 || !ReadCount(words[0], number) || !AllLetters(words[1]) || words[1].size() > 2 ||
        number != static_cast<long>(block.Atoms.size()) + 1) {
      lines.Unread();
      break;
    }
    RunAtom atom;
    atom.Symbol = words[1];
    if (!ReadNumber(words[2], atom.X) || !ReadNumber(words[3], atom.Y) || !ReadNumber(words[4], atom.Z)) {
      // Atoms read so far are kept, and TakeGeometry reports Problem only for the block it uses.
      block.Problem = AtLine(lines.Number()) + "unreadable coordinates of atom " + std::to_string(number);
      break;
    }
    block.Atoms.push_back(atom);
  }
  return block;
}
