// The command line of dezoduvo-cli.
#pragma once

#include <string>
#include <vector>

#include "cli/look_options.h"
#include "shell/orbital_run.h"
#include "shell/settings.h"

struct CommandLine {
  enum class Action { Run, Help, Version };
  Action What = Action::Run;
  Settings Values;
  std::string Input;
  std::string Output = "out.pov";
  std::string Parameters;  // empty: look in the working directory, then the installed copy
  enum class Pick { Number, Homo, Lumo, Frontier };
  Pick Orbital = Pick::Number;
  // With Pick::Number: the orbitals of -m, in the order given; one scene each
  // when there are several.
  std::vector<int> Orbitals{1};
  bool ShowStructure = true;
  bool Render = false;
  int RenderWidth = 800;
  int RenderHeight = 600;
  bool Quiet = false;
  bool Force = false;
  LookOptions Look;
  OrbitalChoices Choices;
  bool OutputGiven = false;  // -o was given: with --cube, both files are written
  std::string Cube;
  bool List = false;         // print the orbitals of the input and stop
};

// False, with a message, when the arguments are not usable.
bool ParseArguments(const std::vector<std::string>& arguments, CommandLine& line, std::string& error);

extern const char* const UsageText;
