// What the window adds round a run: the reason under every refusal, the
// status line, an output name that follows the input, Cancel, and the
// picture of the scene.
#include <QCheckBox>
#include <QComboBox>
#include <QAbstractItemView>
#include <QDir>
#include <QFileInfo>
#include <QFileDialog>
#include <QImage>
#include <QLabel>
#include <QProgressBar>
#include <QRegularExpression>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>

#include "shell/messages.h"
#include "shell/scene_picture.h"
#include "tests/shell/window/window_fixture.h"

namespace {

QString Status(WindowFixture& window) { return window.Find<QLabel>("StatusLabel")->toolTip(); }

// Accepts the next file dialog that opens with name chosen in it.
void AcceptNextDialog(QFileDialog* dialog, const QString& name) {
  QTimer::singleShot(0, dialog, [dialog, name] {
    // The whole name typed into the dialog, as a user may: typing clears the
    // file selected in the list.
    auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    auto* list = dialog->findChild<QAbstractItemView*>(QStringLiteral("listView"));
    QVERIFY(edit && list);
    list->selectionModel()->clear();
    edit->setText(name);
    static_cast<QDialog*>(dialog)->accept();
  });
}

}  // namespace

class RunTest : public QObject {
  Q_OBJECT

 private slots:
  void init();
  void RefusalsSayWhy_data();
  void RefusalsSayWhy();
  void StatusLineTellsFilesAndLastRun();
  void OutputNameFollowsInputUntilChosen();
  void SceneOfAnotherInputIsAnnouncedBeforeItIsReplaced();
  void CancelLeavesNothingAndReturnsToIdle_data();
  void CancelLeavesNothingAndReturnsToIdle();
  void PreviewWithoutPovraySaysHowToInstallIt();
  void PreviewAndSavedPicture();

 private:
  // The H2 output and parameters in the folder; the window set up to use them.
  void Prepare(WindowFixture& window, const char* input = "h2.mno");
  std::unique_ptr<QTemporaryDir> Folder;
  QString Path(const char* name) const { return Folder->filePath(QString::fromLatin1(name)); }
};

void RunTest::init() {
  Folder = std::make_unique<QTemporaryDir>();
  QVERIFY(Folder->isValid());
  QVERIFY(WriteFile(Path("pm3r.txt"), ParameterText()));
  QVERIFY(WriteFile(Path("h2.mno"), HydrogenOutput()));
}

void RunTest::Prepare(WindowFixture& window, const char* input) {
  window.Form1->ParametersDialog.FileName = Bytes(Path("pm3r.txt"));
  window.Form1->ChooseInput(Bytes(Path(input)));
}

void RunTest::RefusalsSayWhy_data() {
  QTest::addColumn<QString>("input");
  QTest::addColumn<QString>("moText");
  QTest::addColumn<QString>("output");  // empty: the name the window proposes
  QTest::addColumn<QString>("button");
  QTest::addColumn<QString>("message");
  QTest::addColumn<QStringList>("reason");  // each must stand in the box's second line
  const QString inputError = QString::fromLatin1(InputErrorMessage);
  const QString homoLumo = QString::fromLatin1(NoHomoLumoMessage);
  QTest::newRow("input not there") << "gone.mno" << "1" << "" << "CalcButton" << inputError
                                   << QStringList{"gone.mno", "cannot open"};
  QTest::newRow("orbital not in the file") << "h2.mno" << "9" << "" << "CalcButton" << inputError
                                           << QStringList{"h2.mno", "no orbital 9"};
  QTest::newRow("no eigenvectors") << "pm3r.txt" << "1" << "" << "CalcButton" << inputError
                                   << QStringList{"pm3r.txt", "VECTORS"};
  QTest::newRow("output folder missing") << "h2.mno" << "1" << "no/scene.pov" << "CalcButton"
                                         << QString::fromLatin1(OutputErrorMessage) << QStringList{"no/scene.pov"};
  QTest::newRow("HOMO without a count of filled levels")
      << "pm3r.txt" << "1" << "" << "HOMOButton" << homoLumo << QStringList{"pm3r.txt", "LEVELS"};
  QTest::newRow("LUMO of a file not there") << "gone.mno" << "1" << "" << "LUMOButton" << homoLumo
                                            << QStringList{"gone.mno", "cannot open", "No such file"};
}

void RunTest::RefusalsSayWhy() {
  QFETCH(QString, input);
  QFETCH(QString, moText);
  QFETCH(QString, output);
  QFETCH(QString, button);
  QFETCH(QString, message);
  QFETCH(QStringList, reason);
  WindowFixture window;
  Prepare(window, input.toLatin1().constData());
  window.Find<QLineEdit>("MoEdit")->setText(moText);
  if (!output.isEmpty()) window.Form1->OutputDialog.FileName = Bytes(Folder->filePath(output));
  QTest::mouseClick(window.Form1->findChild<QAbstractButton*>(button), Qt::LeftButton);
  QCOMPARE(window.Messages.size(), std::size_t(1));
  // The specified text stays whole; the reason comes as the second line.
  QCOMPARE(QString::fromStdString(window.Messages[0].Text), message);
  QCOMPARE(window.Messages[0].Title, std::string("Dezoduvo error"));
  const QString detail = QString::fromStdString(window.Messages[0].Detail);
  for (const QString& part : reason) QVERIFY2(detail.contains(part), qPrintable(detail));
  QVERIFY(window.ErrorReports.empty());
  QVERIFY(window.Find<QPushButton>("CalcButton")->isEnabled());
  if (button == QStringLiteral("CalcButton")) {
    // The status line keeps what happened after the box is gone.
    QVERIFY2(Status(window).contains(message + " " + detail), qPrintable(Status(window)));
  }
}

void RunTest::StatusLineTellsFilesAndLastRun() {
  WindowFixture window;
  QVERIFY2(Status(window).contains(QStringLiteral("Input: none chosen")), qPrintable(Status(window)));
  Prepare(window);
  window.Find<QLineEdit>("MoEdit")->setText(QStringLiteral("2"));
  QTest::mouseClick(window.Find<QPushButton>("CalcButton"), Qt::LeftButton);
  QVERIFY(window.Messages.empty());
  const QStringList lines = Status(window).split(QLatin1Char('\n'));
  QCOMPARE(lines.size(), 4);
  QCOMPARE(lines[0], QStringLiteral("Input: ") + Path("h2.mno"));
  QCOMPARE(lines[1], QStringLiteral("Parameters: ") + Path("pm3r.txt"));
  QCOMPARE(lines[2], QStringLiteral("Output: ") + Path("h2-mo2.pov"));
  QVERIFY2(lines[3].startsWith(QStringLiteral("Wrote ") + Path("h2-mo2.pov") + ": orbital 2, "), qPrintable(lines[3]));
  QVERIFY2(lines[3].contains(QRegularExpression(QStringLiteral(", [1-9][0-9]* triangles, [0-9.]+ s\\.$"))),
           qPrintable(lines[3]));
  // What is shown is the same, shortened only where the label is too narrow.
  const QString shown = window.Find<QLabel>("StatusLabel")->text();
  QCOMPARE(shown.count(QLatin1Char('\n')), 3);
  QVERIFY(shown.startsWith(QStringLiteral("Input: ")));
  // A parameter file that is not there is said to be missing before a run.
  window.Form1->ParametersDialog.FileName = Bytes(Path("none.txt"));
  QTest::mouseClick(window.Find<QCheckBox>("StructureCheckBox"), Qt::LeftButton);  // no refresh by itself
  QTimer::singleShot(0, window.Form1->ParametersDialog.Dialog, [&] { window.Form1->ParametersDialog.Dialog->reject(); });
  QTest::mouseClick(window.Find<QPushButton>("ParametersButton"), Qt::LeftButton);
  QVERIFY2(Status(window).contains(QStringLiteral("Parameters: ") + Path("none.txt") + " (not found)"),
           qPrintable(Status(window)));
}

void RunTest::OutputNameFollowsInputUntilChosen() {
  QVERIFY(WriteFile(Path("pyridine.out"), HydrogenOutput()));
  WindowFixture window;
  TForm1& form = *window.Form1;
  QCOMPARE(form.OutputDialog.FileName, std::string("out.pov"));
  AcceptNextDialog(form.InputDialog.Dialog, Path("pyridine.out"));
  QTest::mouseClick(window.Find<QPushButton>("InButton"), Qt::LeftButton);
  QCOMPARE(form.OutputDialog.FileName, Bytes(Path("pyridine-mo1.pov")));
  // The orbital, however it is set, is in the name.
  QTest::mouseClick(window.Find<QToolButton>("LUMOButton"), Qt::LeftButton);
  QCOMPARE(form.OutputDialog.FileName, Bytes(Path("pyridine-mo2.pov")));
  window.Find<QLineEdit>("MoEdit")->setText(QStringLiteral("21"));
  QCOMPARE(form.OutputDialog.FileName, Bytes(Path("pyridine-mo21.pov")));
  AcceptNextDialog(form.InputDialog.Dialog, Path("h2.mno"));
  QTest::mouseClick(window.Find<QPushButton>("InButton"), Qt::LeftButton);
  QCOMPARE(QString::fromStdString(form.OutputDialog.FileName), Path("h2-mo21.pov"));
  // Two molecules drawn one after the other leave two scenes.
  form.ParametersDialog.FileName = Bytes(Path("pm3r.txt"));
  window.Find<QLineEdit>("MoEdit")->setText(QStringLiteral("1"));
  QTest::mouseClick(window.Find<QPushButton>("CalcButton"), Qt::LeftButton);
  form.ChooseInput(Bytes(Path("pyridine.out")));
  QTest::mouseClick(window.Find<QPushButton>("CalcButton"), Qt::LeftButton);
  QVERIFY(window.Messages.empty());
  QVERIFY(QFile::exists(Path("h2-mo1.pov")));
  QVERIFY(QFile::exists(Path("pyridine-mo1.pov")));

  // A name the user chose is kept when the input changes.
  AcceptNextDialog(form.OutputDialog.Dialog, Path("mine.pov"));
  QTest::mouseClick(window.Find<QPushButton>("OutButton"), Qt::LeftButton);
  QCOMPARE(QString::fromStdString(form.OutputDialog.FileName), Path("mine.pov"));
  form.ChooseInput(Bytes(Path("h2.mno")));
  window.Find<QLineEdit>("MoEdit")->setText(QStringLiteral("2"));
  QCOMPARE(form.OutputDialog.FileName, Bytes(Path("mine.pov")));
}

void RunTest::SceneOfAnotherInputIsAnnouncedBeforeItIsReplaced() {
  QVERIFY(WriteFile(Path("second.mno"), HydrogenOutput()));
  WindowFixture window;
  TForm1& form = *window.Form1;
  Prepare(window);
  form.OutputDialog.FileName = Bytes(Path("mine.pov"));
  QTest::mouseClick(window.Find<QPushButton>("CalcButton"), Qt::LeftButton);
  QVERIFY(!Status(window).contains(QStringLiteral("Calculate replaces it")));
  form.ChooseInput(Bytes(Path("second.mno")));
  QVERIFY2(Status(window).contains(QStringLiteral("Output: ") + Path("mine.pov") +
                                   " (holds the scene of h2.mno; Calculate replaces it)"),
           qPrintable(Status(window)));
  // Once replaced, the scene is the new input's: nothing more to say.
  QTest::mouseClick(window.Find<QPushButton>("CalcButton"), Qt::LeftButton);
  QVERIFY(!Status(window).contains(QStringLiteral("Calculate replaces it")));
}

void RunTest::CancelLeavesNothingAndReturnsToIdle_data() {
  QTest::addColumn<bool>("escape");  // else the Cancel button
  QTest::newRow("Escape") << true;
  QTest::newRow("Cancel button") << false;
}

void RunTest::CancelLeavesNothingAndReturnsToIdle() {
  QFETCH(bool, escape);
  QVERIFY(WriteFile(Path("scene.pov"), "old contents\n"));
  WindowFixture window;
  TForm1& form = *window.Form1;
  Prepare(window);
  form.OutputDialog.FileName = Bytes(Path("scene.pov"));
  // Minutes of work if the cancel were not seen.
  form.Settings.Scale = 100;
  auto* calculate = window.Find<QPushButton>("CalcButton");
  auto* cancel = window.Find<QPushButton>("CancelButton");
  auto* bar = window.Find<QProgressBar>("ProgressBar");
  QVERIFY(!cancel->isVisible());
  bool cancelShown = false;
  int lastPosition = 0;
  bool posted = false;
  connect(bar, &QProgressBar::valueChanged, bar, [&](int value) {
    if (value != 0) lastPosition = value;
    if (value == 0 || posted) return;
    posted = true;
    cancelShown = cancel->isVisible() && !calculate->isVisible() && cancel->geometry() == calculate->geometry();
    // Delivered only if the window takes events while the run goes on.
    QTimer::singleShot(0, &form, [&] {
      // Every other input is ignored meanwhile.
      QTest::mouseClick(window.Find<QToolButton>("LUMOButton"), Qt::LeftButton);
      QTest::mouseClick(window.Find<QCheckBox>("StructureCheckBox"), Qt::LeftButton);
      QTest::keyClicks(window.Find<QLineEdit>("ThreshEdit"), QStringLiteral("7"));
      if (escape) {
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &form, Qt::Key_Escape);
      } else {
        QTest::mouseClick(cancel, Qt::LeftButton);
      }
    });
  });
  QTest::mouseClick(calculate, Qt::LeftButton);
  QVERIFY(posted);
  QVERIFY(cancelShown);
  QVERIFY2(lastPosition < 50, qPrintable(QString::number(lastPosition)));
  // Nothing written, nothing left behind, the old file untouched.
  QCOMPARE(QDir(Folder->path()).entryList(QDir::Files | QDir::Hidden),
           (QStringList{"h2.mno", "pm3r.txt", "scene.pov"}));
  const auto contents = [this] {
    QFile scene(Path("scene.pov"));
    return scene.open(QIODevice::ReadOnly) ? scene.readAll() : QByteArray();
  };
  QCOMPARE(contents(), QByteArray("old contents\n"));
  QVERIFY(window.Messages.empty());
  QVERIFY(window.ErrorReports.empty());
  QCOMPARE(form.Settings.MoNumber, 1);
  QCOMPARE(form.Settings.Threshold, 0.05f);
  QVERIFY(window.Find<QCheckBox>("StructureCheckBox")->isChecked());
  // Idle again: Calculate back in its place, the bar at 0, the next run runs.
  QVERIFY(calculate->isVisible() && calculate->isEnabled());
  QVERIFY(!cancel->isVisible());
  QCOMPARE(bar->value(), 0);
  QVERIFY2(Status(window).contains(QStringLiteral("Cancelled")), qPrintable(Status(window)));
  form.Settings.Scale = 2;
  QTest::mouseClick(calculate, Qt::LeftButton);
  QVERIFY(window.Messages.empty());
  QVERIFY(contents().contains("smooth_triangle"));
}

void RunTest::PreviewWithoutPovraySaysHowToInstallIt() {
  WindowFixture window;
  TForm1& form = *window.Form1;
  form.PovrayCommand = Bytes(Path("no-povray-here"));
  Prepare(window);
  auto* save = window.Find<QPushButton>("SavePictureButton");
  QVERIFY(!save->isEnabled());
  QTest::mouseClick(window.Find<QPushButton>("CalcButton"), Qt::LeftButton);
  QVERIFY(window.Messages.empty());
  QVERIFY2(window.Find<QLabel>("PreviewLabel")->text().contains(QStringLiteral("sudo apt install povray")),
           qPrintable(window.Find<QLabel>("PreviewLabel")->text()));
  QVERIFY(save->isEnabled());
  QTest::mouseClick(save, Qt::LeftButton);
  QCOMPARE(window.Messages.size(), std::size_t(1));
  QVERIFY(window.Messages[0].Detail.find("sudo apt install povray") != std::string::npos);
}

void RunTest::PreviewAndSavedPicture() {
  if (ScenePicture::Find("povray").empty()) QSKIP("povray is not installed");
  WindowFixture window;
  TForm1& form = *window.Form1;
  form.PovrayCommand = "povray";
  Prepare(window);
  window.Find<QLineEdit>("MoEdit")->setText(QStringLiteral("2"));
  QTest::mouseClick(window.Find<QPushButton>("CalcButton"), Qt::LeftButton);
  QVERIFY(window.Messages.empty());
  auto* preview = window.Find<QLabel>("PreviewLabel");
  // The render runs in the background: the window is back before it ends.
  QVERIFY(window.Find<QPushButton>("CalcButton")->isEnabled());
  QTRY_VERIFY_WITH_TIMEOUT(!preview->pixmap().isNull(), 120000);
  QCOMPARE(preview->pixmap().size(), preview->contentsRect().size());
  // Red and blue lobes: POV-Ray drew the surface, not just a background.
  const QImage shown = preview->pixmap().toImage();
  int red = 0, blue = 0;
  for (int y = 0; y < shown.height(); ++y) {
    for (int x = 0; x < shown.width(); ++x) {
      const QColor pixel = shown.pixelColor(x, y);
      red += pixel.red() > 100 && pixel.green() < 60 && pixel.blue() < 60;
      blue += pixel.blue() > 100 && pixel.red() < 60 && pixel.green() < 60;
    }
  }
  QVERIFY2(red > 20 && blue > 20, qPrintable(QStringLiteral("%1 red, %2 blue").arg(red).arg(blue)));

  // Saved at the size picked, under the name offered beside the scene.
  window.Find<QComboBox>("PictureSizeBox")->setCurrentText(QStringLiteral("640x480"));
  QString offered;
  QFileDialog* dialog = form.PictureDialog.Dialog;
  QTimer::singleShot(0, dialog, [dialog, &offered] {
    offered = dialog->selectedFiles().value(0);
    static_cast<QDialog*>(dialog)->accept();
  });
  QTest::mouseClick(window.Find<QPushButton>("SavePictureButton"), Qt::LeftButton);
  QCOMPARE(offered, Path("h2-mo2.png"));
  QTRY_VERIFY_WITH_TIMEOUT(Status(window).contains(QStringLiteral("Saved ") + Path("h2-mo2.png")), 120000);
  const QImage saved(Path("h2-mo2.png"));
  QCOMPARE(saved.size(), QSize(640, 480));
  QVERIFY(window.Messages.empty());

  // A new run stops a render still going: the picture it was for stays as it was.
  window.Find<QComboBox>("PictureSizeBox")->setCurrentText(QStringLiteral("3200x2400"));
  QTimer::singleShot(0, dialog, [dialog] { static_cast<QDialog*>(dialog)->accept(); });
  QTest::mouseClick(window.Find<QPushButton>("SavePictureButton"), Qt::LeftButton);
  QVERIFY(form.Picture->Busy());
  window.Find<QLineEdit>("MoEdit")->setText(QStringLiteral("1"));
  QTest::mouseClick(window.Find<QPushButton>("CalcButton"), Qt::LeftButton);
  QVERIFY2(Status(window).contains(QStringLiteral("Picture ") + Path("h2-mo2.png") + " not saved: a new run began."),
           qPrintable(Status(window)));
  QCOMPARE(QImage(Path("h2-mo2.png")).size(), QSize(640, 480));
  // The preview is of the new scene.
  QTRY_VERIFY_WITH_TIMEOUT(!preview->pixmap().isNull(), 120000);
  QCOMPARE(QDir(Folder->path()).entryList(QDir::Files),
           (QStringList{"h2-mo1.pov", "h2-mo2.png", "h2-mo2.pov", "h2.mno", "pm3r.txt"}));
  QVERIFY(window.Messages.empty());
}

#include "run_test.moc"

int RunRunTest(int argc, char** argv) {
  RunTest test;
  return QTest::qExec(&test, argc, argv);
}
