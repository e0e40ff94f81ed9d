// Caption texts. The energy is formatted by hand so that no locale can put a
// comma in it.
#include "scene/orbital_caption.h"

#include <cmath>
#include <cstdio>

namespace {

constexpr const char* Dot = " \u00b7 ";
constexpr const char* Minus = "\u2212";

}  // namespace

std::string FrontierName(int number, int filledLevels) {
  if (filledLevels <= 0 || number < 1) return std::string();
  if (number == filledLevels) return "HOMO";
  if (number < filledLevels) return "HOMO-" + std::to_string(filledLevels - number);
  if (number == filledLevels + 1) return "LUMO";
  return "LUMO+" + std::to_string(number - filledLevels - 1);
}

std::string CaptionText(const OrbitalCaption& caption) {
  std::string text;
  const auto add = [&text](const std::string& piece) {
    if (piece.empty()) return;
    if (!text.empty()) text += Dot;
    text += piece;
  };
  add(caption.Name);
  add("MO " + std::to_string(caption.Number));
  if (caption.EnergyEv && std::fabs(*caption.EnergyEv) < 1e9) {
    // Whole hundredths, rounded half away from zero, so -0.004 reads 0.00.
    const long long hundredths = std::llround(std::fabs(*caption.EnergyEv) * 100);
    char digits[48];
    std::snprintf(digits, sizeof digits, "%lld.%02lld eV", hundredths / 100, hundredths % 100);
    add(std::string(*caption.EnergyEv < 0 && hundredths != 0 ? Minus : "") + digits);
  }
  add(caption.Method);
  add(caption.Spin);
  return text;
}
