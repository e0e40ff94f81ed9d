// The main window: the settings, the three file dialogs and the commands. It
// is also the calculation run's window.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include <QWidget>

#include "shell/calculation_run.h"
#include "shell/settings.h"

class QCheckBox;
class QComboBox;
class QFileDialog;
class QLabel;
class QLineEdit;
class QProgressBar;
class QTemporaryDir;
class QPushButton;
class QToolButton;
class ScenePicture;
class UpDown;

// A file dialog and the file name it keeps from one use to the next.
struct FileDialog {
  QFileDialog* Dialog = nullptr;
  std::string FileName;  // in the file system's encoding
};

class TForm1 : public QWidget, public CalculationWindow {
  Q_OBJECT

 public:
  explicit TForm1(QWidget* parent = nullptr);
  ~TForm1() override;

  // CalculationWindow
  void ShowMessage(const std::string& text, const std::string& title) override;
  void SetCalculateEnabled(bool enabled) override;
  void SetProgress(int position) override;
  bool ShowStructure() const override;
  bool CancelRequested() const override;

  // Makes path the input path, as choosing it in InputDialog does; the
  // program's command-line argument comes here.
  void ChooseInput(const std::string& path);
  // The status line in full: input, parameter file, output, last run.
  std::string StatusText() const;
  // The scene the last successful run wrote; empty before one.
  const std::string& WrittenScene() const { return LastScene; }

  void FormCreate();
  void ParametersButtonClick();
  void InButtonClick();
  void OutButtonClick();
  void CalcButtonClick();
  void HOMOButtonClick(QObject* sender);
  void MoUpDownClick();
  void ScaleUpDownClick();
  void LevelUpDownClick();
  void MoEditChange();
  void ThreshEditChange();
  void CutoffEditChange();
  void BondEditChange();
  void MoEditExit();
  void ThreshEditExit();
  void CutoffEditExit();
  void BondEditExit();
  void CancelButtonClick();
  void SavePictureButtonClick();

  ::Settings Settings;
  FileDialog ParametersDialog;
  FileDialog InputDialog;
  FileDialog OutputDialog;
  FileDialog PictureDialog;

  // Show a modal box: the message, and under it why, when that is known.
  // Replaced by tests so that nothing waits for a user.
  std::function<void(const std::string& text, const std::string& title, const std::string& detail)> MessageFunction;
  // The report of an error that no handler handled.
  std::function<void(const std::string& text)> ErrorReportFunction;

  QLabel* Label1;
  QLabel* Label2;
  QLabel* Label3;
  QLabel* Label4;
  QLabel* Label5;
  QLabel* Label6;
  QLabel* ScaleLabel;
  QLabel* LevelLabel;
  QLineEdit* MoEdit;
  QLineEdit* ThreshEdit;
  QLineEdit* CutoffEdit;
  QLineEdit* BondEdit;
  UpDown* MoUpDown;
  UpDown* ScaleUpDown;
  UpDown* LevelUpDown;
  QToolButton* HOMOButton;
  QToolButton* LUMOButton;
  QPushButton* ParametersButton;
  QPushButton* InButton;
  QPushButton* OutButton;
  QPushButton* CalcButton;
  QCheckBox* StructureCheckBox;
  QProgressBar* ProgressBar;
  // Takes Calculate's place while a run goes on.
  QPushButton* CancelButton;
  QLabel* PictureLabel;
  QComboBox* PictureSizeBox;
  QPushButton* SavePictureButton;
  QLabel* PreviewLabel;
  // The input, the parameter file, the output and what the last run did.
  QLabel* StatusLabel;

  // The POV-Ray program the window runs; tests point it elsewhere.
  std::string PovrayCommand = "povray";
  // Renders the preview and saved pictures in the background.
  ScenePicture* Picture;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  class RunGate;

  void CreatePictureControls();
  void RefreshStatus();
  // The output name follows the input and the orbital until the user
  // chooses one in OutputDialog.
  void FollowInput();
  void StartPreview();
  void PictureFinished(bool rendered, const QString& why);
  std::string PovrayPath() const;

  void SetUpWindow();
  void CreateControls();
  void CreateDialogs();
  void ConnectHandlers();
  // True when the user chose a file.
  bool ExecuteDialog(FileDialog& dialog);
  // The one place where an error that a handler does not handle ends up.
  template <typename Handler>
  void Guarded(Handler&& handler) noexcept;
  void ReportError(const std::string& text) noexcept;

  bool Running = false;
  bool CancelPending = false;
  // The refusal the run showed, held to be shown with the run's reason.
  std::string PendingMessage;
  std::string PendingTitle;
  std::string DerivedOutput;   // the output name the window last made up
  std::string LastRun;         // what the last run did, in words
  std::string LastScene;       // the scene the last run wrote, and from which input
  std::string LastSceneInput;
  std::string SavingTo;        // the PNG a save render is for; empty for the preview
  std::string PictureNote;     // what became of the last picture saved
  std::unique_ptr<QTemporaryDir> PreviewFolder;
  bool PreviewShown = false;
};
