// Steps every run over a window shares: refusing with a message box and
// returning the window to idle however the run ends.
#pragma once

#include <string>
#include <utility>

#include "shell/calculation_run.h"
#include "shell/messages.h"

// Returns the window to idle however the run ends once Calculate is disabled.
class IdleOnExit {
 public:
  explicit IdleOnExit(CalculationWindow& window) : Window(window) { Window.SetCalculateEnabled(false); }
  ~IdleOnExit() {
    Window.SetProgress(0);
    Window.SetCalculateEnabled(true);
  }
  IdleOnExit(const IdleOnExit&) = delete;
  IdleOnExit& operator=(const IdleOnExit&) = delete;

 private:
  CalculationWindow& Window;
};

inline RunResult Refuse(CalculationWindow& window, RunOutcome outcome, const char* message, std::string detail) {
  window.ShowMessage(message, ErrorTitle);
  return {outcome, std::move(detail), 0};
}
