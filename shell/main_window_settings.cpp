// The main window's settings: the up-down buttons and the edits, each kept
// in step with the setting it shows.
#include <QLabel>
#include <QLineEdit>

#include "shell/edit_text.h"
#include "shell/main_window.h"
#include "shell/up_down.h"
#include "shell/window_text.h"

using namespace window_text;

// The up-down's position becomes the setting, and the edit is then rewritten from the setting.
// This way it shows the same text that SettingText gives for this value elsewhere.
void TForm1::MoUpDownClick() {
  Settings.MoNumber = MoUpDown->Position();
  MoEdit->setText(Text(SettingText(Settings.MoNumber)));
}

// Scale and level are shown in labels, not edits. adjustSize lets each label grow or shrink to fit
// its new text, for example when a value goes from one digit to two.
void TForm1::ScaleUpDownClick() {
  Settings.Scale = ScaleUpDown->Position();
  ScaleLabel->setText(Text(SettingText(Settings.Scale)));
  ScaleLabel->adjustSize();
}

void TForm1::LevelUpDownClick() {
  Settings.Level = LevelUpDown->Position();
  LevelLabel->setText(Text(SettingText(Settings.Level)));
  LevelLabel->adjustSize();
}

void TForm1::MoEditChange() {
  int number = 0;
  // Text that is not an orbital number, such as a half-typed entry, leaves the setting and the
  // up-down as they were. MoEditExit puts the setting's text back when the edit is left.
  if (!ParseOrbitalNumber(MoEdit->text().toStdString(), number)) return;
  Settings.MoNumber = number;
  MoUpDown->SetPosition(number);
  FollowInput();
  RefreshStatus();
}

void TForm1::ThreshEditChange() {
  float value = 0.0f;
  // A failed parse keeps the last good value, and the matching Exit handler below later replaces
  // the typed text with it.
  if (ParseReal(ThreshEdit->text().toStdString(), value)) Settings.Threshold = value;
}

void TForm1::CutoffEditChange() {
  float value = 0.0f;
  if (ParseReal(CutoffEdit->text().toStdString(), value)) Settings.Cutoff = value;
}

void TForm1::BondEditChange() {
  float value = 0.0f;
  if (ParseReal(BondEdit->text().toStdString(), value)) Settings.BondLength = value;
}

// On leaving an edit, its text is rewritten from the setting, so anything left unparsable goes
// back to the value in use.
void TForm1::MoEditExit() { MoEdit->setText(Text(SettingText(Settings.MoNumber))); }
void TForm1::ThreshEditExit() { ThreshEdit->setText(Text(SettingText(Settings.Threshold))); }
void TForm1::CutoffEditExit() { CutoffEdit->setText(Text(SettingText(Settings.Cutoff))); }
void TForm1::BondEditExit() { BondEdit->setText(Text(SettingText(Settings.BondLength))); }
