// Parsing of the look options. Numbers are read in the C locale and must fill
// their whole piece of the argument.
#include "cli/look_options.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <set>

// Printed after UsageText for --help. The option names it lists must match the Valued table and
// the branches of ParseLookOption.
const char* const LookUsageText =
    "Look of the picture (defaults: the classic scene):\n"
    "      --style S           classic or publication: fit view, principal orientation,\n"
    "                          white background, element colours, balls, covalent bonds,\n"
    "                          lobes with a highlight, scale at least 8\n"
    "      --view V            classic (camera at the origin) or fit (frame the molecule\n"
    "                          and the surface for the --render aspect, 4:3 otherwise)\n"
    "      --orient O          input or principal (longest extent left-right, flattest\n"
    "                          direction towards the viewer)\n"
    "      --rotate X,Y,Z      then turn by degrees about the screen's x, y and z axes\n"
    "      --background C      colour behind the molecule, or none\n"
    "      --lobe-colours P,N  colours of the positive and negative lobes\n"
    "      --lobe-transparency X  0 (opaque) to 0.95\n"
    "      --atoms A           dots (0.05 angstrom) or balls (by element)\n"
    "      --bonds B           length (closer than --bond-length) or covalent (closer than\n"
    "                          1.15 times the sum of the covalent radii)\n"
    "      --label             caption: orbital name, number, energy and method\n"
    "                          Colours: a name (red, blue, white, ...), #RRGGBB, or R,G,B\n"
    "                          from 0 to 1 (in --lobe-colours separate the two with '/').\n"
    "Several orbitals and other outputs:\n"
    "  -m 13-16, -m 13,15      several orbitals: NAME-mo13.pov ... from -o NAME.pov\n"
    "      --frontier K        the K highest occupied and K lowest unoccupied orbitals\n"
    "      --montage FILE      with --render: the pictures side by side, labelled, in one PNG\n"
    "      --gltf FILE         also write the surface, atoms and bonds as binary glTF 2.0\n"
    "                          (angstrom, right-handed, y up)\n";

namespace {

// Reads a double that must fill the whole string and be finite, so "inf", "nan" and "1e999" are
// refused. value is untouched on failure.
bool ParseNumber(const std::string& text, double& value) {
  double number = 0;
  const auto result = std::from_chars(text.data(), text.data() + text.size(), number);
  if (result.ec != std::errc() || result.ptr != text.data() + text.size() || !std::isfinite(number)) return false;
  value = number;
  return true;
}

// Always returns at least one piece, and empty pieces are kept: "" gives {""}, and "a,,b" gives
// "a", "", "b". That way a stray separator shows up as an empty piece, which the callers' parsers
// refuse.
std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> pieces;
  std::size_t from = 0;
  while (true) {
    const auto at = text.find(separator, from);
    pieces.push_back(text.substr(from, at == std::string::npos ? std::string::npos : at - from));
    if (at == std::string::npos) return pieces;
    from = at + 1;
  }
}

// Three significant digits: 128/255 = 0.50196 becomes "0.502", 1.0 becomes "1" and 0 becomes "0".
std::string Component(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.3g", value);
  return text;
}

struct NamedColour {
  const char* Name;
  const char* Colour;
};

// Matched exactly and case-sensitively. Both spellings of grey are listed. The stored text is
// already in R,G,B form and is returned as it stands.
constexpr NamedColour NamedColours[] = {
    {"red", "1,0,0"},        {"blue", "0,0,1"},         {"green", "0,.6,0"},      {"yellow", "1,.9,0"},
    {"orange", "1,.55,0"},   {"purple", ".5,.2,.75"},   {"magenta", ".85,.2,.6"}, {"teal", ".1,.65,.6"},
    {"white", "1,1,1"},      {"black", "0,0,0"},        {"grey", ".5,.5,.5"},     {"gray", ".5,.5,.5"},
};

}  // namespace

// Tries names first, then "#RRGGBB", then "R,G,B", and writes colour only on success. Each hex
// pair must be exactly two digits, divided by 255: "#ff8000" gives "1,0.502,0". Triples must have
// three parts, each from 0 to 1, and are reformatted: "0.12345,1,0" gives "0.123,1,0".
bool ParseColour(const std::string& text, std::string& colour) {
  for (const auto& named : NamedColours) {
    if (text == named.Name) {
      colour = named.Colour;
      return true;
    }
  }
  if (text.size() == 7 && text[0] == '#') {
    std::string pieces;
    for (int k = 0; k < 3; ++k) {
      int byte = 0;
      const char* from = text.data() + 1 + 2 * k;
      const auto result = std::from_chars(from, from + 2, byte, 16);
      if (result.ec != std::errc() || result.ptr != from + 2) return false;
      pieces += (k ? "," : "") + Component(byte / 255.0);
    }
    colour = pieces;
    return true;
  }
  const auto parts = Split(text, ',');
  if (parts.size() != 3) return false;
  std::string pieces;
  for (std::size_t k = 0; k < 3; ++k) {
    double component;
    if (!ParseNumber(parts[k], component) || component < 0 || component > 1) return false;
    pieces += (k ? "," : "") + Component(component);
  }
  colour = pieces;
  return true;
}

// Each comma piece is a number or a range "A-B" split at its first '-', with both ends from 1 to
// 32767 and A not above B: "16-13" and "-5" fail. Order of first appearance is kept and repeats
// are dropped: "15,13-16" gives 15, 13, 14, 16. orbitals is written only on success.
bool ParseOrbitalList(const std::string& text, std::vector<int>& orbitals) {
  std::vector<int> found;
  std::set<int> seen;
  const auto number = [](const std::string& piece, int& value) {
    const auto result = std::from_chars(piece.data(), piece.data() + piece.size(), value);
    return result.ec == std::errc() && result.ptr == piece.data() + piece.size() && value >= 1 && value <= 32767;
  };
  for (const std::string& piece : Split(text, ',')) {
    const auto dash = piece.find('-');
    int first = 0, last = 0;
    if (dash == std::string::npos) {
      if (!number(piece, first)) return false;
      last = first;
    } else if (!number(piece.substr(0, dash), first) || !number(piece.substr(dash + 1), last) || last < first) {
      return false;
    }
    // A range of thousands of orbitals is a slip of the keyboard, not a figure.
    if (last - first >= 1000 || found.size() > 1000) return false;
    for (int k = first; k <= last; ++k) {
      if (seen.insert(k).second) found.push_back(k);
    }
  }
  orbitals = found;
  return true;
}

// ParseArguments uses this to refuse an attached value such as "--label=yes".
bool LookFlag(const std::string& option) { return option == "--label"; }

// --label needs no value. Any other option outside Valued returns NotLook before value is called,
// so no word is consumed. On a refused value, fields keep what they held. A repeated option
// overrides the earlier one.
LookParse ParseLookOption(const std::string& option, const std::function<bool(std::string&)>& value,
                          LookOptions& options, std::string& error) {
  std::string text;
  const auto bad = [&](const char* what) {
    error = "option " + option + ": \"" + text + "\" is not " + what;
    return LookParse::Failed;
  };
  if (option == "--label") {
    options.Label = true;
    return LookParse::Done;
  }
  // Every valued branch below must be listed here. A name missing from the table returns NotLook
  // and ends as an unknown option.
  static const char* const Valued[] = {"--style",  "--view",  "--orient",   "--rotate", "--background",
                                       "--lobe-colours", "--lobe-transparency", "--atoms", "--bonds",
                                       "--gltf",   "--montage", "--frontier"};
  if (std::find(std::begin(Valued), std::end(Valued), option) == std::end(Valued)) return LookParse::NotLook;
  if (!value(text)) return LookParse::Failed;
  if (option == "--style") {
    if (text != "classic" && text != "publication") return bad("classic or publication");
    options.Publication = text == "publication";
  } else if (option == "--view") {
    if (text != "classic" && text != "fit") return bad("classic or fit");
    options.Camera = text == "fit" ? SceneLook::View::Fit : SceneLook::View::Classic;
  } else if (option == "--orient") {
    if (text != "input" && text != "principal") return bad("input or principal");
    options.Orient = text == "principal" ? SceneLook::Orientation::Principal : SceneLook::Orientation::Input;
  } else if (option == "--rotate") {
    // Exactly three comma parts, each with magnitude at most 3600: "90,0,-45" passes and "90,0"
    // fails. Rotate is set only after all three are read.
    const auto parts = Split(text, ',');
    std::array<double, 3> angles{};
    if (parts.size() != 3) return bad("three angles X,Y,Z in degrees");
    for (int k = 0; k < 3; ++k) {
      if (!ParseNumber(parts[k], angles[k]) || std::fabs(angles[k]) > 3600) return bad("three angles X,Y,Z in degrees");
    }
    options.Rotate = angles;
  } else if (option == "--background") {
    std::string colour;
    if (text == "none") {
      options.Background = std::string();
    } else if (ParseColour(text, colour)) {
      options.Background = colour;
    } else {
      return bad("a colour or none");
    }
  } else if (option == "--lobe-colours") {
    // Names and #RRGGBB may be separated by a comma; R,G,B triples need '/'.
    const auto slash = Split(text, '/');
    // "red,blue" has no '/', so it is split on ','. "1,0,0/0,0,1" splits on '/' into two triples.
    // "1,0,0,0,0,1" gives six comma pieces and fails.
    auto parts = slash.size() == 2 ? slash : Split(text, ',');
    std::string positive, negative;
    if (parts.size() != 2 || !ParseColour(parts[0], positive) || !ParseColour(parts[1], negative)) {
      return bad("two colours POS,NEG (or R,G,B/R,G,B)");
    }
    options.Lobes = std::make_pair(positive, negative);
  } else if (option == "--lobe-transparency") {
    double amount;
    // Must lie from 0 to 0.95, as the usage text says.
    if (!ParseNumber(text, amount) || amount < 0 || amount > 0.95) return bad("a number from 0 to 0.95");
    options.Transparency = amount;
  } else if (option == "--atoms") {
    if (text != "dots" && text != "balls") return bad("dots or balls");
    options.AtomStyle = text == "balls" ? SceneLook::Atoms::Balls : SceneLook::Atoms::Dots;
  } else if (option == "--bonds") {
    if (text != "length" && text != "covalent") return bad("length or covalent");
    options.BondRule = text == "covalent" ? SceneLook::Bonds::Covalent : SceneLook::Bonds::Length;
  } else if (option == "--gltf" || option == "--montage") {
    // Only emptiness is checked here; the file itself is not looked at.
    if (text.empty()) return bad("a file name");
    (option == "--gltf" ? options.Gltf : options.Montage) = text;
  } else if (option == "--frontier") {
    // An integer from 1 to 50 filling the whole value. Its clash with -m, --homo and --lumo is
    // checked in ParseArguments.
    int count = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), count);
    if (result.ec != std::errc() || result.ptr != text.data() + text.size() || count < 1 || count > 50) {
      return bad("a whole number from 1 to 50");
    }
    options.Frontier = count;
  }
  return LookParse::Done;
}

// Starts from the publication or the classic look. aspect is always taken from the caller; main
// passes width over height. Then each option that was given replaces its field, so "--style
// publication --background none" keeps the publication look with no background.
SceneLook ResolveLook(const LookOptions& options, double aspect) {
  SceneLook look = options.Publication ? PublicationLook() : SceneLook();
  look.Aspect = aspect;
  if (options.Camera) look.Camera = *options.Camera;
  if (options.Orient) look.Orient = *options.Orient;
  if (options.Rotate) look.Rotate = *options.Rotate;
  if (options.Background) look.Background = *options.Background;
  if (options.Lobes) {
    look.Positive = options.Lobes->first;
    look.Negative = options.Lobes->second;
  }
  if (options.Transparency) look.Transparency = *options.Transparency;
  if (options.AtomStyle) look.AtomStyle = *options.AtomStyle;
  if (options.BondRule) look.BondRule = *options.BondRule;
  return look;
}

// main raises Scale to this: "-s 4 --style publication" draws at 8, while the classic look leaves
// 4.
int MinimumScale(const LookOptions& options) { return options.Publication ? 8 : 1; }
