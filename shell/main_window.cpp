// The main window's behaviour: one handler per control event, the run's window
// operations, and the catch point for errors that no handler handles.
#include "shell/main_window.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <climits>
#include <cstdio>
#include <filesystem>
#include <new>
#include <system_error>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFocusEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPixmap>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>

#include "mopac/frontier.h"
#include "scene/orbital_caption.h"
#include "shell/default_files.h"
#include "shell/edit_text.h"
#include "shell/homo_lumo.h"
#include "shell/messages.h"
#include "shell/orbital_dialog.h"
#include "shell/povray.h"
#include "shell/scene_picture.h"
#include "shell/up_down.h"
#include "shell/window_text.h"

using namespace window_text;

// While a run holds the thread, the window still takes events so that the
// progress bar paints and a cancel is seen; every other input is dropped,
// so no handler starts inside the run.
class TForm1::RunGate : public QObject {
 public:
  explicit RunGate(TForm1& form) : Form(form) {
    Form.Running = true;
    Form.CancelPending = false;
    qApp->installEventFilter(this);
  }
  ~RunGate() override {
    qApp->removeEventFilter(this);
    Form.Running = false;
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    // A window passes input on to its widgets: judged there.
    if (watched->isWindowType()) return false;
    switch (event->type()) {
      case QEvent::KeyPress:
        if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) Form.CancelPending = true;
        return true;
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonRelease:
      case QEvent::MouseButtonDblClick:
      case QEvent::MouseMove:
        return watched != Form.CancelButton;
      case QEvent::Close:
        event->ignore();
        return true;
      case QEvent::KeyRelease:
      case QEvent::ShortcutOverride:
      case QEvent::Shortcut:
      case QEvent::Wheel:
      case QEvent::ContextMenu:
      case QEvent::InputMethod:
      case QEvent::TouchBegin:
      case QEvent::TouchUpdate:
      case QEvent::TouchEnd:
      case QEvent::TabletPress:
      case QEvent::TabletRelease:
      case QEvent::Drop:
        return true;
      default:
        return false;
    }
  }

 private:
  TForm1& Form;
};

TForm1::TForm1(QWidget* parent) : QWidget(parent) {
  MessageFunction = [this](const std::string& text, const std::string& title, const std::string& detail) {
    QMessageBox box(QMessageBox::NoIcon, Text(title), Text(text), QMessageBox::Ok, this);
    if (!detail.empty()) {
      box.setInformativeText(Local(detail));
      // Reasons name whole paths: a box as narrow as "Input file error."
      // would break them into a column of fragments.
      box.setStyleSheet(QStringLiteral("QLabel { min-width: 380px; }"));
    }
    box.exec();
  };
  ErrorReportFunction = [this](const std::string& text) {
    QMessageBox box(QMessageBox::Critical, QString::fromLatin1(ApplicationTitle), Text(text), QMessageBox::Ok, this);
    box.exec();
  };

  Picture = new ScenePicture(this);
  connect(Picture, &ScenePicture::Finished, this, [this](bool rendered, const QString& why) {
    Guarded([&] { PictureFinished(rendered, why); });
  });

  SetUpWindow();
  CreateControls();
  CreatePictureControls();
  CreateDrawingControls();
  // No input yet: no spin to choose.
  ShowSpinChoice();
  CreateDialogs();
  ConnectHandlers();
  Guarded([this] { FormCreate(); });
}

// A render still going on must not outlive the folder it writes into.
TForm1::~TForm1() { Picture->Cancel(); }

void TForm1::ConnectHandlers() {
  const auto guard = [this](void (TForm1::*handler)()) {
    return [this, handler] { Guarded([&] { (this->*handler)(); }); };
  };
  connect(ParametersButton, &QPushButton::clicked, this, guard(&TForm1::ParametersButtonClick));
  connect(InButton, &QPushButton::clicked, this, guard(&TForm1::InButtonClick));
  connect(OutButton, &QPushButton::clicked, this, guard(&TForm1::OutButtonClick));
  connect(CalcButton, &QPushButton::clicked, this, guard(&TForm1::CalcButtonClick));
  connect(CancelButton, &QPushButton::clicked, this, guard(&TForm1::CancelButtonClick));
  connect(SavePictureButton, &QPushButton::clicked, this, guard(&TForm1::SavePictureButtonClick));
  connect(OrbitalsButton, &QPushButton::clicked, this, guard(&TForm1::OrbitalsButtonClick));
  for (QToolButton* button : {HOMOButton, LUMOButton}) {
    connect(button, &QToolButton::clicked, this, [this, button] { Guarded([&] { HOMOButtonClick(button); }); });
  }
  connect(MoUpDown, &UpDown::Click, this, guard(&TForm1::MoUpDownClick));
  connect(ScaleUpDown, &UpDown::Click, this, guard(&TForm1::ScaleUpDownClick));
  connect(LevelUpDown, &UpDown::Click, this, guard(&TForm1::LevelUpDownClick));
  connect(MoEdit, &QLineEdit::textChanged, this, guard(&TForm1::MoEditChange));
  connect(ThreshEdit, &QLineEdit::textChanged, this, guard(&TForm1::ThreshEditChange));
  connect(CutoffEdit, &QLineEdit::textChanged, this, guard(&TForm1::CutoffEditChange));
  connect(BondEdit, &QLineEdit::textChanged, this, guard(&TForm1::BondEditChange));
  for (QLineEdit* edit : {MoEdit, ThreshEdit, CutoffEdit, BondEdit}) edit->installEventFilter(this);
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusOut) {
    // Switching to another window or opening the edit's context menu does not
    // leave the edit: the text being typed stays as it is.
    const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
    if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
      if (watched == MoEdit) Guarded([this] { MoEditExit(); });
      if (watched == ThreshEdit) Guarded([this] { ThreshEditExit(); });
      if (watched == CutoffEdit) Guarded([this] { CutoffEditExit(); });
      if (watched == BondEdit) Guarded([this] { BondEditExit(); });
    }
  }
  return QWidget::eventFilter(watched, event);
}

template <typename Handler>
void TForm1::Guarded(Handler&& handler) noexcept {
  try {
    handler();
  } catch (const std::bad_alloc&) {
    ReportError(OutOfMemoryMessage);
  } catch (const std::exception& error) {
    ReportError(error.what());
  } catch (...) {
    ReportError(UnknownErrorMessage);
  }
}

void TForm1::ReportError(const std::string& text) noexcept {
  try {
    // Whatever the handler left half done, the window is idle again.
    SetProgress(0);
    SetCalculateEnabled(true);
    ErrorReportFunction(text);
  } catch (...) {
    // The report itself failed (no memory for a box): the window stays usable.
  }
}

void TForm1::ShowMessage(const std::string& text, const std::string& title) {
  // A run's refusal is shown once the run is over, with the run's reason.
  if (Running) {
    PendingMessage = text;
    PendingTitle = title;
    return;
  }
  MessageFunction(text, title, std::string());
}

void TForm1::SetCalculateEnabled(bool enabled) {
  CalcButton->setEnabled(enabled);
  QPushButton* shown = enabled ? CalcButton : CancelButton;
  QPushButton* hidden = enabled ? CancelButton : CalcButton;
  const bool focused = hidden->hasFocus();
  shown->show();
  if (focused) shown->setFocus(Qt::OtherFocusReason);
  hidden->hide();
  // The run holds the thread: paint now.
  shown->repaint();
}

void TForm1::SetProgress(int position) {
  ProgressBar->setValue(position);
  ProgressBar->repaint();
  // Escape and Cancel are the only input the gate lets through.
  if (Running) QCoreApplication::processEvents();
}

bool TForm1::ShowStructure() const { return StructureCheckBox->isChecked(); }

bool TForm1::CancelRequested() const { return CancelPending; }

void TForm1::FormCreate() {
  std::error_code error;
  const std::filesystem::path folder = std::filesystem::current_path(error);
  // The separator is added even after "/", which still names the file.
  const std::string local = error ? std::string(ParameterFileName) : folder.native() + "/" + ParameterFileName;
  // A program started from a desktop menu works in the home folder: without
  // a pm3r.txt there, the installed copy serves, as on the command line.
  ParametersDialog.FileName = DefaultParameterPath(local);
  RefreshStatus();
}

bool TForm1::ExecuteDialog(FileDialog& dialog) {
  if (!dialog.FileName.empty()) {
    const QFileInfo current(Local(dialog.FileName));
    dialog.Dialog->setDirectory(current.absolutePath());
    dialog.Dialog->selectFile(current.fileName());
  }
  if (dialog.Dialog->exec() != QDialog::Accepted) return false;
  const QStringList chosen = dialog.Dialog->selectedFiles();
  if (chosen.isEmpty()) return false;
  dialog.FileName = Bytes(chosen.first());
  return true;
}

void TForm1::ParametersButtonClick() {
  ExecuteDialog(ParametersDialog);
  RefreshStatus();
}

void TForm1::InButtonClick() {
  if (ExecuteDialog(InputDialog)) ChooseInput(InputDialog.FileName);
}

void TForm1::OutButtonClick() {
  // The dialog opens on the type of the name kept: scene or cube file.
  const bool cube = IsCubeName(OutputDialog.FileName);
  OutputDialog.Dialog->selectNameFilter(OutputDialog.Dialog->nameFilters().value(cube ? 1 : 0));
  OutputDialog.Dialog->setDefaultSuffix(cube ? QStringLiteral("cube") : QStringLiteral("pov"));
  ExecuteDialog(OutputDialog);
  RefreshStatus();
}

void TForm1::ChooseInput(const std::string& path) {
  InputDialog.FileName = path;
  // Read now: the spin choice is offered only for a UHF input.
  if (!path.empty()) CurrentInput();
  FollowInput();
  RefreshStatus();
}

OrbitalChoices TForm1::Choices() const {
  OrbitalChoices choices;
  // Unchecked is the command line's default: the classic basis wherever it
  // draws the file, MOPAC's where it cannot.
  choices.Basis = ExactCheckBox->isChecked() ? BasisChoice::Exact : BasisChoice::Auto;
  // The spin counts only where it is offered: for the UHF input last read.
  choices.Spin = !SpinBox->isHidden() && SpinBox->currentIndex() == 1 ? SpinChoice::Beta : SpinChoice::Alpha;
  return choices;
}

LookRequest TForm1::Look() const {
  LookRequest request;
  if (LookBox->currentIndex() == 1) request.Camera = SceneLook::View::Fit;
  if (LookBox->currentIndex() == 2) request.Publication = true;
  request.Label = CaptionCheckBox->isChecked();
  return request;
}

double TForm1::PictureAspect() const {
  int width = 0, height = 0;
  std::sscanf(PictureSizeBox->currentText().toLatin1().constData(), "%dx%d", &width, &height);
  return width > 0 && height > 0 ? static_cast<double>(width) / height : 4.0 / 3.0;
}

const InputRun& TForm1::CurrentInput() {
  const std::string& path = InputDialog.FileName;
  const std::string key = FileKey(path);
  if (key != InputKey) {
    InputKey.clear();
    InputOpened = ReadInputRun(path, OrbitalChoices(), Input);
    InputKey = key;
    ShowSpinChoice();
  }
  return Input;
}

void TForm1::ShowSpinChoice() {
  const bool unrestricted = Input.Read && Input.Run.Unrestricted();
  SpinLabel->setVisible(unrestricted);
  SpinBox->setVisible(unrestricted);
  // The frame closes under the last control shown.
  const QWidget* last = unrestricted ? static_cast<QWidget*>(SpinBox) : CaptionCheckBox;
  DrawingGroup->resize(DrawingGroup->width(), last->geometry().bottom() + 9);
}

void TForm1::FollowInput() {
  // Only the start-up name or one the window made up gives way; a name the
  // user chose stays, whatever the input.
  const bool follows = OutputDialog.FileName == "out.pov" || OutputDialog.FileName == DerivedOutput;
  if (follows && !InputDialog.FileName.empty()) {
    DerivedOutput = SceneNameForInput(InputDialog.FileName, Settings.MoNumber);
    OutputDialog.FileName = DerivedOutput;
  }
}

void TForm1::CalcButtonClick() {
  // The scene is about to be replaced: a picture of it is no longer wanted.
  PictureNote.clear();
  if (Picture->Busy()) {
    Picture->Cancel();
    if (!SavingTo.empty()) PictureNote = "Picture " + SavingTo + " not saved: a new run began.";
  }
  FollowInput();
  PendingMessage.clear();
  RunNote.clear();
  const RunPaths paths{ParametersDialog.FileName, InputDialog.FileName, OutputDialog.FileName};
  // Read before the run, and kept: the HOMO, the list and the next run use it.
  const InputRun* input = paths.Input.empty() ? nullptr : &CurrentInput();
  const OrbitalChoices choices = Choices();
  const LookRequest request = Look();
  ::Settings values = Settings;
  values.Scale = std::max(values.Scale, MinimumScale(request));
  RunExtras extras;
  extras.Look = ResolveLook(request, PictureAspect());
  if (request.Label && input) {
    int homo = 0;
    std::string unused;
    FindHomo(paths.Input, *input, choices, homo, unused);
    extras.Look.Caption =
        CaptionText(CaptionOf(input->Run, input->Read ? ChosenSet(input->Run, choices.Spin) : nullptr,
                              values.MoNumber, homo));
  }
  const bool cubeOnly = IsCubeName(paths.Output);
  if (cubeOnly) {
    extras.Cube = paths.Output;
    extras.Scene = false;
  }
  const auto start = std::chrono::steady_clock::now();
  RunResult result;
  std::string note;
  bool exact = false;
  try {
    // For the status line; it reads the parameter file as the run does.
    std::string reason;
    exact = input && DrawsExact(*input, choices, paths.Parameters, reason);
    RunGate gate(*this);
    result = RunOrbital(*this, paths, values, extras, choices, input, &note);
  } catch (...) {
    LastRun = "The last run stopped with an error; nothing was written.";
    RefreshStatus();
    throw;
  }
  RunNote = WindowWords(note);
  result.Detail = WindowWords(result.Detail);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  switch (result.Outcome) {
    case RunOutcome::Success: {
      char elapsed[32];
      std::snprintf(elapsed, sizeof elapsed, "%.2f s", seconds);
      // Which orbital, in which basis, at which scale: all may differ from the form.
      std::string orbital = "orbital " + std::to_string(Settings.MoNumber);
      if (choices.Spin == SpinChoice::Beta) orbital += " beta";
      if (exact) orbital += " in MOPAC's basis";
      if (values.Scale != Settings.Scale) {
        orbital += " at scale " + std::to_string(values.Scale) + " (publication look)";
      }
      if (cubeOnly) {
        // A cube file holds numbers, not a scene: nothing to show or render.
        LastRun = "Wrote the Gaussian cube file " + paths.Output + " (no scene): " + orbital + ", " + elapsed + ".";
        LastScene.clear();
        LastSceneInput.clear();
        SavePictureButton->setEnabled(false);
        PreviewShown = false;
        PreviewLabel->setPixmap(QPixmap());
        PreviewLabel->setText(QStringLiteral("A cube file has no picture. Choose a .pov output file with "
                                             "\"Out file...\" to see the orbital here."));
        break;
      }
      LastRun = "Wrote " + paths.Output + ": " + orbital + ", " + std::to_string(result.Triangles) + " triangles, " +
                elapsed + ".";
      LastScene = paths.Output;
      LastSceneInput = paths.Input;
      // POV-Ray's own camera, which the classic view keeps, is 4:3.
      SceneAspect = extras.Look.Camera == SceneLook::View::Fit ? extras.Look.Aspect : 4.0 / 3.0;
      PictureDialog.FileName = PictureName(Absolute(LastScene));
      SavePictureButton->setEnabled(true);
      StartPreview();
      break;
    }
    case RunOutcome::Cancelled:
      LastRun = "Cancelled: nothing written; " + paths.Output + " is as it was.";
      break;
    default:
      LastRun = PendingMessage + " " + result.Detail;
      break;
  }
  RefreshStatus();
  if (!PendingMessage.empty()) MessageFunction(PendingMessage, PendingTitle, result.Detail);
}

void TForm1::CancelButtonClick() { CancelPending = true; }

void TForm1::HOMOButtonClick(QObject* sender) {
  const bool lumo = sender == LUMOButton;
  const std::string& path = InputDialog.FileName;
  if (path.empty()) return ShowMessage(NoInputMessage, ErrorTitle);
  int homo = 0;
  std::string why;
  // The command line's rule: the count of filled levels for the text outputs
  // the classic program read, MOPAC's record for the rest.
  if (!FindHomo(path, CurrentInput(), Choices(), homo, why)) {
    return MessageFunction(NoHomoLumoMessage, ErrorTitle, why);
  }
  // A LUMO past the last orbital is left for the reader to refuse.
  Settings.MoNumber = lumo && homo < INT_MAX ? homo + 1 : homo;
  MoEdit->setText(Text(SettingText(Settings.MoNumber)));
}

void TForm1::OrbitalsButtonClick() {
  const std::string& path = InputDialog.FileName;
  if (path.empty()) return ShowMessage(NoInputMessage, ErrorTitle);
  const InputRun& input = CurrentInput();
  if (!input.Read) {
    return MessageFunction(InputErrorMessage, ErrorTitle, InputOpened ? path + ": " + input.Why : input.Why);
  }
  const MopacRun& run = input.Run;
  // As --list marks them: the record's HOMO of each spin.
  const int homoAlpha = run.Sets.empty() ? 0 : HomoNumber(run, run.Sets[0]);
  const int homoBeta = run.Unrestricted() ? HomoNumber(run, run.Sets[1]) : 0;
  const OrbitalSet::SpinKind spin = Choices().Spin == SpinChoice::Beta ? OrbitalSet::SpinKind::Beta
                                                                      : OrbitalSet::SpinKind::Alpha;
  OrbitalDialog dialog(run, homoAlpha, homoBeta, Settings.MoNumber, spin, this);
  dialog.setWindowTitle(QStringLiteral("Orbitals of ") + Local(BaseName(path)));
  int number = 0;
  OrbitalSet::SpinKind chosen = spin;
  if (dialog.exec() != QDialog::Accepted || !dialog.Chosen(number, chosen)) return;
  if (chosen != OrbitalSet::SpinKind::Closed) SpinBox->setCurrentIndex(chosen == OrbitalSet::SpinKind::Beta ? 1 : 0);
  Settings.MoNumber = number;
  MoEdit->setText(Text(SettingText(Settings.MoNumber)));
  RefreshStatus();
}
