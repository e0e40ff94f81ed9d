// HOMO and LUMO from occupancies or electron counts, and the orbital lists.
#include "mopac/frontier.h"

#include <algorithm>
#include <vector>

namespace {

// Occupancies are printed with four decimals or more; anything below is empty.
constexpr double Occupied = 5e-5;

// Uses the set's own basis size when it is recorded, else the run's count of atomic orbitals.
int OrbitalCount(const MopacRun& run, const OrbitalSet& set) {
  return static_cast<int>(set.AtomicOrbitals ? set.AtomicOrbitals : run.Orbitals.size());
}

// The HOMO from the occupancies of the set's columns; -1 when they do not tell.
int HomoFromOccupancies(const MopacRun& run, const OrbitalSet& set) {
  if (set.Occupancies.empty() || set.Occupancies.size() != set.Numbers.size()) return -1;
  // 0 means "none seen yet" in all four trackers, which works because orbital numbers start at 1.
  int highestOccupied = 0, lowestEmpty = 0, lowest = 0, highest = 0;
  for (std::size_t j = 0; j < set.Numbers.size(); ++j) {
    const int number = set.Numbers[j];
    if (lowest == 0 || number < lowest) lowest = number;
    highest = std::max(highest, number);
    if (set.Occupancies[j] > Occupied) {
      highestOccupied = std::max(highestOccupied, number);
    } else if (lowestEmpty == 0 || number < lowestEmpty) {
      lowestEmpty = number;
    }
  }
  // For example, columns 1 to 10 with 1 to 5 occupied give highestOccupied 5 and lowestEmpty 6, so
  // the answer is 5.
  if (highestOccupied > 0 && lowestEmpty > 0) return highestOccupied;
  // Columns 1 to 10, all occupied, with 10 atomic orbitals give 10; if the columns stop at 5 of
  // 10, the occupancies do not tell.
  if (lowestEmpty == 0 && highest == OrbitalCount(run, set)) return highest;  // all occupied
  // Only empty columns, starting at orbital 1, mean the set holds no electrons.
  if (highestOccupied == 0 && lowest == 1) return 0;                          // no electrons
  return -1;
}

int HomoFromCounts(const MopacRun& run, const OrbitalSet& set) {
  switch (set.Spin) {
    case OrbitalSet::SpinKind::Alpha:
      return run.AlphaElectrons;
    case OrbitalSet::SpinKind::Beta:
      return run.BetaElectrons;
    case OrbitalSet::SpinKind::Closed:
      break;
  }
  if (run.FilledLevels >= 0) return run.FilledLevels;
  // For example, 9 electrons give (9 + 1) / 2 = 5.
  return run.Electrons >= 0 ? (run.Electrons + 1) / 2 : -1;
}

// The HOMO, -1 when unknown; a count above the orbitals is not believed.
int Homo(const MopacRun& run, const OrbitalSet& set) {
  int homo = HomoFromOccupancies(run, set);
  if (homo < 0) homo = HomoFromCounts(run, set);
  const int orbitals = OrbitalCount(run, set);
  // With 10 orbitals a count of 12 gives -1; when the orbital count is 0, any value passes.
  return homo > orbitals && orbitals > 0 ? -1 : homo;
}

const char* SpinWord(const OrbitalSet& set) {
  switch (set.Spin) {
    case OrbitalSet::SpinKind::Alpha:
      return "alpha ";
    case OrbitalSet::SpinKind::Beta:
      return "beta ";
    case OrbitalSet::SpinKind::Closed:
      break;
  }
  return "";
}

}  // namespace

int HomoNumber(const MopacRun& run, const OrbitalSet& set) { return std::max(Homo(run, set), 0); }

int LumoNumber(const MopacRun& run, const OrbitalSet& set) {
  const int homo = Homo(run, set);
  if (homo < 0) return 0;
  const int orbitals = OrbitalCount(run, set);
  // A HOMO of 0 gives LUMO 1; a HOMO equal to the orbital count gives no LUMO.
  return orbitals > 0 && homo >= orbitals ? 0 : homo + 1;
}

std::string HeldOrbitals(const OrbitalSet& set) {
  // Sorting and removing duplicates makes the column order irrelevant. A run of two prints as "3,
  // 4" and a longer run as "3 to 6".
  std::vector<int> numbers = set.Numbers;
  std::sort(numbers.begin(), numbers.end());
  numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
  if (numbers.empty()) return "no orbitals";
  if (numbers.size() == 1) return "orbital " + std::to_string(numbers[0]);
  std::string text = "orbitals ";
  for (std::size_t start = 0; start < numbers.size();) {
    std::size_t end = start;
    while (end + 1 < numbers.size() && numbers[end + 1] == numbers[end] + 1) ++end;
    if (start > 0) text += ", ";
    text += std::to_string(numbers[start]);
    if (end > start) text += (end == start + 1 ? ", " : " to ") + std::to_string(numbers[end]);
    start = end + 1;
  }
  return text;
}

std::string OrbitalNotHeldText(int number, const OrbitalSet& set) {
  // SpinWord carries its own trailing space, so a closed set reads "orbital 7" with no gap.
  return "The file does not hold " + std::string(SpinWord(set)) + "orbital " + std::to_string(number) + "; it holds " +
         SpinWord(set) + HeldOrbitals(set) +
         ". MOPAC writes every orbital to the AUX file with AUX(MOS=99999) or LARGE.";
}
