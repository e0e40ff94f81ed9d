// The text-output reader: walks the listing once, job by job (each job opens
// with "<method> CALCULATION RESULTS"), keeps what one job says about its
// orbitals and assembles the run record from it.
#include "mopac/text_reader.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <utility>

#include "mopac/text_blocks.h"

namespace {

// Element symbols by atomic number (index 0 unused).
constexpr const char* ElementSymbols[] = {
    "",   "H",  "He", "Li", "Be", "B",  "C",  "N",  "O",  "F",  "Ne", "Na", "Mg", "Al", "Si", "P",  "S",
    "Cl", "Ar", "K",  "Ca", "Sc", "Ti", "V",  "Cr", "Mn", "Fe", "Co", "Ni", "Cu", "Zn", "Ga", "Ge", "As",
    "Se", "Br", "Kr", "Rb", "Sr", "Y",  "Zr", "Nb", "Mo", "Tc", "Ru", "Rh", "Pd", "Ag", "Cd", "In", "Sn",
    "Sb", "Te", "I",  "Xe", "Cs", "Ba", "La", "Ce", "Pr", "Nd", "Pm", "Sm", "Eu", "Gd", "Tb", "Dy", "Ho",
    "Er", "Tm", "Yb", "Lu", "Hf", "Ta", "W",  "Re", "Os", "Ir", "Pt", "Au", "Hg", "Tl", "Pb", "Bi", "Po",
    "At", "Rn", "Fr", "Ra", "Ac", "Th", "Pa", "U",  "Np", "Pu", "Am", "Cm", "Bk", "Cf", "Es", "Fm", "Md",
    "No", "Lr"};

// Method keywords as the keyword line may give them, for listings without a
// "CALCULATION RESULTS" header.
constexpr const char* MethodKeywords[] = {"MNDO",     "MNDOD",     "MNDO/D",  "AM1",    "PM3",     "PM5",
                                          "PM6",      "PM6-D3",    "PM6-DH+", "PM6-DH2", "PM6-DH2X", "PM6-D3H4",
                                          "PM6-D3H4X", "PM6-ORG",  "PM7",     "PM7-TS", "RM1",     "MINDO/3"};

std::string Upper(const std::string& word) {
  std::string upper = word;
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return upper;
}

// Compares in upper case, so "CL" and "Cl" match.
bool SameSymbol(const std::string& a, const std::string& b) { return Upper(a) == Upper(b); }

// Linear search from z = 1, skipping the unused index 0. A symbol with no element gives 0.
int AtomicNumber(const std::string& symbol) {
  for (int z = 1; z < static_cast<int>(sizeof ElementSymbols / sizeof *ElementSymbols); ++z) {
    if (SameSymbol(symbol, ElementSymbols[z])) return z;
  }
  return 0;
}

bool StartsWith(const std::vector<std::string>& words, std::initializer_list<const char*> phrase) {
  if (words.size() < phrase.size()) return false;
  std::size_t k = 0;
  for (const char* word : phrase) {
    if (words[k++] != word) return false;
  }
  return true;
}

// The last two words must be CALCULATION RESULTS, with at least one word before them for the
// method.
bool IsJobHeader(const std::vector<std::string>& words) {
  const std::size_t n = words.size();
  return n >= 3 && words[n - 2] == "CALCULATION" && words[n - 1] == "RESULTS";
}

// What one job prints about its orbitals.
struct JobText {
  std::string HeaderMethod, KeywordMethod;
  // Counts stay -1 until a line states them. Zero is a real value, such as a hydrogen atom's beta
  // electrons.
  long Filled = -1, Doubly = -1, Alpha = -1, Beta = -1, Open = -1;
  double OpenOccupancy = -1;  // electrons in each open level
  bool FinalHeat = false;     // FINAL HEAT OF FORMATION seen before the vectors
  bool HaveAfterHeat = false, HaveLast = false;
  // AfterHeat is the first coordinate block after the latest FINAL HEAT OF FORMATION, and Last is
  // the job's most recent block.
  CoordinateBlock AfterHeat, Last;
  bool HaveClosed = false, HaveAlpha = false, HaveBeta = false;
  PrintedOrbitals Closed, AlphaSet, BetaSet;

  bool HasVectors() const { return HaveClosed || HaveAlpha || HaveBeta; }
};

// why may be null; the message is then dropped.
bool Fail(std::string* why, const std::string& reason) {
  if (why) *why = reason;
  return false;
}

// Counts and occupancies from the lines that state them; keyword descriptions
// (lines opening with "*") also speak of LEVELS and are passed over.
void ReadCounts(const std::vector<std::string>& words, JobText& job) {
  // Words are never empty, so words[0][0] exists. Each phrase is tried on its own, one line may
  // set several counts, and later lines overwrite earlier ones.
  if (words.empty() || words[0][0] == '*') return;
  long value = 0;
  if (ReadCountAfter(words, {"NO.", "OF", "FILLED", "LEVELS"}, value)) job.Filled = value;
  if (ReadCountAfter(words, {"NO.", "OF", "DOUBLY", "OCCUPIED", "LEVELS"}, value)) job.Doubly = value;
  if (ReadCountAfter(words, {"NO.", "OF", "ALPHA", "ELECTRONS"}, value)) job.Alpha = value;
  if (ReadCountAfter(words, {"NO.", "OF", "BETA", "ELECTRONS"}, value)) job.Beta = value;
  if (ReadCountAfter(words, {"NO.", "OF", "OPEN", "LEVELS"}, value)) job.Open = value;
  // SINGLY OCCUPIED implies one electron per open level. A later LEVELS WITH OCCUPANCY line
  // overrides both values.
  if (ReadCountAfter(words, {"NO.", "OF", "SINGLY", "OCCUPIED", "LEVELS"}, value)) {
    job.Open = value;
    job.OpenOccupancy = 1;
  }
  // NO. OF LEVELS WITH OCCUPANCY 0.833  =  6
  for (std::size_t k = 0; k + 7 < words.size(); ++k) {
    if (words[k] != "NO." || words[k + 1] != "OF" || words[k + 2] != "LEVELS" || words[k + 3] != "WITH" ||
        words[k + 4] != "OCCUPANCY" || words[k + 6] != "=") {
      continue;
    }
    double occupancy = 0;
    if (ReadNumber(words[k + 5], occupancy) && occupancy > 0 && occupancy <= 2 && ReadCount(words[k + 7], value)) {
      job.OpenOccupancy = occupancy;
      job.Open = value;
    }
  }
}

bool TakeGeometry(const JobText& job, MopacRun& run, std::string* why) {
  // The orbitals belong to the geometry of the final results: MOPAC 22 prints
  // it between FINAL HEAT OF FORMATION and the vectors, older versions after
  // the vectors. A listing without that summary has only one geometry to give.
  const CoordinateBlock* geometry = nullptr;
  // Picks the geometry, copies its atoms with atomic numbers (0 for an unknown symbol), then
  // checks every atom the vectors name.
  if (job.FinalHeat) {
    if (!job.HaveAfterHeat) {
      return Fail(why, "no CARTESIAN COORDINATES after FINAL HEAT OF FORMATION: the file may be cut short");
    }
    geometry = &job.AfterHeat;
  } else {
    if (!job.HaveLast) return Fail(why, "no CARTESIAN COORDINATES");
    geometry = &job.Last;
  }
  if (!geometry->Problem.empty()) return Fail(why, geometry->Problem);
  run.Atoms = geometry->Atoms;
  for (RunAtom& atom : run.Atoms) atom.Number = AtomicNumber(atom.Symbol);
  // Assemble calls this only with closed vectors or with both spins, and alpha and beta have been
  // found to list the same atoms.
  const PrintedOrbitals& printed = job.HaveClosed ? job.Closed : job.AlphaSet;
  const std::string where = "the CARTESIAN COORDINATES of line " + std::to_string(geometry->HeadingLine);
  for (std::size_t i = 0; i < printed.Orbitals.size(); ++i) {
    const long number = printed.AtomNumbers[i];
    if (number > static_cast<long>(run.Atoms.size())) {
      return Fail(why, "the eigenvectors name atom " + std::to_string(number) + ", " + where + " list " +
                           std::to_string(run.Atoms.size()) + " atoms");
    }
    // AtomNumbers come from ReadCount and are at least 1, so number - 1 is a valid index once the
    // bound above holds.
    const std::string& symbol = run.Atoms[static_cast<std::size_t>(number - 1)].Symbol;
    if (!SameSymbol(symbol, printed.Symbols[i])) {
      return Fail(why, "the eigenvectors give atom " + std::to_string(number) + " as " + printed.Symbols[i] + ", " +
                           where + " as " + symbol);
    }
  }
  return true;
}

// Occupancy follows each orbital's number, not its position. With full 5, open 2, openOccupancy 1
// and each 2, orbitals 1 to 5 get 2, 6 and 7 get 1, and the rest get 0.
void SetOccupancies(OrbitalSet& set, long full, long open, double openOccupancy, double each) {
  set.Occupancies.clear();
  for (int number : set.Numbers) {
    double occupancy = 0;
    if (number <= full) {
      occupancy = each;
    } else if (number <= full + open) {
      occupancy = openOccupancy;
    }
    set.Occupancies.push_back(occupancy);
  }
}

bool Assemble(const JobText& job, int jobNumber, MopacRun& out, std::string* why) {
  // Builds a local record, so out is left unchanged on every failure.
  MopacRun run;
  if (job.HaveClosed) {
    run.Sets.push_back(job.Closed.Set);
    run.Orbitals = job.Closed.Orbitals;
  } else if (job.HaveAlpha && job.HaveBeta) {
    const PrintedOrbitals &alpha = job.AlphaSet, &beta = job.BetaSet;
    // Both spins share run.Orbitals, so they must list the same atoms and function kinds in the
    // same order.
    bool same = alpha.Orbitals.size() == beta.Orbitals.size() && alpha.AtomNumbers == beta.AtomNumbers;
    for (std::size_t i = 0; same && i < alpha.Orbitals.size(); ++i) {
      same = alpha.Orbitals[i].Kind == beta.Orbitals[i].Kind;
    }
    if (!same) {
      return Fail(why, AtLine(beta.FirstLine) + "the BETA EIGENVECTORS list other atomic orbitals than the ALPHA ones");
    }
    run.Sets = {alpha.Set, beta.Set};
    run.Sets[0].Spin = OrbitalSet::SpinKind::Alpha;
    run.Sets[1].Spin = OrbitalSet::SpinKind::Beta;
    run.Orbitals = alpha.Orbitals;
  } else if (job.HasVectors()) {
    const bool alpha = job.HaveAlpha;
    return Fail(why, AtLine((alpha ? job.AlphaSet : job.BetaSet).FirstLine) + (alpha ? "ALPHA" : "BETA") +
                         " EIGENVECTORS without " + (alpha ? "BETA" : "ALPHA") + " ones: the file may be cut short");
  } else {
    return Fail(why, "job " + std::to_string(jobNumber) + " has no eigenvectors (the keyword VECTORS prints them)");
  }
  if (!TakeGeometry(job, run, why)) return false;

  run.Method = job.HeaderMethod.empty() ? job.KeywordMethod : job.HeaderMethod;
  // Takes FILLED LEVELS, else DOUBLY OCCUPIED LEVELS, else -1.
  run.FilledLevels = static_cast<int>(job.Filled >= 0 ? job.Filled : job.Doubly);
  if (job.Alpha >= 0 && job.Beta >= 0) {
    run.AlphaElectrons = static_cast<int>(job.Alpha);
    run.BetaElectrons = static_cast<int>(job.Beta);
    run.Electrons = run.AlphaElectrons + run.BetaElectrons;
  }
  if (run.Unrestricted()) {
    // Each spin's orbitals up to its electron count hold one electron.
    if (job.Alpha >= 0 && job.Beta >= 0) {
      SetOccupancies(run.Sets[0], job.Alpha, 0, 0, 1);
      SetOccupancies(run.Sets[1], job.Beta, 0, 0, 1);
    }
  } else if (run.FilledLevels >= 0) {
    const bool open = job.Open > 0;
    // Open levels count only with a known occupancy per level. Otherwise neither electrons nor
    // occupancies are set. For 10 filled and 6 open at 0.833: 20 + llround(4.998) gives 25
    // electrons, orbitals 1 to 10 get 2 and 11 to 16 get 0.833.
    if (!open || job.OpenOccupancy > 0) {
      // Electrons are whole; the printed share per open level is rounded (0.833).
      const long long electrons = 2LL * run.FilledLevels +
                                  (open ? std::llround(static_cast<double>(job.Open) * job.OpenOccupancy) : 0);
      if (electrons <= std::numeric_limits<int>::max()) run.Electrons = static_cast<int>(electrons);
      SetOccupancies(run.Sets[0], run.FilledLevels, open ? job.Open : 0, job.OpenOccupancy, 2);
    }
  }
  out = std::move(run);
  return true;
}

// Feeds one line of a job that is being read.
bool TakeLine(TextLines& lines, JobText& job, bool& afterStars, std::string& why) {
  const std::vector<std::string>& words = lines.Words();
  const bool stars = !words.empty() && words[0].compare(0, 3, "***") == 0;
  // The method keyword is sought on the first non-star line after a "***" line. The first listed
  // method found there wins, once per job.
  if (afterStars && !words.empty() && words[0][0] != '*' && job.KeywordMethod.empty()) {
    for (const std::string& word : words) {
      for (const char* method : MethodKeywords) {
        if (job.KeywordMethod.empty() && Upper(word) == method) job.KeywordMethod = method;
      }
    }
  }
  afterStars = stars;
  if (words.empty()) return true;
  ReadCounts(words, job);
  // Counts only before any vectors. A repeat clears HaveAfterHeat, so the block after the latest
  // one is used.
  if (!job.HasVectors() && StartsWith(words, {"FINAL", "HEAT", "OF", "FORMATION"})) {
    job.FinalHeat = true;
    job.HaveAfterHeat = false;
    return true;
  }
  if (words.size() == 2 && words[0] == "CARTESIAN" && words[1] == "COORDINATES") {
    // ReadCoordinates consumes the block's lines. The main loop goes on from the line after it or
    // from the line it pushed back.
    CoordinateBlock block = ReadCoordinates(lines);
    if (job.FinalHeat && !job.HaveAfterHeat) {
      job.AfterHeat = block;
      job.HaveAfterHeat = true;
    }
    job.Last = std::move(block);
    job.HaveLast = true;
    return true;
  }
  // Only "EIGENVECTORS", "ALPHA EIGENVECTORS" and "BETA EIGENVECTORS" lead on. Another two-word
  // heading leaves target null and is ignored.
  if (words.back() != "EIGENVECTORS" || words.size() > 2 || words[0][0] == '*') return true;
  PrintedOrbitals* target = nullptr;
  bool* have = nullptr;
  if (words.size() == 1) {
    target = &job.Closed, have = &job.HaveClosed;
  } else if (words[0] == "ALPHA") {
    target = &job.AlphaSet, have = &job.HaveAlpha;
  } else if (words[0] == "BETA") {
    target = &job.BetaSet, have = &job.HaveBeta;
  }
  // A second printing of the same vectors adds nothing.
  if (!target || *have || job.HaveClosed) return true;
  // On NotOrbitals the partial record is cleared so a later heading can still fill it. The line
  // that ended the section was pushed back and is read next.
  switch (ReadEigenvectorSection(lines, *target, why)) {
    case SectionResult::Read:
      *have = true;
      return true;
    case SectionResult::NotOrbitals:
      *target = PrintedOrbitals();
      return true;
    case SectionResult::Failed:
      // why already holds the reason.
      return false;
  }
  return true;
}

}  // namespace

bool ReadMopacText(std::istream& in, MopacRun& run, const TextReadOptions& options, std::string* why, int* jobs) {
  // Job 0 takes the first job with eigenvectors, and job n the n-th by CALCULATION RESULTS
  // headers. Lines before the first header belong to job 1.
  if (jobs) *jobs = 0;
  if (options.Job < 0) return Fail(why, "job numbers start at 1");
  TextLines lines(in);
  int headers = 0, job = 1;
  bool anyLine = false, done = false, read = false, afterStars = false;
  std::string failure;
  JobText text;
  MopacRun result;
  // Settles the job that just ended: the wanted one is assembled, others dropped.
  auto finish = [&]() {
    if (done) return;
    if (options.Job == 0 && !text.HasVectors()) {
      text = JobText();
      return;
    }
    if (options.Job != 0 && options.Job != job) return;
    done = true;
    read = Assemble(text, job, result, &failure);
  };
  while (lines.Next()) {
    anyLine = true;
    if (IsJobHeader(lines.Words())) {
      // Each header after the first closes the job before it.
      if (headers > 0) {
        finish();
        ++job;
      }
      ++headers;
      if (!done) {
        const std::vector<std::string>& words = lines.Words();
        std::string method;
        // Joins every word before CALCULATION RESULTS with single spaces.
        for (std::size_t k = 0; k + 2 < words.size(); ++k) method += (k ? " " : "") + words[k];
        text.HeaderMethod = method;
      }
      continue;
    }
    // After done the loop still reads to the end, so the job count covers the whole file.
    if (done || (options.Job != 0 && options.Job != job)) continue;
    if (!TakeLine(lines, text, afterStars, failure)) done = true;
  }
  if (!done) finish();
  // A file with lines but no header counts as one job.
  const int count = anyLine ? std::max(headers, 1) : 0;
  if (jobs) *jobs = count;
  // A read error is reported before any result.
  if (!lines.Failure().empty()) return Fail(why, lines.Failure());
  if (read) {
    run = std::move(result);
    return true;
  }
  if (!failure.empty()) return Fail(why, failure);
  if (!anyLine) return Fail(why, "the file is empty");
  // A wanted job beyond the count is reported before the general messages.
  if (options.Job > count) {
    return Fail(why, "the file holds " + std::to_string(count) + (count == 1 ? " job" : " jobs") + "; there is no job " +
                         std::to_string(options.Job));
  }
  if (count > 1) {
    return Fail(why, "none of the file's " + std::to_string(count) +
                         " jobs has eigenvectors (the keyword VECTORS prints them)");
  }
  return Fail(why, "no eigenvectors in the file (the keyword VECTORS prints them)");
}

bool ReadMopacText(const std::string& path, MopacRun& run, const TextReadOptions& options, std::string* why, int* jobs) {
  if (jobs) *jobs = 0;
  std::error_code error;
  // The folder check comes before opening, since opening a folder can appear to succeed. Binary
  // mode keeps CR bytes, which TextLines treats as blanks.
  if (std::filesystem::is_directory(path, error)) return Fail(why, "cannot read " + path + ": it is a folder");
  std::ifstream in(path, std::ios::binary);
  if (!in) return Fail(why, "cannot open " + path);
  return ReadMopacText(in, run, options, why, jobs);
}
