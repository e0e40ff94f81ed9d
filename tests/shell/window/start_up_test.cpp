// The window as it starts: controls, captions that fit, tab order, dialogs,
// and the parameter path taken from the working directory.
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QFileDialog>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QStyleOptionButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>

#include "shell/messages.h"
#include "shell/up_down.h"
#include "tests/shell/window/window_fixture.h"

namespace {

// Returns the text a control shows as its caption: a label's text, a line edit's contents or a
// button's text (check boxes and tool buttons count as buttons). Any other widget, such as an
// up-down or the progress bar, yields an empty string, which is what the table rows for those
// controls expect.
QString Caption(QWidget* control) {
  if (auto* label = qobject_cast<QLabel*>(control)) return label->text();
  if (auto* edit = qobject_cast<QLineEdit*>(control)) return edit->text();
  if (auto* button = qobject_cast<QAbstractButton*>(control)) return button->text();
  return QString();
}

// The width a control leaves for its caption, as its style draws it.
int CaptionRoom(QWidget* control) {
  // A check box draws its text beside the indicator, so the room is the width of the contents
  // rectangle its style reports, not the width of the whole box.
  if (auto* box = qobject_cast<QCheckBox*>(control)) {
    QStyleOptionButton option;
    option.initFrom(box);
    option.text = box->text();
    return box->style()->subElementRect(QStyle::SE_CheckBoxContents, &option, box).width();
  }
  // For a push button the style's contents rectangle leaves out the bevel and padding around the
  // text.
  if (auto* button = qobject_cast<QPushButton*>(control)) {
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    return button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button).width();
  }
  // A tool button offers its width less one default frame on each side; for example, the 33-pixel
  // HOMO button with a frame of 2 would leave 29 pixels.
  if (qobject_cast<QToolButton*>(control)) {
    const int frame = control->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, control);
    return control->width() - 2 * frame;
  }
  // The contents rectangle is computed with the style's frame width as the line width. The text
  // margins and the edit's own 2-pixel margin on each side are then taken off.
  if (auto* edit = qobject_cast<QLineEdit*>(control)) {
    QStyleOptionFrame option;
    option.initFrom(edit);
    option.lineWidth = edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, edit);
    const QMargins margins = edit->textMargins();
    return edit->style()->subElementRect(QStyle::SE_LineEditContents, &option, edit).width() - margins.left() -
           margins.right() - 4;  // the line edit's own horizontal margin, 2 on each side
  }
  // Any other control offers its full width.
  return control->width();
}

}  // namespace

// Each slot builds a fresh WindowFixture, so every check sees the window as it first appears,
// untouched by earlier slots.
class StartUpTest : public QObject {
  Q_OBJECT

 private slots:
  void ControlsStartAsDesigned_data();
  void ControlsStartAsDesigned();
  void SettingsAndStateStartAtDefaults();
  void CaptionsFitTheirControls_data();
  void CaptionsFitTheirControls();
  void TabKeyFollowsDesignedOrder();
  void UpDownRangesAreDesigned_data();
  void UpDownRangesAreDesigned();
  void DialogsAreSetUp_data();
  void DialogsAreSetUp();
  void DialogKeepsNameWhenCancelled();
  void ParameterPathFollowsWorkingDirectory_data();
  void ParameterPathFollowsWorkingDirectory();
};

// Each row names a control by its object name and gives the caption, tooltip and top-left position
// it must start with. The row name is the control name.
void StartUpTest::ControlsStartAsDesigned_data() {
  QTest::addColumn<QString>("name");
  QTest::addColumn<QString>("caption");
  QTest::addColumn<QString>("hint");
  QTest::addColumn<QRect>("geometry");  // labels size themselves: width and height 0 are not compared
  const auto row = [](const char* name, const char* caption, const char* hint, QRect geometry) {
    QTest::newRow(name) << QString::fromLatin1(name) << QString::fromLatin1(caption) << QString::fromLatin1(hint)
                        << geometry;
  };
  row("Label5", "MO number:", "", {8, 8, 0, 0});
  row("MoEdit", "1", "", {72, 8, 33, 21});
  row("MoUpDown", "", "", {120, 8, 16, 17});
  row("HOMOButton", "HOMO", "Select the HOMO", {152, 8, 33, 25});
  row("LUMOButton", "LUMO", "Select the LUMO", {192, 8, 33, 25});
  row("Label1", "Scale:", "", {8, 32, 0, 0});
  row("ScaleLabel", "4", "", {72, 32, 0, 0});
  row("ScaleUpDown", "", "", {120, 32, 17, 17});
  row("ParametersButton", "Parameters...", "Choose MNDO parameters", {152, 40, 75, 25});
  row("Label2", "Threshold:", "", {8, 56, 0, 0});
  row("ThreshEdit", "0.05", "", {72, 56, 33, 21});
  row("InButton", "In file...", "Choose MOPAC input file", {152, 72, 75, 25});
  row("Label3", "Accuracy:", "", {8, 80, 0, 0});
  row("LevelLabel", "3", "", {72, 80, 0, 0});
  row("LevelUpDown", "", "", {120, 80, 16, 17});
  row("Label4", "Cutoff:", "", {8, 104, 0, 0});
  row("CutoffEdit", "3.5", "AO cutoff radius", {72, 104, 33, 21});
  row("OutButton", "Out file...", "Choose POV output file", {152, 104, 75, 25});
  row("Label6", "Bond length:", "", {8, 136, 0, 0});
  row("BondEdit", "1.6", "", {72, 136, 33, 21});
  row("CalcButton", "Calculate", "Calculate orbital", {152, 136, 75, 25});
  row("StructureCheckBox", "Show structure", "Display cylinder model", {8, 160, 97, 17});
  row("ProgressBar", "", "", {8, 184, 225, 17});
}

// The control must be a direct child of the form, so its position is measured in the form's own
// coordinates.
void StartUpTest::ControlsStartAsDesigned() {
  QFETCH(QString, name);
  QFETCH(QString, caption);
  QFETCH(QString, hint);
  QFETCH(QRect, geometry);
  WindowFixture window;
  auto* control = window.Form1->findChild<QWidget*>(name);
  QVERIFY2(control, qPrintable(name));
  QCOMPARE(control->parentWidget(), window.Form1.get());
  QCOMPARE(Caption(control), caption);
  QCOMPARE(control->toolTip(), hint);
  QCOMPARE(control->pos(), geometry.topLeft());
  // QSize::isNull is true only when both width and height are 0. Rows such as {8, 8, 0, 0} skip
  // the size check, and every other row compares the size exactly.
  if (!geometry.size().isNull()) QCOMPARE(control->size(), geometry.size());
}

void StartUpTest::SettingsAndStateStartAtDefaults() {
  WindowFixture window;
  TForm1& form = *window.Form1;
  QCOMPARE(form.windowTitle(), QStringLiteral("Dezoduvo"));
  QCOMPARE(form.size(), QSize(584, 320));
  // Equal minimum and maximum sizes leave the window at one fixed size.
  QCOMPARE(form.minimumSize(), form.maximumSize());
  QCOMPARE(form.Settings.Threshold, 0.05f);
  QCOMPARE(form.Settings.Cutoff, 3.5f);
  QCOMPARE(form.Settings.BondLength, 1.6f);
  QCOMPARE(form.Settings.Scale, 4);
  QCOMPARE(form.Settings.Level, 3);
  QCOMPARE(form.Settings.MoNumber, 1);
  QVERIFY(window.Find<QCheckBox>("StructureCheckBox")->isChecked());
  auto* bar = window.Find<QProgressBar>("ProgressBar");
  QCOMPARE(bar->value(), 0);
  QCOMPARE(bar->minimum(), 0);
  QCOMPARE(bar->maximum(), 100);
  QVERIFY(window.Find<QPushButton>("CalcButton")->isEnabled());
  // Cancel shows only while a run goes on; there is no picture to save yet.
  QVERIFY(!window.Find<QPushButton>("CancelButton")->isVisible());
  QVERIFY(!window.Find<QPushButton>("SavePictureButton")->isEnabled());
  QCOMPARE(form.InputDialog.FileName, std::string());
  // The output name starts as out.pov; choosing an input later replaces it with a name derived
  // from that input.
  QCOMPARE(form.OutputDialog.FileName, std::string("out.pov"));
  QVERIFY(window.Messages.empty());
  QVERIFY(window.ErrorReports.empty());
}

// For labels, rightLimit is the x of the control beside them: 72 for the edit column and 120 for
// ScaleUpDown. A limit of 0 means the caption must fit inside the control itself.
void StartUpTest::CaptionsFitTheirControls_data() {
  QTest::addColumn<QString>("name");
  QTest::addColumn<int>("rightLimit");  // labels may reach up to the control beside them
  for (const char* label : {"Label5", "Label1", "Label2", "Label3", "Label4", "Label6"}) {
    QTest::newRow(label) << QString::fromLatin1(label) << 72;
  }
  QTest::newRow("ScaleLabel at its widest") << QStringLiteral("ScaleLabel") << 120;
  QTest::newRow("PictureLabel") << QStringLiteral("PictureLabel") << 56;
  for (const char* name : {"MoEdit", "ThreshEdit", "CutoffEdit", "BondEdit", "HOMOButton", "LUMOButton",
                           "ParametersButton", "InButton", "OutButton", "CalcButton", "StructureCheckBox",
                           "CancelButton", "SavePictureButton"}) {
    QTest::newRow(name) << QString::fromLatin1(name) << 0;
  }
}

void StartUpTest::CaptionsFitTheirControls() {
  QFETCH(QString, name);
  QFETCH(int, rightLimit);
  WindowFixture window;
  auto* control = window.Form1->findChild<QWidget*>(name);
  QVERIFY(control);
  // ScaleLabel is set to "100", the highest value the scale up-down allows, and resized, so its
  // widest possible caption is the one measured.
  if (auto* label = qobject_cast<QLabel*>(control); label && name == QStringLiteral("ScaleLabel")) {
    label->setText(QStringLiteral("100"));
    label->adjustSize();
  }
  // Metrics come from the control's own font, so a control with a different font is measured by
  // that font.
  const QFontMetrics metrics(control->font());
  // The font must be the one chosen, not a fallback with other widths.
  QVERIFY2(QFontInfo(control->font()).family().startsWith(QStringLiteral("DejaVu")),
           qPrintable(QFontInfo(control->font()).family()));
  const QString caption = Caption(control);
  // Every row, labels included, needs the font's line height to fit within the control's height.
  QVERIFY(metrics.height() <= control->height());
  if (rightLimit > 0) {
    // Both the text's advance from the label's x and the label's own right edge must stay left of
    // the next control. QRect::right() is x + width - 1, hence the strict comparison on the second
    // check.
    QVERIFY2(control->x() + metrics.horizontalAdvance(caption) <= rightLimit, qPrintable(caption));
    QVERIFY2(control->geometry().right() < rightLimit, qPrintable(caption));
  } else {
    // Controls with a zero limit are measured against the room their style leaves for text, not
    // their outer width.
    QVERIFY2(metrics.horizontalAdvance(caption) <= CaptionRoom(control), qPrintable(caption));
  }
}

void StartUpTest::TabKeyFollowsDesignedOrder() {
  WindowFixture window;
  const QStringList expected = {"StructureCheckBox", "InButton",    "OutButton", "ScaleUpDown", "LevelUpDown",
                                "ParametersButton",  "CalcButton",  "ProgressBar", "MoEdit",    "MoUpDown",
                                "ThreshEdit",        "CutoffEdit",  "BondEdit"};
  QStringList chain;
  QWidget* widget = window.Find<QWidget>("StructureCheckBox");
  // The loop walks the focus chain from StructureCheckBox, collecting only the expected names in
  // the order met. It stops after 100 steps or once as many names as expected are gathered, so a
  // chain that cycles cannot loop forever.
  for (int step = 0; step < 100 && chain.size() < expected.size(); ++step, widget = widget->nextInFocusChain()) {
    if (expected.contains(widget->objectName())) chain << widget->objectName();
  }
  QCOMPARE(chain, expected);
  // The progress bar is in the order but takes no focus: Tab goes on to MoEdit.
  window.Find<QPushButton>("CalcButton")->setFocus(Qt::OtherFocusReason);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  // Landing on MoEdit shows that Tab skipped the progress bar.
  QCOMPARE(QApplication::focusWidget(), window.Find<QWidget>("MoEdit"));
}

// Rows give each up-down's minimum, maximum and starting position. The scale and level positions
// match the "4" and "3" shown by ScaleLabel and LevelLabel.
void StartUpTest::UpDownRangesAreDesigned_data() {
  QTest::addColumn<QString>("name");
  QTest::addColumn<int>("minimum");
  QTest::addColumn<int>("maximum");
  QTest::addColumn<int>("position");
  QTest::newRow("MoUpDown") << QStringLiteral("MoUpDown") << 1 << 200 << 1;
  QTest::newRow("ScaleUpDown") << QStringLiteral("ScaleUpDown") << 1 << 100 << 4;
  QTest::newRow("LevelUpDown") << QStringLiteral("LevelUpDown") << 1 << 100 << 3;
}

void StartUpTest::UpDownRangesAreDesigned() {
  QFETCH(QString, name);
  QFETCH(int, minimum);
  QFETCH(int, maximum);
  QFETCH(int, position);
  WindowFixture window;
  auto* upDown = window.Form1->findChild<UpDown*>(name);
  QVERIFY(upDown);
  QCOMPARE(int(upDown->Minimum()), minimum);
  QCOMPARE(int(upDown->Maximum()), maximum);
  QCOMPARE(int(upDown->Position()), position);
}

void StartUpTest::DialogsAreSetUp_data() {
  QTest::addColumn<QString>("name");
  QTest::addColumn<QString>("title");
  QTest::addColumn<QStringList>("filters");
  QTest::addColumn<bool>("mustExist");
  QTest::addColumn<bool>("save");
  QTest::newRow("InputDialog") << QStringLiteral("InputDialog") << QStringLiteral("Open MOPAC file...")
                               << QStringList{"MOPAC output (*.out *.OUT *.aux *.mno)", "MOPAC output(*.mno)",
                                              "All files (*)"}
                               << true << false;
  QTest::newRow("OutputDialog") << QStringLiteral("OutputDialog") << QStringLiteral("Save output as...")
                                << QStringList{"POVRAY (*.pov)"} << false << true;
  QTest::newRow("ParametersDialog") << QStringLiteral("ParametersDialog") << QStringLiteral("Open parameter file...")
                                    << QStringList{"Text (*.txt)"} << true << false;
  QTest::newRow("PictureDialog") << QStringLiteral("PictureDialog") << QStringLiteral("Save picture as...")
                                 << QStringList{"PNG (*.png)"} << false << true;
}

void StartUpTest::DialogsAreSetUp() {
  QFETCH(QString, name);
  QFETCH(QString, title);
  QFETCH(QStringList, filters);
  QFETCH(bool, mustExist);
  QFETCH(bool, save);
  WindowFixture window;
  auto* dialog = window.Form1->findChild<QFileDialog*>(name);
  QVERIFY(dialog);
  QCOMPARE(dialog->windowTitle(), title);
  QCOMPARE(dialog->nameFilters(), filters);
  // Both sides are compared as booleans, so the open dialogs must use ExistingFile and the save
  // dialogs must not.
  QCOMPARE(dialog->fileMode() == QFileDialog::ExistingFile, mustExist);
  QCOMPARE(dialog->acceptMode() == QFileDialog::AcceptSave, save);
  // All four dialogs skip the overwrite question.
  QVERIFY(dialog->testOption(QFileDialog::DontConfirmOverwrite));
}

void StartUpTest::DialogKeepsNameWhenCancelled() {
  QTemporaryDir folder;
  QVERIFY(folder.isValid());
  // The file is written first so that the input dialog can select an existing file.
  const QString chosen = folder.filePath(QStringLiteral("chosen.mno"));
  QVERIFY(WriteFile(chosen, HydrogenOutput()));
  WindowFixture window;
  window.Form1->InputDialog.FileName = Bytes(chosen);
  auto* dialog = window.Form1->InputDialog.Dialog;

  // The dialog opens at the kept file; cancelling it keeps that file.
  QString offered;
  // The zero-delay timer runs from the event loop, so it reaches the dialog only after the click
  // below has opened it. It records the file the dialog preselects and then rejects the dialog.
  QTimer::singleShot(0, dialog, [dialog, &offered] {
    offered = dialog->selectedFiles().value(0);
    dialog->reject();
  });
  QTest::mouseClick(window.Find<QPushButton>("InButton"), Qt::LeftButton);
  QCOMPARE(offered, chosen);
  // Rejecting the dialog must leave the kept name unchanged rather than clearing it.
  QCOMPARE(window.Form1->InputDialog.FileName, Bytes(chosen));
  QVERIFY(window.Messages.empty());
}

void StartUpTest::ParameterPathFollowsWorkingDirectory_data() {
  QTest::addColumn<QString>("subfolder");
  QTest::addColumn<bool>("localFile");  // the working directory holds a pm3r.txt
  // Three 60-character names joined by two slashes make 182 characters; under the temporary base
  // the full folder path exceeds 200 characters.
  const QString deep =
      QString(60, QLatin1Char('b')) + "/" + QString(60, QLatin1Char('c')) + "/" + QString(60, QLatin1Char('d'));
  QTest::newRow("short folder with pm3r.txt") << QStringLiteral("a") << true;
  QTest::newRow("folder path longer than 200 characters") << deep << true;
  QTest::newRow("folder without pm3r.txt") << QStringLiteral("a") << false;
  QTest::newRow("deep folder without pm3r.txt") << deep << false;
}

void StartUpTest::ParameterPathFollowsWorkingDirectory() {
  QFETCH(QString, subfolder);
  QFETCH(bool, localFile);
  QTemporaryDir base;
  QVERIFY(base.isValid());
  const QString folder = base.filePath(subfolder);
  QVERIFY(QDir().mkpath(folder));
  // Without a local pm3r.txt the form has to fall back on another parameter file.
  if (localFile) QVERIFY(WriteFile(folder + "/pm3r.txt", ParameterText()));
  const QString previous = QDir::currentPath();
  // The working directory is changed before the window is built, so the form's start-up looks in
  // this folder.
  QVERIFY(QDir::setCurrent(folder));
  std::string parameterPath;
  QString status;
  {
    WindowFixture window;
    parameterPath = window.Form1->ParametersDialog.FileName;
    status = window.Find<QLabel>("StatusLabel")->toolTip();
  }
  QVERIFY(QDir::setCurrent(previous));
  // The expected path is built from the canonical folder path, so the form must report the folder
  // with any symbolic links in the temporary path resolved.
  const std::string local = Bytes(QDir(folder).canonicalPath()) + "/pm3r.txt";
  if (localFile) {
    QCOMPARE(parameterPath, local);
  } else {
    // Started from a desktop menu in a folder of its own: the program's own
    // copy, never a name that does not open.
    QVERIFY2(parameterPath != local, parameterPath.c_str());
    // The fallback must be a file that exists and can be read, not merely a path that differs from
    // the local one.
    QVERIFY2(QFileInfo(QString::fromStdString(parameterPath)).isReadable(), parameterPath.c_str());
    QVERIFY(QString::fromStdString(parameterPath).endsWith(QStringLiteral("/pm3r.txt")));
  }
  // The window says which file it uses.
  QVERIFY2(status.contains(QStringLiteral("Parameters: ") + QString::fromStdString(parameterPath)), qPrintable(status));
}

#include "start_up_test.moc"

// Runs every slot of a new StartUpTest under QTest with the given arguments and returns QTest's
// result, which is zero when all checks pass.
int RunStartUpTest(int argc, char** argv) {
  StartUpTest test;
  return QTest::qExec(&test, argc, argv);
}
