// The choice between the two bases and the run over MOPAC's own basis.
#include "shell/orbital_run.h"

#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>

#include "basis/basis_tables.h"
#include "basis/exact_orbital.h"
#include "molecule/molecule.h"
#include "mopac/aux_reader.h"
#include "mopac/elements.h"
#include "mopac/frontier.h"
#include "mopac/text_reader.h"
#include "scene/orbital_caption.h"
#include "shell/messages.h"
#include "shell/run_steps.h"

namespace {

// Only the last path component is kept, so messages name the parameter file without its folder.
std::string FileName(const std::string& path) { return std::filesystem::path(path).filename().string(); }

// H, C, N and O keep the colour slots the classic parameter file gives them;
// every other element takes the next slot in order of appearance.
StructureView ViewOfRun(const MopacRun& run, int scale) {
  // Slots 0 to 3 stay reserved for H, C, N and O even when the molecule has none of them. For
  // example, atoms C, Cl, H give Symbols H, C, N, O, Cl, with Cl in slot 4.
  StructureView view;
  view.Symbols = {"H", "C", "N", "O"};
  std::map<std::string, int> slot = {{"H", 0}, {"C", 1}, {"N", 2}, {"O", 3}};
  for (const RunAtom& atom : run.Atoms) {
    auto found = slot.find(atom.Symbol);
    if (found == slot.end()) {
      found = slot.emplace(atom.Symbol, static_cast<int>(view.Symbols.size())).first;
      view.Symbols.push_back(atom.Symbol);
    }
    StructureView::Atom drawn;
    // Positions are multiplied by the same scale that RunExact passes to the field and the grid
    // box.
    drawn.Position[0] = static_cast<float>(atom.X * scale);
    drawn.Position[1] = static_cast<float>(atom.Y * scale);
    drawn.Position[2] = static_cast<float>(atom.Z * scale);
    drawn.Element = found->second;
    view.Atoms.push_back(drawn);
  }
  return view;
}

// Why the classic basis cannot draw this run, or empty when it can.
std::string ClassicCannotDraw(const MopacRun& run, const std::string& parameterPath) {
  // The first orbital with angular momentum 2 gives the reason. An orbital whose atom index is
  // past the end of Atoms is skipped rather than read.
  for (const AtomicOrbital& orbital : run.Orbitals) {
    if (AngularMomentum(orbital.Kind) == 2 && orbital.Atom < run.Atoms.size()) {
      return "it has d orbitals (on " + run.Atoms[orbital.Atom].Symbol + ")";
    }
  }
  // The atom count is checked before the parameter file is read, so a molecule that is too large
  // is reported without opening that file.
  if (run.Atoms.size() > static_cast<std::size_t>(MaxAtoms)) {
    return "it has " + std::to_string(run.Atoms.size()) + " atoms, more than the classic " +
           std::to_string(MaxAtoms);
  }
  ElementTable elements;
  // ReadParameters may throw ParameterFileError, which passes up through DrawsExact, as its
  // declaration states.
  ReadParameters(elements, parameterPath);
  for (const RunAtom& atom : run.Atoms) {
    bool known = false;
    for (std::int16_t e = 0; e < elements.Count && !known; ++e) known = atom.Symbol == elements.Symbol[e];
    if (!known) return atom.Symbol + " is not in " + FileName(parameterPath);
  }
  return std::string();
}

RunResult RunExact(CalculationWindow& window, const RunPaths& paths, const Settings& settings,
                   const RunExtras& extras, const OrbitalChoices& choices, MopacRun run, bool aux, int threads) {
  const std::string& input = paths.Input;
  std::string why;
  // A file with no sets and a beta request on a closed shell both give nullptr; run.Sets.empty()
  // tells them apart for the message.
  const OrbitalSet* set = ChosenSet(run, choices.Spin);
  if (!set) {
    return Refuse(window, RunOutcome::InputError, InputErrorMessage,
                  input + (run.Sets.empty() ? ": the file holds no orbitals" : ": a closed shell has no beta orbitals"));
  }
  // A negative column means the set holds no coefficients for this orbital number.
  const long column = set->Column(settings.MoNumber);
  if (column < 0) {
    // An AUX file takes its message from OrbitalNotHeldText. A text output's message lists what is
    // held and adds the ALLVEC hint.
    const std::string held = aux ? OrbitalNotHeldText(settings.MoNumber, *set)
                                 : "no orbital " + std::to_string(settings.MoNumber) + " in the file, which holds " +
                                       HeldOrbitals(*set) + " (MOPAC 22 prints all of them with the keyword ALLVEC)";
    return Refuse(window, RunOutcome::InputError, InputErrorMessage, input + ": " + held);
  }
  // An AUX file prints its basis; a text output is drawn with the tables of
  // its method (or of the one the user names).
  const std::string method = !aux && !choices.Method.empty() ? choices.Method : run.Method;
  // The refusal lists every known method for --method. The lambda joins them with commas, so three
  // methods give "A, B, C".
  if (!aux && MethodTableName(method).empty()) {
    return Refuse(window, RunOutcome::InputError, InputErrorMessage,
                  input + (method.empty() ? ": the output names no method"
                                          : ": MOPAC's basis of the method " + method + " is not known here") +
                      "; name one with --method (" + [] {
                        std::string list;
                        for (const std::string& known : KnownMethods()) list += (list.empty() ? "" : ", ") + known;
                        return list;
                      }() + ")");
  }
  // run is RunExact's own by-value copy, so AssignBasis and the Method change below never touch
  // the caller's InputRun.
  if (!AssignBasis(run, method, &why)) {
    return Refuse(window, RunOutcome::InputError, InputErrorMessage, input + ": " + why);
  }
  // The override is stored so that FactsOf, and therefore the cube title, names the method
  // actually drawn.
  if (!aux) run.Method = method;
  ExactBasis basis;
  if (!basis.Build(run, &why)) return Refuse(window, RunOutcome::InputError, InputErrorMessage, input + ": " + why);
  std::vector<double> coefficients = basis.RealCoefficients(*set, static_cast<std::size_t>(column));
  // An empty coefficient vector is refused rather than drawn.
  if (coefficients.empty()) {
    return Refuse(window, RunOutcome::InputError, InputErrorMessage,
                  input + ": the coefficients of orbital " + std::to_string(settings.MoNumber) + " cannot be used");
  }
  const ExactField field(run, std::move(coefficients), settings.Scale);
  // idle is created here, so its destructor runs on every return from this point on, including the
  // refusals below.
  IdleOnExit idle(window);
  SceneSource source;
  // The box depends on the threshold and the scale; a box too large is refused with the
  // GridTooLarge outcome instead of being written.
  if (!ComputeExactGridBox(field, settings.Threshold, settings.Scale, source.Box, &why)) {
    return Refuse(window, RunOutcome::GridTooLarge, GridTooLargeMessage, why);
  }
  const ExactSampler sampler(field);
  // source keeps the address of the local sampler. This holds only because WriteSceneFiles runs
  // and returns before this function does.
  source.Sampler = &sampler;
  source.View = ViewOfRun(run, settings.Scale);
  for (const RunAtom& atom : run.Atoms) {
    // An atom whose number is 0 or less takes one from its symbol.
    const int number = atom.Number > 0 ? atom.Number : AtomicNumber(atom.Symbol);
    source.CubeAtoms.push_back({number, atom.X, atom.Y, atom.Z});
  }
  // Plain ASCII: cube readers take the comment lines as bytes.
  const OrbitalFacts facts = FactsOf(run, *set, settings.MoNumber);
  std::string title = "MO " + std::to_string(settings.MoNumber);
  if (!facts.Name.empty()) title = facts.Name + ", " + title;
  if (!facts.Spin.empty()) title += " " + facts.Spin;
  if (facts.HasEnergy) {
    // Not printf: the window runs in the user's locale.
    char energy[64];
    // Fixed with two decimals, so -9.876 becomes "-9.88"; to_chars always writes '.' whatever the
    // locale.
    const auto written = std::to_chars(energy, energy + sizeof energy, facts.EnergyEv, std::chars_format::fixed, 2);
    title += ", " + std::string(energy, written.ptr) + " eV";
  }
  if (!facts.Method.empty()) title += ", " + facts.Method;
  source.CubeTitle = title + ", MOPAC's basis, values in bohr^-3/2";
  source.AngstromPerBohr = run.AngstromPerBohr;
  return WriteSceneFiles(window, paths, settings, extras, source, threads);
}

}  // namespace

// The first 4096 bytes, or fewer for a short file, decide between AUX and text. true is returned
// even when parsing fails; input.Read carries that.
bool ReadInputRun(const std::string& path, const OrbitalChoices& choices, InputRun& input) {
  input = InputRun();
  std::error_code error;
  std::ifstream in(path, std::ios::binary);
  if (!in || std::filesystem::is_directory(path, error)) {
    input.Why = "cannot open " + path;
    return false;
  }
  char start[4096];
  in.read(start, sizeof start);
  const std::string head(start, static_cast<std::size_t>(in.gcount()));
  // A file shorter than the buffer leaves eof and fail set, and seekg would not work until they
  // are cleared.
  in.clear();
  in.seekg(0);
  input.Aux = LooksLikeAux(head);
  if (input.Aux) {
    // An AUX file counts as one job; the text reader reports its own count through Jobs.
    input.Jobs = 1;
    input.Read = ReadAux(in, input.Run, &input.Why);
  } else {
    TextReadOptions options;
    options.Job = choices.Job;
    input.Read = ReadMopacText(in, input.Run, options, &input.Why, &input.Jobs);
  }
  return true;
}

const OrbitalSet* ChosenSet(const MopacRun& run, SpinChoice spin) {
  if (run.Sets.empty()) return nullptr;
  // Sets[1] is taken only for an unrestricted run. Alpha, and any closed shell, use Sets[0].
  if (spin == SpinChoice::Beta) return run.Unrestricted() ? &run.Sets[1] : nullptr;
  return &run.Sets[0];
}

bool DrawsExact(const InputRun& input, const OrbitalChoices& choices, const std::string& parameterPath,
                std::string& reason) {
  // reason can be set even when false is returned, and RunOrbital uses it as the note.
  reason.clear();
  if (input.Aux) {
    reason = "an AUX file carries MOPAC's own basis";
    return true;
  }
  // An explicit Classic or Exact choice is obeyed with an empty reason.
  if (choices.Basis == BasisChoice::Classic) return false;
  if (choices.Basis == BasisChoice::Exact) return true;
  // Auto: the classic path wherever it reads the file today.
  if (!input.Read) return false;
  if (choices.Spin == SpinChoice::Beta) {
    reason = "the classic reader has no beta orbitals";
    return true;
  }
  if (choices.Job > 0) {
    reason = "the classic reader takes the first job only";
    return true;
  }
  // This is reached only under Auto with a read text output, alpha spin and Job 0.
  reason = ClassicCannotDraw(input.Run, parameterPath);
  if (reason.empty()) return false;
  // Without a method whose basis is known, the classic reader's own refusal
  // says more than a request for --method would.
  const std::string method = choices.Method.empty() ? input.Run.Method : choices.Method;
  // For example, d orbitals with no known method give false, with a reason naming both the classic
  // refusal and --method.
  if (MethodTableName(method).empty()) {
    reason = "the classic basis cannot draw this output (" + reason + ") and it names no method whose basis is " +
             "known; --method NAME draws it with MOPAC's basis of that method";
    return false;
  }
  reason = "the classic basis cannot draw this output: " + reason;
  return true;
}

RunResult RunOrbital(CalculationWindow& window, const RunPaths& paths, const Settings& settings,
                     const RunExtras& extras, const OrbitalChoices& choices, const InputRun* given, std::string* note,
                     int threads) {
  // With no input file, the classic calculation runs unchanged.
  if (paths.Input.empty()) return RunCalculation(window, paths, settings, extras, threads);
  InputRun own;
  const InputRun* input = given;
  if (!input) {
    // A file that cannot be opened is refused at once, except under Classic, which goes on to
    // RunCalculation.
    if (!ReadInputRun(paths.Input, choices, own) && choices.Basis != BasisChoice::Classic) {
      return Refuse(window, RunOutcome::InputError, InputErrorMessage, own.Why);
    }
    input = &own;
  }
  if (input->Aux && choices.Basis == BasisChoice::Classic) {
    return Refuse(window, RunOutcome::InputError, InputErrorMessage,
                  paths.Input + ": an AUX file can only be drawn with MOPAC's basis (--basis exact or auto)");
  }
  std::string reason;
  if (DrawsExact(*input, choices, paths.Parameters, reason)) {
    // A forced exact choice on a file that opened but could not be parsed is refused with the
    // reader's reason.
    if (!input->Read) {
      return Refuse(window, RunOutcome::InputError, InputErrorMessage, paths.Input + ": " + input->Why);
    }
    // The note is written only for Auto and a text output, where the basis was not picked by the
    // user.
    if (note && choices.Basis == BasisChoice::Auto && !input->Aux) {
      *note = "drawing with MOPAC's own basis (--basis exact): " + reason;
    }
    return RunExact(window, paths, settings, extras, choices, input->Run, input->Aux, threads);
  }
  // On the classic path the note is the Auto reason if there is one, else the exponent check. An
  // unparsed file leaves note alone.
  if (note && input->Read) *note = reason.empty() ? MethodCheck(input->Run, paths.Parameters) : reason;
  return RunCalculation(window, paths, settings, extras, threads);
}

std::string MethodCheck(const MopacRun& run, const std::string& parameterPath) {
  const std::string table = MethodTableName(run.Method);
  // An unknown method, or a method without a table, gives no warning.
  const std::vector<ElementBasis>* rows = table.empty() ? nullptr : BasisTable(table);
  if (!rows) return std::string();
  ElementTable elements;
  // A parameter file that cannot be read gives no warning here.
  try {
    ReadParameters(elements, parameterPath);
  } catch (const ParameterFileError&) {
    return std::string();
  }
  // The tolerance is 1e-5 relative plus 1e-6 absolute: for b = 1.5, differences up to 1.6e-5 count
  // as equal.
  const auto close = [](double a, double b) { return std::fabs(a - b) <= 1e-5 * std::fabs(b) + 1e-6; };
  // The parameter file's exponents are stored per angstrom; the tables' per bohr.
  const auto matches = [&](const ElementBasis& row, std::int16_t e) {
    const double s = static_cast<double>(elements.ZetaS[e]) * BohrRadius;
    const double p = static_cast<double>(elements.ZetaP[e]) * BohrRadius;
    // The p exponent is compared only when both sides have p: a one-orbital table row, or Shell 1
    // in the file, skips it.
    return close(s, row.ZetaS) && (row.Orbitals == 1 || elements.Shell[e] == 1 || close(p, row.ZetaP));
  };
  std::string differing, heldMethod;
  for (std::int16_t e = 0; e < elements.Count; ++e) {
    const std::string symbol = elements.Symbol[e];
    bool present = false;
    for (const RunAtom& atom : run.Atoms) present = present || atom.Symbol == symbol;
    const ElementBasis* own = nullptr;
    for (const ElementBasis& row : *rows) {
      // Should a table hold the symbol twice, its last row is the one used.
      if (row.Symbol == symbol) own = &row;
    }
    // Only elements present both in the molecule and in the method's table are judged.
    if (!present || !own || matches(*own, e)) continue;
    differing += (differing.empty() ? "" : ", ") + symbol;
    // Name the method whose exponents the file holds, where one matches.
    for (const std::string& other : KnownMethods()) {
      const std::vector<ElementBasis>* candidate = BasisTable(other);
      // Once a method has been found it is kept, so the named method comes from the first
      // differing element that any table matches.
      if (!heldMethod.empty() || !candidate) continue;
      for (const ElementBasis& row : *candidate) {
        if (heldMethod.empty() && row.Symbol == symbol && matches(row, e)) heldMethod = other;
      }
    }
  }
  if (differing.empty()) return std::string();
  // Two differing elements appear as "C, N"; with no matching table, "other" stands in for the
  // method.
  return "this output is " + run.Method + "; " + FileName(parameterPath) + " holds " +
         (heldMethod.empty() ? std::string("other") : heldMethod) + " exponents for " + differing +
         "; --basis exact draws with " + run.Method + "'s";
}

OrbitalFacts FactsOf(const MopacRun& run, const OrbitalSet& set, int number) {
  OrbitalFacts facts;
  facts.Name = FrontierName(number, HomoNumber(run, set));
  const long column = set.Column(number);
  // The energy is taken only when the column lies inside Energies; otherwise HasEnergy stays
  // false.
  if (column >= 0 && static_cast<std::size_t>(column) < set.Energies.size()) {
    facts.HasEnergy = true;
    facts.EnergyEv = set.Energies[static_cast<std::size_t>(column)];
  }
  facts.Method = run.Method;
  // A closed-shell set matches neither spin, so Spin stays empty and the title gets no spin word.
  if (set.Spin == OrbitalSet::SpinKind::Alpha) facts.Spin = "alpha";
  if (set.Spin == OrbitalSet::SpinKind::Beta) facts.Spin = "beta";
  return facts;
}
