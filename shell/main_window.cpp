// The main window's behaviour: one handler per control event, the run's window
// operations, and the catch point for errors that no handler handles.
#include "shell/main_window.h"

#include <unistd.h>

#include <chrono>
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
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPixmap>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>

#include "shell/default_files.h"
#include "shell/edit_text.h"
#include "shell/homo_lumo.h"
#include "shell/messages.h"
#include "shell/povray.h"
#include "shell/scene_picture.h"
#include "shell/up_down.h"

namespace {

QString Text(const std::string& text) { return QString::fromStdString(text); }
QString Local(const std::string& path) { return QFile::decodeName(path.c_str()); }
std::string Bytes(const QString& path) { return QFile::encodeName(path).toStdString(); }
std::string Absolute(const std::string& path) { return Bytes(QFileInfo(Local(path)).absoluteFilePath()); }
std::string BaseName(const std::string& path) { return Bytes(QFileInfo(Local(path)).fileName()); }

}  // namespace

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
  ExecuteDialog(OutputDialog);
  RefreshStatus();
}

void TForm1::ChooseInput(const std::string& path) {
  InputDialog.FileName = path;
  FollowInput();
  RefreshStatus();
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
  const RunPaths paths{ParametersDialog.FileName, InputDialog.FileName, OutputDialog.FileName};
  const auto start = std::chrono::steady_clock::now();
  RunResult result;
  try {
    RunGate gate(*this);
    result = RunCalculation(*this, paths, Settings);
  } catch (...) {
    LastRun = "The last run stopped with an error; nothing was written.";
    RefreshStatus();
    throw;
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  switch (result.Outcome) {
    case RunOutcome::Success: {
      char elapsed[32];
      std::snprintf(elapsed, sizeof elapsed, "%.2f s", seconds);
      LastRun = "Wrote " + paths.Output + ": orbital " + std::to_string(Settings.MoNumber) + ", " +
                std::to_string(result.Triangles) + " triangles, " + elapsed + ".";
      LastScene = paths.Output;
      LastSceneInput = paths.Input;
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

std::string TForm1::PovrayPath() const { return ScenePicture::Find(PovrayCommand); }

void TForm1::StartPreview() {
  PreviewShown = false;
  PreviewLabel->setPixmap(QPixmap());
  const std::string povray = PovrayPath();
  if (povray.empty()) {
    PreviewLabel->setText(QStringLiteral("POV-Ray is not installed, so the picture cannot be shown.\n"
                                         "Install it with:  %1")
                              .arg(QString::fromLatin1(PovrayInstallHint)));
    return;
  }
  if (!PreviewFolder || !PreviewFolder->isValid()) PreviewFolder = std::make_unique<QTemporaryDir>();
  SavingTo.clear();
  PreviewLabel->setText(QStringLiteral("Rendering the picture..."));
  const QSize size = PreviewLabel->contentsRect().size();
  Picture->Start(povray, Absolute(LastScene), Bytes(PreviewFolder->filePath(QStringLiteral("preview.png"))),
                 size.width(), size.height());
}

void TForm1::SavePictureButtonClick() {
  if (LastScene.empty()) return;
  const std::string povray = PovrayPath();
  if (povray.empty()) {
    return MessageFunction("POV-Ray is not installed.", ErrorTitle,
                           std::string("Install it with: ") + PovrayInstallHint);
  }
  if (!ExecuteDialog(PictureDialog)) return;
  int width = 0, height = 0;
  std::sscanf(PictureSizeBox->currentText().toLatin1().constData(), "%dx%d", &width, &height);
  SavingTo = PictureDialog.FileName;
  PictureNote = "Rendering " + SavingTo + " at " + std::to_string(width) + "x" + std::to_string(height) + "...";
  Picture->Start(povray, Absolute(LastScene), SavingTo, width, height);
  RefreshStatus();
}

void TForm1::PictureFinished(bool rendered, const QString& why) {
  if (SavingTo.empty()) {
    PreviewShown = rendered;
    if (rendered) {
      PreviewLabel->setPixmap(QPixmap(PreviewFolder->filePath(QStringLiteral("preview.png"))));
    } else {
      PreviewLabel->setText(QStringLiteral("POV-Ray could not render the scene:\n") + why);
    }
    return;
  }
  const std::string saved = SavingTo;
  SavingTo.clear();
  if (!rendered) {
    PictureNote = "Picture " + saved + " not saved.";
    if (!PreviewShown) PreviewLabel->setText(QStringLiteral("No picture: POV-Ray failed."));
    RefreshStatus();
    return MessageFunction("Cannot save the picture.", ErrorTitle, Bytes(why));
  }
  PictureNote = "Saved " + saved + ".";
  // A save started while the preview rendered cancelled it: show the saved one.
  if (!PreviewShown) {
    const QPixmap picture(Local(saved));
    PreviewLabel->setPixmap(picture.scaled(PreviewLabel->contentsRect().size(), Qt::KeepAspectRatio,
                                           Qt::SmoothTransformation));
    PreviewShown = !picture.isNull();
  }
  RefreshStatus();
}

std::string TForm1::StatusText() const {
  const std::string& input = InputDialog.FileName;
  std::string text = "Input: " + (input.empty() ? std::string("none chosen") : input);
  text += "\nParameters: " + ParametersDialog.FileName;
  if (access(ParametersDialog.FileName.c_str(), R_OK) != 0) text += " (not found)";
  text += "\nOutput: " + OutputDialog.FileName;
  if (!LastScene.empty() && !input.empty() && Absolute(LastScene) == Absolute(OutputDialog.FileName) &&
      Absolute(LastSceneInput) != Absolute(input)) {
    text += " (holds the scene of " + BaseName(LastSceneInput) + "; Calculate replaces it)";
  }
  text += "\n" + (LastRun.empty() ? std::string("No run yet.") : LastRun);
  if (!PictureNote.empty()) text += " " + PictureNote;
  return text;
}

void TForm1::RefreshStatus() {
  const QString full = Local(StatusText());
  const QFontMetrics metrics(StatusLabel->font());
  QStringList lines = full.split(QLatin1Char('\n'));
  // Long paths are shortened in the middle; the tooltip has them whole.
  for (QString& line : lines) line = metrics.elidedText(line, Qt::ElideMiddle, StatusLabel->width());
  StatusLabel->setText(lines.join(QLatin1Char('\n')));
  StatusLabel->setToolTip(full);
}

void TForm1::HOMOButtonClick(QObject* sender) {
  const bool lumo = sender == LUMOButton;
  int number = Settings.MoNumber;
  switch (SelectHomoLumo(InputDialog.FileName, lumo, number)) {
    case HomoLumoOutcome::NoInputFile:
      return ShowMessage(NoInputMessage, ErrorTitle);
    case HomoLumoOutcome::NotFound:
      return MessageFunction(NoHomoLumoMessage, ErrorTitle, HomoLumoFailure(InputDialog.FileName));
    case HomoLumoOutcome::Found:
      Settings.MoNumber = number;
      MoEdit->setText(Text(SettingText(Settings.MoNumber)));
      return;
  }
}

void TForm1::MoUpDownClick() {
  Settings.MoNumber = MoUpDown->Position();
  MoEdit->setText(Text(SettingText(Settings.MoNumber)));
}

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
  if (!ParseOrbitalNumber(MoEdit->text().toStdString(), number)) return;
  Settings.MoNumber = number;
  MoUpDown->SetPosition(number);
  FollowInput();
  RefreshStatus();
}

void TForm1::ThreshEditChange() {
  float value = 0.0f;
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

void TForm1::MoEditExit() { MoEdit->setText(Text(SettingText(Settings.MoNumber))); }
void TForm1::ThreshEditExit() { ThreshEdit->setText(Text(SettingText(Settings.Threshold))); }
void TForm1::CutoffEditExit() { CutoffEdit->setText(Text(SettingText(Settings.Cutoff))); }
void TForm1::BondEditExit() { BondEdit->setText(Text(SettingText(Settings.BondLength))); }
