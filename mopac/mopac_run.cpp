// Names and small queries of the run record.
#include "mopac/mopac_run.h"

const char* OrbitalKindName(OrbitalKind kind) {
  static const char* const Names[] = {"S", "PX", "PY", "PZ", "X2", "XZ", "Z2", "YZ", "XY"};
  // The index is the enumerator's value, so Names must follow the order of OrbitalKind; ParseKind
  // in the reader depends on this too.
  return Names[static_cast<int>(kind)];
}

int AngularMomentum(OrbitalKind kind) {
  if (kind == OrbitalKind::S) return 0;
  // Relies on the enum order: every kind after Pz is a d function.
  return kind <= OrbitalKind::Pz ? 1 : 2;
}

long OrbitalSet::Column(int number) const {
  for (std::size_t j = 0; j < Numbers.size(); ++j) {
    if (Numbers[j] == number) return static_cast<long>(j);
  }
  return -1;
}
