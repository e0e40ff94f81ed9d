// The design of the main window: its controls, where they stand, what they
// say, and the three file dialogs.
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QToolButton>

#include "shell/main_window.h"
#include "shell/messages.h"
#include "shell/up_down.h"

namespace {

// Packaged as fonts-dejavu-core, present on every Debian desktop. Sizes are
// in pixels because the controls are: the captions fit whatever the DPI.
constexpr const char* WindowFontFamily = "DejaVu Sans";
constexpr int WindowFontPixels = 10;
constexpr const char* SpeedButtonFontFamily = "DejaVu Serif";
constexpr int SpeedButtonFontPixels = 8;

// The label sizes itself to its caption with adjustSize, so callers give only the top-left corner;
// the object name is the field name used in CreateControls.
QLabel* MakeLabel(QWidget* parent, const char* name, const char* caption, int left, int top) {
  auto* label = new QLabel(QString::fromLatin1(caption), parent);
  label->setObjectName(QString::fromLatin1(name));
  label->move(left, top);
  label->adjustSize();
  return label;
}

QLineEdit* MakeEdit(QWidget* parent, const char* name, const char* text, QRect geometry) {
  auto* edit = new QLineEdit(QString::fromLatin1(text), parent);
  edit->setObjectName(QString::fromLatin1(name));
  edit->setGeometry(geometry);
  return edit;
}

// Every up-down made here has a minimum of 1; only the maximum and the starting position vary, for
// example MoUpDown runs from 1 to 200 and starts at 1.
UpDown* MakeUpDown(QWidget* parent, const char* name, std::int16_t maximum, std::int16_t position,
                   QRect geometry) {
  auto* upDown = new UpDown(1, maximum, position, parent);
  upDown->setObjectName(QString::fromLatin1(name));
  upDown->setGeometry(geometry);
  return upDown;
}

// One helper serves QToolButton, QPushButton and QCheckBox, since all three take a caption with
// setText; the hint becomes the tooltip.
template <typename Button>
Button* MakeButton(QWidget* parent, const char* name, const char* caption, const char* hint, QRect geometry) {
  auto* button = new Button(parent);
  button->setText(QString::fromLatin1(caption));
  button->setObjectName(QString::fromLatin1(name));
  button->setToolTip(QString::fromLatin1(hint));
  button->setGeometry(geometry);
  return button;
}

// Each dialog is a child of the window, so Qt deletes it with the window. The file mode and accept
// mode decide between opening an existing file and saving under any name.
QFileDialog* MakeDialog(QWidget* parent, const char* name, const char* title, QStringList filters,
                        QFileDialog::FileMode mode, QFileDialog::AcceptMode accept) {
  auto* dialog = new QFileDialog(parent, QString::fromLatin1(title));
  dialog->setObjectName(QString::fromLatin1(name));
  // The same dialog on every desktop, and one that tests can drive.
  dialog->setOption(QFileDialog::DontUseNativeDialog);
  // A scene file is meant to be replaced run after run.
  dialog->setOption(QFileDialog::DontConfirmOverwrite);
  dialog->setNameFilters(filters);
  dialog->setFileMode(mode);
  dialog->setAcceptMode(accept);
  return dialog;
}

}  // namespace

// The window cannot be resized, so the fixed pixel geometry given to every control in
// CreateControls and CreatePictureControls stays valid.
void TForm1::SetUpWindow() {
  setObjectName(QStringLiteral("Form1"));
  setWindowTitle(QString::fromLatin1(ApplicationTitle));
  QFont font(QString::fromLatin1(WindowFontFamily));
  font.setPixelSize(WindowFontPixels);
  setFont(font);
  // Only the window text colour is forced to black; every other palette role keeps the style's
  // colour.
  QPalette colours = palette();
  colours.setColor(QPalette::WindowText, Qt::black);
  setPalette(colours);
  move(35, 108);
  // The designed form on the left, the picture beside it, the status below.
  setFixedSize(584, 320);
}

// The left-hand form is built with absolute pixel geometry. The starting values shown here are the
// window's defaults until something else sets them.
void TForm1::CreateControls() {
  Label5 = MakeLabel(this, "Label5", "MO number:", 8, 8);
  // The "1" agrees with MoUpDown's starting position of 1.
  MoEdit = MakeEdit(this, "MoEdit", "1", {72, 8, 33, 21});
  MoUpDown = MakeUpDown(this, "MoUpDown", 200, 1, {120, 8, 16, 17});
  HOMOButton = MakeButton<QToolButton>(this, "HOMOButton", "HOMO", "Select the HOMO", {152, 8, 33, 25});
  LUMOButton = MakeButton<QToolButton>(this, "LUMOButton", "LUMO", "Select the LUMO", {192, 8, 33, 25});
  Label1 = MakeLabel(this, "Label1", "Scale:", 8, 32);
  // The caption "4" must agree with ScaleUpDown's starting position of 4, just as LevelLabel's "3"
  // must agree with LevelUpDown's 3. If either pair is changed alone, the label shows a number the
  // up-down does not hold until the first click.
  ScaleLabel = MakeLabel(this, "ScaleLabel", "4", 72, 32);
  ScaleUpDown = MakeUpDown(this, "ScaleUpDown", 100, 4, {120, 32, 17, 17});
  ParametersButton =
      MakeButton<QPushButton>(this, "ParametersButton", "Parameters...", "Choose MNDO parameters", {152, 40, 75, 25});
  Label2 = MakeLabel(this, "Label2", "Threshold:", 8, 56);
  ThreshEdit = MakeEdit(this, "ThreshEdit", "0.05", {72, 56, 33, 21});
  InButton = MakeButton<QPushButton>(this, "InButton", "In file...", "Choose MOPAC input file", {152, 72, 75, 25});
  Label3 = MakeLabel(this, "Label3", "Accuracy:", 8, 80);
  LevelLabel = MakeLabel(this, "LevelLabel", "3", 72, 80);
  LevelUpDown = MakeUpDown(this, "LevelUpDown", 100, 3, {120, 80, 16, 17});
  Label4 = MakeLabel(this, "Label4", "Cutoff:", 8, 104);
  CutoffEdit = MakeEdit(this, "CutoffEdit", "3.5", {72, 104, 33, 21});
  CutoffEdit->setToolTip(QStringLiteral("AO cutoff radius"));
  OutButton = MakeButton<QPushButton>(this, "OutButton", "Out file...", "Choose POV output file", {152, 104, 75, 25});
  Label6 = MakeLabel(this, "Label6", "Bond length:", 8, 136);
  BondEdit = MakeEdit(this, "BondEdit", "1.6", {72, 136, 33, 21});
  CalcButton = MakeButton<QPushButton>(this, "CalcButton", "Calculate", "Calculate orbital", {152, 136, 75, 25});
  StructureCheckBox =
      MakeButton<QCheckBox>(this, "StructureCheckBox", "Show structure", "Display cylinder model", {8, 160, 97, 17});
  StructureCheckBox->setChecked(true);
  ProgressBar = new QProgressBar(this);
  ProgressBar->setObjectName(QStringLiteral("ProgressBar"));
  ProgressBar->setGeometry(8, 184, 225, 17);
  // With a range of 0 to 100 and the text hidden, only the bar itself shows how far a run has
  // gone.
  ProgressBar->setRange(0, 100);
  ProgressBar->setValue(0);
  ProgressBar->setTextVisible(false);

  QFont speedButtonFont(QString::fromLatin1(SpeedButtonFontFamily));
  speedButtonFont.setPixelSize(SpeedButtonFontPixels);
  // Both HOMO and LUMO get the smaller serif font.
  for (QToolButton* button : {HOMOButton, LUMOButton}) {
    button->setFont(speedButtonFont);
    // Like a speed button: clicking it leaves the focus, and so the edit
    // being typed into, where it was.
    button->setFocusPolicy(Qt::NoFocus);
  }

  // The array lists the widgets in tab order. Each setTabOrder(a, b) call puts b right after a, so
  // linking neighbours pair by pair builds the whole chain. The pointers are const here, so
  // const_cast is needed because setTabOrder takes non-const ones.
  const QWidget* tabOrder[] = {StructureCheckBox, InButton, OutButton, ScaleUpDown, LevelUpDown,
                               ParametersButton,  CalcButton, ProgressBar, MoEdit, MoUpDown,
                               ThreshEdit,        CutoffEdit, BondEdit};
  // Starting at 1 links element i-1 to element i. For example, i = 1 links StructureCheckBox to
  // InButton, and the 13 widgets take 12 calls.
  for (std::size_t i = 1; i < std::size(tabOrder); ++i) {
    setTabOrder(const_cast<QWidget*>(tabOrder[i - 1]), const_cast<QWidget*>(tabOrder[i]));
  }
}

// Sizes offered for a saved picture; the preview renders at its own size.
const char* const PictureSizes[] = {"640x480", "800x600", "1024x768", "1600x1200", "1920x1080", "3200x2400"};

// Must run after CreateControls: it copies CalcButton's geometry and continues the tab chain from
// BondEdit.
void TForm1::CreatePictureControls() {
  // Cancel takes exactly CalcButton's place; it stays hidden until a run needs it.
  CancelButton = MakeButton<QPushButton>(this, "CancelButton", "Cancel", "Stop the calculation (Esc)",
                                         CalcButton->geometry());
  CancelButton->hide();
  PictureLabel = MakeLabel(this, "PictureLabel", "Picture:", 8, 214);
  PictureSizeBox = new QComboBox(this);
  PictureSizeBox->setObjectName(QStringLiteral("PictureSizeBox"));
  PictureSizeBox->setToolTip(QStringLiteral("Size of the saved picture in pixels"));
  PictureSizeBox->setGeometry(56, 210, 89, 21);
  // SavePictureButtonClick reads each entry with "%dx%d", so any new size must keep the
  // WIDTHxHEIGHT form.
  for (const char* size : PictureSizes) PictureSizeBox->addItem(QString::fromLatin1(size));
  // Index 1 selects "800x600" as the starting size of a saved picture.
  PictureSizeBox->setCurrentIndex(1);
  SavePictureButton = MakeButton<QPushButton>(this, "SavePictureButton", "Save PNG...",
                                              "Render the scene into a PNG file", {152, 208, 75, 25});
  // The button starts disabled because there is no scene to render yet.
  SavePictureButton->setEnabled(false);

  PreviewLabel = new QLabel(QStringLiteral("The picture of the scene appears here after Calculate."), this);
  PreviewLabel->setObjectName(QStringLiteral("PreviewLabel"));
  // StartPreview takes its render size from this panel's contents rectangle.
  PreviewLabel->setGeometry(256, 8, 320, 240);
  PreviewLabel->setFrameShape(QFrame::Panel);
  PreviewLabel->setFrameShadow(QFrame::Sunken);
  PreviewLabel->setAlignment(Qt::AlignCenter);
  PreviewLabel->setWordWrap(true);

  StatusLabel = new QLabel(this);
  StatusLabel->setObjectName(QStringLiteral("StatusLabel"));
  StatusLabel->setGeometry(8, 256, 568, 58);
  StatusLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  // Plain text makes paths that contain characters such as < or & show as they are.
  StatusLabel->setTextFormat(Qt::PlainText);

  setTabOrder(BondEdit, PictureSizeBox);
  setTabOrder(PictureSizeBox, SavePictureButton);
}

// InputDialog starts with no file name, so StatusText reports "none chosen". The output and
// parameter dialogs start with out.pov and pm3r.txt.
void TForm1::CreateDialogs() {
  InputDialog.Dialog = MakeDialog(this, "InputDialog", "Open MOPAC file...",
                                  {QStringLiteral("MOPAC output (*.out *.OUT *.aux *.mno)"),
                                   QStringLiteral("MOPAC output(*.mno)"), QStringLiteral("All files (*)")},
                                  QFileDialog::ExistingFile, QFileDialog::AcceptOpen);
  OutputDialog.Dialog = MakeDialog(this, "OutputDialog", "Save output as...", {QStringLiteral("POVRAY (*.pov)")},
                                   QFileDialog::AnyFile, QFileDialog::AcceptSave);
  OutputDialog.FileName = "out.pov";
  ParametersDialog.Dialog = MakeDialog(this, "ParametersDialog", "Open parameter file...",
                                       {QStringLiteral("Text (*.txt)")}, QFileDialog::ExistingFile,
                                       QFileDialog::AcceptOpen);
  ParametersDialog.FileName = "pm3r.txt";
  PictureDialog.Dialog = MakeDialog(this, "PictureDialog", "Save picture as...", {QStringLiteral("PNG (*.png)")},
                                    QFileDialog::AnyFile, QFileDialog::AcceptSave);
  // A name typed without a suffix gets ".png" added.
  PictureDialog.Dialog->setDefaultSuffix(QStringLiteral("png"));
}
