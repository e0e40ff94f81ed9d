// The exact orbital: the HOMO of C60 under PM7 (240 atomic orbitals) drawn
// through the fast walk at Scale 16, beside the classic walk of the same cage,
// and the set-up (S, S^(-1/2), the grid box) on its own. The orbital comes
// from MOPAC (`mopac`, run here) when it is installed; otherwise seeded
// coefficients over PM7's carbon basis stand in, and the label says so.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <string>
#include <tuple>

#include "basis/exact_orbital.h"
#include "bench_molecules.h"
#include "surface/fast_walk.h"
#include "tests/basis/aux_blocks.h"

namespace {

// The contour level handed to both the grid box and the walk; the classic walk uses the same 0.05.
constexpr float ExactThreshold = 0.05f;

std::vector<RunAtom> Cage() {
  std::vector<RunAtom> atoms;
  for (const auto& c : CagePositions()) atoms.push_back({"C", 6, c[0], c[1], c[2]});
  return atoms;
}

// What MakeC60 leaves: Real stays empty when the basis cannot be built or orbital 120 is missing,
// and the benchmarks then skip with Why.
struct C60Orbital {
  MopacRun Run;
  std::vector<double> Real;  // the HOMO over the real Slater functions
  std::string Source;
  std::string Why;
};

C60Orbital MakeC60() {
  C60Orbital made;
  const std::vector<RunAtom> atoms = Cage();
  // Only a completed MOPAC run sets Source, so an empty Source below selects the seeded fallback;
  // the temporary folder is removed either way.
  if (MopacInstalled()) {
    char pattern[] = "/tmp/dezoduvo-bench-XXXXXX";
    const std::string folder = mkdtemp(pattern);
    std::string input = "PM7 1SCF AUX(MOS=99999,PRECISION=9)\nC60\n\n";
    for (const RunAtom& atom : atoms) {
      input += "C " + std::to_string(atom.X) + " 1 " + std::to_string(atom.Y) + " 1 " + std::to_string(atom.Z) + " 1\n";
    }
    AuxBlocks aux;
    if (RunMopac(folder, "c60", input, aux)) {
      made.Run = RunOfAux(folder + "/c60.aux");
      made.Source = "MOPAC PM7 HOMO";
    }
    std::filesystem::remove_all(folder);
  }
  if (made.Source.empty()) {
    made.Run.Atoms = atoms;
    // The fallback gives each of the 60 atoms four functions of N = 2, kinds 0 to 3, the first
    // with one exponent and the other three with another: 240 functions, and a single column
    // numbered 120 holding one coefficient per function.
    for (std::size_t a = 0; a < atoms.size(); ++a) {
      for (int k = 0; k < 4; ++k) {
        AtomicOrbital orbital;
        orbital.Atom = a, orbital.Kind = static_cast<OrbitalKind>(k), orbital.N = 2;
        orbital.Zeta = k == 0 ? 1.942244 : 1.708723;
        made.Run.Orbitals.push_back(orbital);
      }
    }
    OrbitalSet set;
    set.Numbers = {120};
    set.AtomicOrbitals = made.Run.Orbitals.size();
    std::mt19937 random(60);
    std::uniform_real_distribution<double> coefficient(-0.15, 0.15);
    for (std::size_t i = 0; i < set.AtomicOrbitals; ++i) set.Coefficients.push_back(coefficient(random));
    made.Run.Sets.push_back(set);
    made.Source = "seeded coefficients (no mopac)";
  }
  ExactBasis basis;
  if (!basis.Build(made.Run, &made.Why) || made.Run.Sets.empty()) return made;
  const long column = made.Run.Sets[0].Column(120);
  if (column < 0) {
    made.Why = "orbital 120 is not in the set";
    return made;
  }
  made.Real = basis.RealCoefficients(made.Run.Sets[0], static_cast<std::size_t>(column));
  return made;
}

// A function-local static, so MakeC60, with any MOPAC run inside it, happens once per process and
// is shared by both exact benchmarks.
const C60Orbital& C60() {
  static const C60Orbital orbital = MakeC60();
  return orbital;
}

// Arguments: Scale and threads (0: all).
void ExactWalkC60(benchmark::State& state) {
  const C60Orbital& c60 = C60();
  if (c60.Real.empty()) {
    state.SkipWithError(c60.Why.c_str());
    return;
  }
  const int scale = static_cast<int>(state.range(0)), threads = static_cast<int>(state.range(1));
  // Field, sampler and grid box are built before the timed loop, so only WalkGridFast is measured;
  // the counting stream discards the mesh, keeping output cost down to counting characters.
  const ExactField field(c60.Run, c60.Real, scale);
  const ExactSampler sampler(field);
  GridBox box;
  std::string why;
  if (!ComputeExactGridBox(field, ExactThreshold, scale, box, &why)) {
    state.SkipWithError(why.c_str());
    return;
  }
  long long triangles = 0;
  for (auto _ : state) {
    CountingBuffer counter;
    std::ostream out(&counter);
    MeshWriter mesh(out);
    WalkGridFast(sampler, box, ExactThreshold, 3, threads, ProgressFunction(), mesh);
    // The reported count is that of the last iteration; every iteration walks the same box.
    triangles = mesh.Triangles;
  }
  state.counters["triangles"] = static_cast<double>(triangles);
  state.SetLabel(c60.Source);
}

// S, S^(-1/2), the back-transformation, the field and its grid box.
void ExactSetUpC60(benchmark::State& state) {
  const C60Orbital& c60 = C60();
  if (c60.Real.empty()) {
    state.SkipWithError(c60.Why.c_str());
    return;
  }
  // Each iteration repeats the whole set-up at scale 16; DoNotOptimize on the box keeps the
  // compiler from dropping work whose result is otherwise unused.
  for (auto _ : state) {
    ExactBasis basis;
    std::string why;
    basis.Build(c60.Run, &why);
    const ExactField field(c60.Run, basis.RealCoefficients(c60.Run.Sets[0], 119), 16);
    GridBox box;
    ComputeExactGridBox(field, ExactThreshold, 16, box, &why);
    benchmark::DoNotOptimize(box);
  }
  state.SetLabel(c60.Source);
}

// The classic walk of the same cage: MOPAC's PM3 HOMO (orbital 120) as an
// atom table, as bench/run_benchmarks.sh draws it, or the synthetic cage.
std::string ClassicC60Name(std::string& label) {
  static std::string name, source;
  // An empty name marks the first call; name and source are static, so MOPAC runs at most once and
  // later calls return the same name and label.
  if (name.empty()) {
    name = "c60", source = "synthetic cage (no mopac)";
    char pattern[] = "/tmp/dezoduvo-bench-XXXXXX";
    // The folder is created even when MOPAC is absent and is not removed, since a table written
    // into it is read again by BenchMolecule on each later call.
    const std::string folder = mkdtemp(pattern);
    std::string input = "PM3 1SCF AUX(MOS=99999,PRECISION=9)\nC60\n\n";
    for (const RunAtom& atom : Cage()) {
      input += "C " + std::to_string(atom.X) + " 1 " + std::to_string(atom.Y) + " 1 " + std::to_string(atom.Z) + " 1\n";
    }
    AuxBlocks aux;
    if (MopacInstalled() && RunMopac(folder, "c60", input, aux)) {
      const MopacRun run = RunOfAux(folder + "/c60.aux");
      const long column = run.Sets.empty() ? -1 : run.Sets[0].Column(120);
      // The table needs exactly four functions per atom, s and three p, since each line carries
      // four coefficients read at 4a + k within the column's block of Orbitals.size() entries.
      if (column >= 0 && run.Orbitals.size() == 4 * run.Atoms.size()) {
        std::ofstream table(folder + "/c60.atoms");
        for (std::size_t a = 0; a < run.Atoms.size(); ++a) {
          table << run.Atoms[a].Symbol << " " << run.Atoms[a].X << " " << run.Atoms[a].Y << " " << run.Atoms[a].Z;
          for (int k = 0; k < 4; ++k)
            table << " " << run.Sets[0].Coefficients[column * run.Orbitals.size() + 4 * a + k];
          table << "\n";
        }
        name = folder + "/c60.atoms", source = "MOPAC PM3 HOMO";
      }
    }
  }
  label = source;
  return name;
}

void ClassicWalkC60(benchmark::State& state) {
  const int scale = static_cast<int>(state.range(0)), threads = static_cast<int>(state.range(1));
  std::string why, label;
  // The orbital number 1 only matters when the name is a MOPAC output; "c60" and table names
  // ignore it. The molecule and its box are built outside the timed loop.
  const auto molecule = BenchMolecule(ClassicC60Name(label), scale, 1, why);
  GridBox box;
  if (!molecule || !ComputeGridBox(*molecule, scale, box, &why)) {
    state.SkipWithError(why.c_str());
    return;
  }
  long long triangles = 0;
  for (auto _ : state) {
    CountingBuffer counter;
    std::ostream out(&counter);
    MeshWriter mesh(out);
    WalkGridFast(*molecule, box, 0.05f, 3, threads, ProgressFunction(), mesh);
    triangles = mesh.Triangles;
  }
  state.counters["triangles"] = static_cast<double>(triangles);
  state.SetLabel(label);
}

// Real time is used because the walk spreads over several threads, where the main thread's CPU
// time would understate the cost; each walk runs once with one thread and once with all.
BENCHMARK(ExactWalkC60)->Args({16, 1})->Args({16, AllThreads})->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(ClassicWalkC60)->Args({16, 1})->Args({16, AllThreads})->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(ExactSetUpC60)->Unit(benchmark::kMillisecond);

}  // namespace
