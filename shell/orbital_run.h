// The run over any MOPAC file: which basis draws it (the classic parameter
// file or MOPAC's own Slater basis), which spin and which job.
// The classic path is RunCalculation itself, so what it writes today it
// writes unchanged.
#pragma once

#include <string>

#include "mopac/mopac_run.h"
#include "shell/calculation_run.h"

enum class BasisChoice { Classic, Exact, Auto };
enum class SpinChoice { Alpha, Beta };

struct OrbitalChoices {
  BasisChoice Basis = BasisChoice::Auto;
  SpinChoice Spin = SpinChoice::Alpha;
  std::string Method;    // overrides the method the output names
  int Job = 0;         // 0: the first job with eigenvectors
};

// An input read once, for the HOMO/LUMO search, the list and the runs.
struct InputRun {
  bool Read = false;  // false: Why says why the file could not be read
  bool Aux = false;   // an AUX file; otherwise a text output
  MopacRun Run;
  int Jobs = 0;
  std::string Why;
};

// Reads an AUX file or any text output. False only when the file cannot be
// opened (Why says so); a file that opens but cannot be read leaves Read false.
bool ReadInputRun(const std::string& path, const OrbitalChoices& choices, InputRun& input);

// The set of the chosen spin, or nullptr (a closed shell has no beta set).
const OrbitalSet* ChosenSet(const MopacRun& run, SpinChoice spin);

// One run. input may be nullptr (the file is then read here when the choice
// of basis needs it). A line on why the exact basis was chosen, or on a
// parameter file whose exponents are not the output's method's, goes to note.
// Throws ParameterFileError as RunCalculation does, only where the classic
// parameter file is used.
RunResult RunOrbital(CalculationWindow& window, const RunPaths& paths, const Settings& settings,
                     const RunExtras& extras, const OrbitalChoices& choices, const InputRun* input, std::string* note,
                     int threads = 0);

// Whether the run of these choices draws with MOPAC's basis rather than the
// parameter file's, and why (empty reason: the choice was asked for).
// Throws ParameterFileError where the parameter file must be read to tell.
bool DrawsExact(const InputRun& input, const OrbitalChoices& choices, const std::string& parameterPath,
                std::string& reason);

// The warning when the parameter file's exponents differ from those of the
// output's method for an element of the molecule; empty when they agree or
// the method is unknown.
std::string MethodCheck(const MopacRun& run, const std::string& parameterPath);

// What the file tells of one orbital, for its caption and the cube file.
struct OrbitalFacts {
  std::string Name;  // HOMO, LUMO+1 ...; empty when the HOMO is unknown
  bool HasEnergy = false;
  double EnergyEv = 0;
  std::string Method;
  std::string Spin;  // alpha, beta; empty for a closed shell
};
OrbitalFacts FactsOf(const MopacRun& run, const OrbitalSet& set, int number);
