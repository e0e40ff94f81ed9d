// The caption of an orbital's picture, from what the input tells of it.
#pragma once

#include <optional>
#include <string>

struct OrbitalCaption {
  int Number = 0;                   // counted from 1
  std::string Name;                 // HOMO, LUMO, HOMO-1, LUMO+2 ...; empty when unknown
  std::optional<double> EnergyEv;   // orbital energy
  std::string Method;               // PM7, AM1 ...
  std::string Spin;                 // alpha, beta; empty for a closed shell
};

// "HOMO · MO 15 · −9.42 eV · PM7": the known pieces joined by middle dots, the
// energy to two decimals with a true minus sign. UTF-8.
std::string CaptionText(const OrbitalCaption& caption);

// HOMO-k / LUMO+k of an orbital, given the number of filled levels; empty
// when that number is unknown (0 or less).
std::string FrontierName(int number, int filledLevels);
