// Parsing of dezoduvo-cli's options. Numbers are read in the C locale and must
// fill their whole argument.
#include "cli/arguments.h"

#include <charconv>
#include <cmath>

// Printed for -h and --help, followed by the look options' text. The ranges and defaults it states
// must be kept in step with the checks in ParseArguments and the defaults of CommandLine, e.g. 1
// to 100 for -s and -a and 800x600 for --render.
const char* const UsageText =
    "Usage: dezoduvo-cli [options] INPUT\n"
    "Writes a POV-Ray scene of one molecular orbital of the MOPAC output INPUT.\n"
    "\n"
    "  -o, --output FILE       scene file to write (default out.pov; - for standard output)\n"
    "  -p, --parameters FILE   element parameter file (default pm3r.txt in the working\n"
    "                          directory, else the copy installed with the program)\n"
    "  -m, --mo N              orbital number, counted from 1 (default 1); also a range\n"
    "                          13-16 or a list 13,15 (see below)\n"
    "      --homo              draw the highest occupied orbital\n"
    "      --lumo              draw the lowest unoccupied orbital\n"
    "                          (one of -m, --homo and --lumo)\n"
    "  -t, --threshold X       contour level of |psi|, above 0 (default 0.05)\n"
    "  -c, --cutoff X          atomic orbital cutoff radius in angstrom (default 3.5)\n"
    "  -b, --bond-length X     atoms closer than this, in angstrom, are bonded (default 1.6)\n"
    "  -s, --scale N           grid points per angstrom, 1 to 100 (default 4)\n"
    "  -a, --accuracy N        bisection steps per crossed edge, 1 to 100 (default 3)\n"
    "      --no-structure      leave out the ball-and-stick model\n"
    "      --render[=WxH]      render the scene with POV-Ray into a PNG beside it\n"
    "                          (default 800x600, antialiased)\n"
    "      --force             write the scene even when it is estimated at more than\n"
    "                          2 GB or more than the free space of its folder\n"
    "      --basis KIND        classic (the parameter file's s and p functions), exact\n"
    "                          (MOPAC's own Slater basis of the output's method, d\n"
    "                          functions included) or auto (default: exact for AUX files\n"
    "                          and for outputs the classic basis cannot draw)\n"
    "      --method NAME       draw a text output with the basis of method NAME (PM7, PM6,\n"
    "                          AM1, ...) instead of the one it names\n"
    "      --spin alpha|beta   the set of orbitals of a UHF run (default alpha)\n"
    "      --job N             the Nth job of an output that holds several (default: the\n"
    "                          first with eigenvectors)\n"
    "      --cube FILE         also write the orbital as a Gaussian cube file; without -o\n"
    "                          only the cube file is written\n"
    "      --list              print the orbitals of INPUT (number, spin, energy,\n"
    "                          occupancy, symmetry, HOMO/LUMO) and write nothing\n"
    "  -q, --quiet             no progress bar\n"
    "  -h, --help              show this help\n"
    "      --version           show the version\n"
    "\n"
    "Exit status: 0 success, 2 bad command line, 3 input file error, 4 parameter file\n"
    "error, 5 cannot write output file (or the scene would not fit), 6 rendering\n"
    "failed, 128+N stopped by signal N (nothing is left behind).\n";

namespace {

// Takes a base-10 integer only when it fills the whole string and lies in [low, high]. On failure
// value is left as it was, so the field keeps its default. from_chars takes no leading '+' or
// space, so "+4" and " 4" are refused. An empty string or one too large for int sets ec. "12abc"
// stops at 'a', so ptr is short of the end and the result is false.
bool ParseInt(const std::string& text, int low, int high, int& value) {
  int number = 0;
  const auto result = std::from_chars(text.data(), text.data() + text.size(), number);
  if (result.ec != std::errc() || result.ptr != text.data() + text.size() || number < low || number > high) {
    return false;
  }
  value = number;
  return true;
}

// Reads a float under the same whole-string rule. isfinite is needed because from_chars also
// accepts "inf" and "nan". The value is written only on success.
bool ParseReal(const std::string& text, float& value) {
  float number = 0.0f;
  const auto result = std::from_chars(text.data(), text.data() + text.size(), number);
  if (result.ec != std::errc() || result.ptr != text.data() + text.size() || !std::isfinite(number)) return false;
  value = number;
  return true;
}

// Splits at the first lowercase 'x' and bounds both sides to 1 to 16384: "1920x1080" gives 1920
// and 1080, while "800X600" fails. width may already be written when the height fails, but
// ParseArguments then returns false.
bool ParseSize(const std::string& text, int& width, int& height) {
  const auto x = text.find('x');
  return x != std::string::npos && ParseInt(text.substr(0, x), 1, 16384, width) &&
         ParseInt(text.substr(x + 1), 1, 16384, height);
}

}  // namespace

// Resets line first, so every field not given keeps CommandLine's default. One pass handles each
// option, with later values of the same option overriding earlier ones. Checks across options run
// only after the loop. Help and version return true at once, so nothing after them is checked, not
// even the input file.
bool ParseArguments(const std::vector<std::string>& arguments, CommandLine& line, std::string& error) {
  line = CommandLine();
  // Set by "--": every later word is taken as the input file, even one starting with '-'.
  bool optionsEnded = false;
  // The first option that chose the orbital, as typed: a second, different
  // choice is refused rather than silently taking the last.
  std::string orbitalOption;
  // The same kind of choice may repeat: in "-m 3 -m 5" the later list wins, and the message keeps
  // the first spelling. A different kind is refused, e.g. "--homo --lumo" names both options.
  const auto chooseOrbital = [&](const std::string& option, CommandLine::Pick pick) {
    if (!orbitalOption.empty() && line.Orbital != pick) {
      error = "options " + orbitalOption + " and " + option + " both choose the orbital; give only one";
      return false;
    }
    if (orbitalOption.empty()) orbitalOption = option;
    line.Orbital = pick;
    return true;
  };
  // i is also advanced inside value when an option takes the next word, so that word is never
  // looked at as an option.
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    std::string option = arguments[i];
    std::string attached;
    bool hasAttached = false;
    // Only long options split at the first '='. "--output=a=b.pov" gives "--output" with
    // "a=b.pov". "-o=x" stays whole and ends as an unknown option.
    if (!optionsEnded && option.rfind("--", 0) == 0 && option.find('=') != std::string::npos) {
      attached = option.substr(option.find('=') + 1);
      option = option.substr(0, option.find('='));
      hasAttached = true;
    }
    // An attached value wins. Otherwise the next word is taken as it is, even if it starts with
    // '-': "-o -q" names a scene file "-q". "--output=" yields an empty value, which the callers
    // refuse.
    const auto value = [&](std::string& into) {
      if (hasAttached) {
        into = attached;
        return true;
      }
      if (i + 1 >= arguments.size()) {
        error = "option " + option + " needs a value";
        return false;
      }
      into = arguments[++i];
      return true;
    };
    // Builds the message quoting the refused text and the expected form, and always returns false
    // so callers can return it directly.
    const auto bad = [&](const std::string& text, const char* what) {
      error = "option " + option + ": \"" + text + "\" is not " + what;
      return false;
    };
    std::string text;
    // A word not starting with '-', a lone "-", an empty word or anything after "--" is the input.
    // Only one input is allowed.
    if (optionsEnded || option == "-" || option.empty() || option[0] != '-') {
      if (!line.Input.empty()) {
        error = "more than one input file: " + line.Input + " and " + option;
        return false;
      }
      line.Input = arguments[i];
    } else if (option == "--") {
      optionsEnded = true;
    } else if (option == "-h" || option == "--help") {
      line.What = CommandLine::Action::Help;
      return true;
    } else if (option == "--version") {
      line.What = CommandLine::Action::Version;
      return true;
    } else if (option == "-o" || option == "--output") {
      // OutputGiven is set even for "-", which names standard output and is refused later with
      // --render or several orbitals.
      if (!value(line.Output)) return false;
      line.OutputGiven = true;
      if (line.Output.empty()) return bad(line.Output, "a file name");
    } else if (option == "-p" || option == "--parameters") {
      if (!value(line.Parameters)) return false;
      if (line.Parameters.empty()) return bad(line.Parameters, "a file name");
    } else if (option == "-m" || option == "--mo") {
      if (!value(text)) return false;
      // ParseOrbitalList succeeds only with at least one number, so front() has an element.
      // MoNumber takes the first orbital of the list.
      if (!ParseOrbitalList(text, line.Orbitals)) {
        return bad(text, "an orbital number from 1 to 32767, a range such as 13-16 or a list such as 13,15");
      }
      line.Values.MoNumber = line.Orbitals.front();
      if (!chooseOrbital(option, CommandLine::Pick::Number)) return false;
    } else if (option == "--homo" || option == "--lumo") {
      if (!chooseOrbital(option, option == "--homo" ? CommandLine::Pick::Homo : CommandLine::Pick::Lumo)) return false;
    } else if (option == "-t" || option == "--threshold") {
      if (!value(text)) return false;
      // |psi| > 0 holds almost everywhere: a threshold of 0 or below draws nothing.
      if (!ParseReal(text, line.Values.Threshold) || !(line.Values.Threshold > 0.0f)) {
        return bad(text, "a number above 0");
      }
    } else if (option == "-c" || option == "--cutoff") {
      if (!value(text)) return false;
      if (!ParseReal(text, line.Values.Cutoff)) return bad(text, "a number");
    } else if (option == "-b" || option == "--bond-length") {
      if (!value(text)) return false;
      if (!ParseReal(text, line.Values.BondLength)) return bad(text, "a number");
    } else if (option == "-s" || option == "--scale") {
      if (!value(text)) return false;
      if (!ParseInt(text, 1, 100, line.Values.Scale)) return bad(text, "a whole number from 1 to 100");
    } else if (option == "-a" || option == "--accuracy") {
      if (!value(text)) return false;
      if (!ParseInt(text, 1, 100, line.Values.Level)) return bad(text, "a whole number from 1 to 100");
    } else if (option == "--no-structure") {
      line.ShowStructure = false;
    } else if (option == "--render") {
      // A plain "--render" keeps 800x600. The size must be attached with '=': in "--render
      // 1024x768" the second word becomes the input file.
      line.Render = true;
      if (hasAttached && !ParseSize(attached, line.RenderWidth, line.RenderHeight)) {
        return bad(attached, "a size such as 800x600");
      }
    } else if (option == "-q" || option == "--quiet") {
      line.Quiet = true;
    } else if (option == "--force") {
      line.Force = true;
    } else if (option == "--basis") {
      if (!value(text)) return false;
      // The kinds are matched exactly and are case-sensitive: "Exact" is refused.
      if (text == "classic") {
        line.Choices.Basis = BasisChoice::Classic;
      } else if (text == "exact") {
        line.Choices.Basis = BasisChoice::Exact;
      } else if (text == "auto") {
        line.Choices.Basis = BasisChoice::Auto;
      } else {
        return bad(text, "classic, exact or auto");
      }
    } else if (option == "--spin") {
      if (!value(text)) return false;
      if (text == "alpha") {
        line.Choices.Spin = SpinChoice::Alpha;
      } else if (text == "beta") {
        line.Choices.Spin = SpinChoice::Beta;
      } else {
        return bad(text, "alpha or beta");
      }
    } else if (option == "--method") {
      if (!value(line.Choices.Method)) return false;
      if (line.Choices.Method.empty()) return bad(line.Choices.Method, "a method such as PM7");
    } else if (option == "--job") {
      if (!value(text)) return false;
      // Job is used elsewhere only when above 0, so a value from 1 to 100000 marks it as given.
      if (!ParseInt(text, 1, 100000, line.Choices.Job)) return bad(text, "a job number from 1");
    } else if (option == "--cube") {
      if (!value(line.Cube)) return false;
      if (line.Cube.empty() || line.Cube == "-") return bad(line.Cube, "a file name");
    } else if (option == "--list") {
      line.List = true;
    } else if (const LookParse look = ParseLookOption(option, value, line.Look, error); look != LookParse::NotLook) {
      if (look == LookParse::Failed) return false;
      if (option == "--frontier" && !chooseOrbital(option, CommandLine::Pick::Frontier)) return false;
    } else {
      error = "unknown option " + option;
      return false;
    }
    // Runs after the option was handled. These options never call value, so no word was consumed,
    // but "--quiet=yes" must still fail. --render is absent because it takes an optional size.
    if (hasAttached && (option == "--no-structure" || option == "--homo" || option == "--lumo" ||
                        option == "--quiet" || option == "--force" || option == "--list" ||
                        LookFlag(option))) {
      error = "option " + option + " takes no value";
      return false;
    }
  }
  // Checks across options follow. They need the whole line, because options may come in any order.
  if (line.Input.empty()) {
    error = "no input file given";
    return false;
  }
  // The picture is written beside the scene, so standard output cannot serve.
  if (line.Render && line.Output == "-") {
    error = "--render needs a scene file, not standard output";
    return false;
  }
  // --frontier always counts as several orbitals. -m counts only with more than one number: "-m
  // 13-16" gives 4, each written to a scene file of its own.
  const bool several = line.Orbital == CommandLine::Pick::Frontier ||
                       (line.Orbital == CommandLine::Pick::Number && line.Orbitals.size() > 1);
  if (several && line.Output == "-") {
    error = "several orbitals need a scene file name, not standard output";
    return false;
  }
  // The montage joins the rendered pictures, so without --render there is nothing to join.
  if (!line.Look.Montage.empty() && !line.Render) {
    error = "--montage needs --render";
    return false;
  }
  if (!line.Look.Gltf.empty() && several) {
    error = "--gltf takes one orbital";
    return false;
  }
  if (!line.Cube.empty() && several) {
    error = "--cube takes one orbital";
    return false;
  }
  // The message names the first clash found, testing --method, then --spin beta, then --job.
  if (line.Choices.Basis == BasisChoice::Classic &&
      (!line.Choices.Method.empty() || line.Choices.Spin == SpinChoice::Beta || line.Choices.Job > 0)) {
    error = std::string("--basis classic draws the parameter file's basis of the first job's orbitals; ") +
            (!line.Choices.Method.empty() ? "--method" : line.Choices.Spin == SpinChoice::Beta ? "--spin beta" : "--job") +
            " needs --basis exact or auto";
    return false;
  }
  // Without -o only the cube file is written, so there would be no scene for POV-Ray.
  if (line.Render && !line.Cube.empty() && !line.OutputGiven) {
    error = "--render needs a scene: give -o with --cube";
    return false;
  }
  return true;
}
