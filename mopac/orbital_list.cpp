// The orbital table: plain text with fixed columns, so it reads in any
// terminal and compares exactly in tests.
#include "mopac/orbital_list.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Formats into a 64-character buffer; snprintf cuts off anything longer.
std::string Format(const char* format, double value) {
  char text[64];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

// Pads on the left up to width; longer text is kept whole, which pushes the later columns of that
// line to the right.
std::string Right(const std::string& text, std::size_t width) {
  return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

std::string Left(const std::string& text, std::size_t width) {
  return text.size() >= width ? text : text + std::string(width - text.size(), ' ');
}

std::string TrimEnd(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

// Closed sets are labelled "both", since each of their orbitals holds both spins.
const char* SpinName(OrbitalSet::SpinKind spin) {
  switch (spin) {
    case OrbitalSet::SpinKind::Alpha:
      return "alpha";
    case OrbitalSet::SpinKind::Beta:
      return "beta";
    case OrbitalSet::SpinKind::Closed:
      break;
  }
  return "both";
}

// "19 to 34 of 40", "all 40", or a list of runs where orbitals are missing.
std::string Coverage(const OrbitalSet& set) {
  // Unlike HeldOrbitals, the numbers are not sorted, and a run of two prints as "3 to 4".
  const std::size_t total = set.AtomicOrbitals;
  const std::vector<int>& numbers = set.Numbers;
  // "all" needs the columns to be exactly 1 to total, in order.
  bool all = numbers.size() == total;
  for (std::size_t j = 0; all && j < numbers.size(); ++j) all = numbers[j] == static_cast<int>(j) + 1;
  if (all) return "all " + std::to_string(total) + " orbitals";
  std::string text = "orbitals ";
  for (std::size_t k = 0; k < numbers.size();) {
    std::size_t end = k;
    while (end + 1 < numbers.size() && numbers[end + 1] == numbers[end] + 1) ++end;
    if (k > 0) text += ", ";
    text += std::to_string(numbers[k]);
    if (end > k) text += " to " + std::to_string(numbers[end]);
    k = end + 1;
  }
  return text + " of " + std::to_string(total);
}

}  // namespace

std::string OrbitalRunSummary(const MopacRun& run) {
  std::string text = run.Method.empty() ? std::string("Method not named") : run.Method;
  text += ", " + std::to_string(run.Atoms.size()) + " atoms, " + std::to_string(run.Orbitals.size()) +
          " atomic orbitals";
  // Alpha and beta counts are shown only when both are known; otherwise the total, if it is known.
  if (run.AlphaElectrons >= 0 && run.BetaElectrons >= 0) {
    text += ", " + std::to_string(run.AlphaElectrons) + " alpha and " + std::to_string(run.BetaElectrons) +
            " beta electrons";
  } else if (run.Electrons >= 0) {
    text += ", " + std::to_string(run.Electrons) + " electrons";
  }
  return text + (run.Unrestricted() ? " (UHF)" : "");
}

// homoAlpha serves closed and alpha sets and homoBeta serves beta sets; a value of 0 or less marks
// no row and implies no occupancy.
std::vector<OrbitalRow> OrbitalRows(const MopacRun& run, int homoAlpha, int homoBeta) {
  std::vector<OrbitalRow> rows;
  for (const OrbitalSet& set : run.Sets) {
    const bool beta = set.Spin == OrbitalSet::SpinKind::Beta;
    const int homo = beta ? homoBeta : homoAlpha;
    // When the file gives no occupancies they follow from homo: in a closed set with HOMO 5,
    // orbital 5 shows "2" and orbital 6 shows "0"; in a UHF set the filled value is "1".
    const double filled = set.Spin == OrbitalSet::SpinKind::Closed ? 2 : 1;
    for (std::size_t j = 0; j < set.Columns(); ++j) {
      OrbitalRow row;
      row.Number = set.Numbers[j];
      row.Spin = set.Spin;
      row.SpinText = SpinName(set.Spin);
      if (!set.Energies.empty()) row.Energy = Format("%.3f", set.Energies[j]);
      if (!set.Occupancies.empty()) {
        row.Occupancy = Format("%.4g", set.Occupancies[j]);
      } else if (homo > 0) {
        row.Occupancy = Format("%g", row.Number <= homo ? filled : 0.0);
      }
      if (!set.Symmetry.empty()) row.Symmetry = set.Symmetry[j];
      if (homo > 0 && row.Number == homo) row.Frontier = "HOMO";
      // LUMO is marked only on a column that holds orbital homo+1.
      if (homo > 0 && row.Number == homo + 1) row.Frontier = "LUMO";
      rows.push_back(std::move(row));
    }
  }
  return rows;
}

std::string CoefficientsHeld(const MopacRun& run) {
  std::string text;
  for (const OrbitalSet& set : run.Sets) {
    std::string owner = "Coefficients";
    if (set.Spin == OrbitalSet::SpinKind::Alpha) owner = "Alpha coefficients";
    if (set.Spin == OrbitalSet::SpinKind::Beta) owner = "Beta coefficients";
    text += owner + " held for " + Coverage(set) + ".\n";
  }
  return text;
}

std::string OrbitalTable(const MopacRun& run, int homoAlpha, int homoBeta) {
  // Numbers are at least 3 characters wide, the width of "No."; the symmetry column appears only
  // when some set has labels, and is then at least 8 wide, the width of "Symmetry".
  std::size_t numberWidth = 3, symmetryWidth = 0;
  for (const OrbitalSet& set : run.Sets) {
    for (int number : set.Numbers) numberWidth = std::max(numberWidth, std::to_string(number).size());
    for (const std::string& label : set.Symmetry) symmetryWidth = std::max(symmetryWidth, label.size());
  }
  if (symmetryWidth > 0) symmetryWidth = std::max<std::size_t>(symmetryWidth, 8);

  std::string table = OrbitalRunSummary(run) + "\n";
  std::string heading = Right("No.", numberWidth) + "  " + Left("Spin", 5) + "  " + Right("Energy/eV", 10) + "  " +
                         Right("Occupancy", 9) + "  ";
  if (symmetryWidth > 0) heading += Left("Symmetry", symmetryWidth) + "  ";
  // TrimEnd drops the trailing padding, so a row with no frontier mark ends without spaces.
  table += TrimEnd(heading) + "\n";

  for (const OrbitalRow& row : OrbitalRows(run, homoAlpha, homoBeta)) {
    std::string line = Right(std::to_string(row.Number), numberWidth) + "  " + Left(row.SpinText, 5) + "  " +
                       Right(row.Energy, 10) + "  " + Right(row.Occupancy, 9) + "  ";
    if (symmetryWidth > 0) line += Left(row.Symmetry, symmetryWidth) + "  ";
    table += TrimEnd(line + row.Frontier) + "\n";
  }
  return table + CoefficientsHeld(run);
}
