// Today's MOPAC files in the window, under the command line's rules: AUX
// files, the choice of basis and its note, the spin of a UHF run, the orbital
// list, the looks and the cube file.
#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>

#include <fstream>
#include <sstream>

#include "mopac/frontier.h"
#include "mopac/orbital_list.h"
#include "shell/messages.h"
#include "shell/orbital_dialog.h"
#include "shell/orbital_run.h"
#include "shell/scene_picture.h"
#include "tests/shell/window/window_fixture.h"

namespace {

// Contents reads the whole file in binary, so scenes can be compared byte for byte.
std::string Contents(const QString& path) {
  std::ifstream in(Bytes(path), std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The tooltip is read rather than the label text, because the tests look for the full status in
// the tooltip.
QString Status(WindowFixture& window) { return window.Find<QLabel>("StatusLabel")->toolTip(); }

// Source resolves a path relative to the source tree, for files shipped beside the program.
QString Source(const char* path) { return QStringLiteral(SOURCE_DIR "/") + QString::fromLatin1(path); }

// The run without a window, for what the window's file must equal.
class QuietWindow : public CalculationWindow {
 public:
  // Messages are collected instead of shown, so a run with no window can be checked for silence.
  void ShowMessage(const std::string& text, const std::string&) override { Messages.push_back(text); }
  void SetCalculateEnabled(bool) override {}
  void SetProgress(int) override {}
  // ShowStructure returns true, so the direct run is asked for the structure in its scene.
  bool ShowStructure() const override { return true; }
  std::vector<std::string> Messages;
};

// Runs the next modal dialog through act once it is shown.
template <typename Act>
void OnNextModal(Act act) {
  // A zero-delay timer runs only once the event loop turns, which happens inside the modal
  // dialog's own loop, so the active modal widget is the dialog that was just opened. The act has
  // to close the dialog, or the click that opened it never returns.
  QTimer::singleShot(0, [act] {
    QWidget* modal = QApplication::activeModalWidget();
    QVERIFY(modal);
    act(modal);
  });
}

// The words of a line, whatever the spaces between them.
QString Words(const QString& line) { return line.simplified(); }

}  // namespace

class MopacFilesTest : public QObject {
  Q_OBJECT

 private slots:
  // init runs before every test function, so each test starts in a fresh temporary folder.
  void init();
  void AuxFileIsDrawnInMopacsBasis();
  void NoteSaysWhichBasisDrew_data();
  void NoteSaysWhichBasisDrew();
  void ExactBoxRedrawsAnSpOutputAndUncheckedKeepsTodaysScene();
  void ExactBoxOnAnOutputWithoutMethodSaysWhatToDo();
  void HomoAndLumoFollowTheSpin_data();
  void HomoAndLumoFollowTheSpin();
  void OrbitalListSetsTheNumber_data();
  void OrbitalListSetsTheNumber();
  void OrbitalListRefusalsSayWhy_data();
  void OrbitalListRefusalsSayWhy();
  void LooksWriteTheirScenes_data();
  void LooksWriteTheirScenes();
  void FitViewForAWidePictureIsPreviewedWide();
  void CubeOutputWritesOnlyTheCube();

 private:
  // The molecule of examples/MOLECULE.mop through Debian's mopac with
  // keywords: NAME.out and NAME.aux in the folder. The caller skips when
  // mopac is not installed.
  bool RunMopac(const char* molecule, const char* name, const char* keywords);
  // The window with input and parameters chosen, writing into the folder.
  void Prepare(WindowFixture& window, const QString& input, const char* parameters = "pm3r.txt");
  void Calculate(WindowFixture& window) {
    QTest::mouseClick(window.Find<QPushButton>("CalcButton"), Qt::LeftButton);
  }
  std::unique_ptr<QTemporaryDir> Folder;
  QString Path(const char* name) const { return Folder->filePath(QString::fromLatin1(name)); }
};

// The folder gets the shipped PM3 file, a parameter file for H, C, N and O, the H2 output, the
// formaldehyde output and a UHF methyl output, so the tests work on copies.
void MopacFilesTest::init() {
  Folder = std::make_unique<QTemporaryDir>();
  QVERIFY(Folder->isValid());
  // The program's own parameter file (PM3 exponents, S among them), and one
  // that knows H, C, N and O only.
  QVERIFY(QFile::copy(Source("data/pm3r.txt"), Path("pm3r.txt")));
  QVERIFY(WriteFile(Path("hcno.txt"), ParameterText()));
  QVERIFY(WriteFile(Path("h2.mno"), HydrogenOutput()));
  QVERIFY(QFile::copy(Source("examples/formaldehyde.out"), Path("formaldehyde.out")));
  QVERIFY(QFile::copy(QStringLiteral(TEST_DATA_DIR "/text/uhf-methyl.out"), Path("methyl.out")));
}

bool MopacFilesTest::RunMopac(const char* molecule, const char* name, const char* keywords) {
  QFile example(Source("examples/") + QString::fromLatin1(molecule) + ".mop");
  if (!example.open(QIODevice::ReadOnly)) return false;
  QByteArray input = example.readAll();
  // Everything up to the first newline, which is the keyword line of the .mop file, is replaced by
  // the given keywords, and the rest of the input is kept.
  input = QByteArray(keywords) + input.mid(input.indexOf('\n'));
  const QString mop = Path(name) + ".mop";
  if (!WriteFile(mop, input)) return false;
  QProcess mopac;
  mopac.setWorkingDirectory(Folder->path());
  // mopac runs in the folder, so its .out and .aux files land beside the .mop file.
  mopac.start(QStringLiteral("mopac"), {mop});
  // The wait is capped at 120000 ms. Success needs a zero exit code and the .out file to exist.
  return mopac.waitForFinished(120000) && mopac.exitCode() == 0 && QFile::exists(Path(name) + ".out");
}

void MopacFilesTest::Prepare(WindowFixture& window, const QString& input, const char* parameters) {
  // The parameter file is set before the input is chosen, so it is already in place when
  // ChooseInput runs.
  window.Form1->ParametersDialog.FileName = Bytes(Path(parameters));
  window.Form1->ChooseInput(Bytes(input));
}

void MopacFilesTest::AuxFileIsDrawnInMopacsBasis() {
  if (QStandardPaths::findExecutable(QStringLiteral("mopac")).isEmpty()) QSKIP("mopac is not installed");
  // The keywords ask for the vectors and, through AUX, for the orbitals in the .aux file.
  QVERIFY(RunMopac("thiophene", "thiophene", "PM7 1SCF VECTORS ALLVEC AUX(MOS=99999)"));
  WindowFixture window;
  TForm1& form = *window.Form1;
  Prepare(window, Path("thiophene.aux"));
  // Thiophene has 26 valence electrons: the AUX file's occupancies say 13.
  QTest::mouseClick(window.Find<QToolButton>("HOMOButton"), Qt::LeftButton);
  QCOMPARE(form.Settings.MoNumber, 13);
  Calculate(window);
  QVERIFY(window.Messages.empty());
  QVERIFY(window.ErrorReports.empty());
  const QString scene = Path("thiophene-mo13.pov");
  QVERIFY2(Status(window).contains(QStringLiteral("Wrote ") + scene + ": orbital 13 in MOPAC's basis, "),
           qPrintable(Status(window)));
  // Exactly the command line's run of the same file.
  QuietWindow direct;
  // The AUX file is read ahead and passed to RunOrbital, as the command line does with its own
  // reading.
  InputRun input;
  QVERIFY(ReadInputRun(Bytes(Path("thiophene.aux")), OrbitalChoices(), input) && input.Read);
  Settings values;
  values.MoNumber = 13;
  const RunResult result = RunOrbital(direct, {Bytes(Path("pm3r.txt")), Bytes(Path("thiophene.aux")),
                                               Bytes(Path("direct.pov"))},
                                      values, RunExtras(), OrbitalChoices(), &input, nullptr);
  QVERIFY(result.Outcome == RunOutcome::Success);
  QVERIFY(Contents(scene).find("smooth_triangle") != std::string::npos);
  // The scene from the window must equal the direct run's scene byte for byte. The check above
  // makes sure that scene is not empty of triangles.
  QCOMPARE(Contents(scene), Contents(Path("direct.pov")));
}

void MopacFilesTest::NoteSaysWhichBasisDrew_data() {
  QTest::addColumn<QString>("example");     // examples/NAME.mop, or NAME.out when keywords is empty
  QTest::addColumn<QString>("keywords");    // for Debian's mopac
  QTest::addColumn<QString>("parameters");
  QTest::addColumn<int>("homo");
  QTest::addColumn<QStringList>("note");    // each in the status line's note
  QTest::addColumn<bool>("exact");          // drawn in MOPAC's basis
  // Row one: the output is PM7, the parameters are PM3, and the classic basis draws, so the note
  // only points to the box.
  QTest::newRow("PM7 output, PM3 exponents")
      << "formaldehyde" << "PM7 1SCF VECTORS ALLVEC" << "pm3r.txt" << 6
      << QStringList{"Note: this output is PM7; pm3r.txt holds PM3 exponents for H, C, O; "
                     "\"MOPAC's basis (exact)\" draws with PM7's"}
      << false;
  // Row two: the d orbitals on sulfur rule out the classic basis, so MOPAC's basis draws.
  QTest::newRow("PM7 sulfur has d orbitals")
      << "thiophene" << "PM7 1SCF VECTORS ALLVEC AUX(MOS=99999)" << "pm3r.txt" << 13
      << QStringList{"Note: drawing with MOPAC's own basis (\"MOPAC's basis (exact)\"): the classic basis cannot "
                     "draw this output: it has d orbitals (on S)"}
      << true;
  // Row three: with empty keywords the shipped thiophene output is used, and hcno.txt lacks S, so
  // MOPAC's basis draws.
  QTest::newRow("sulfur not in the parameter file")
      << "thiophene" << "" << "hcno.txt" << 13
      << QStringList{"Note: drawing with MOPAC's own basis", "S is not in hcno.txt"} << true;
}

void MopacFilesTest::NoteSaysWhichBasisDrew() {
  QFETCH(QString, example);
  QFETCH(QString, keywords);
  QFETCH(QString, parameters);
  QFETCH(int, homo);
  QFETCH(QStringList, note);
  QFETCH(bool, exact);
  const QString input = Folder->filePath(example + ".out");
  if (keywords.isEmpty()) {
    // QFile::copy does not overwrite an existing file, so any earlier copy is removed first.
    QFile::remove(input);
    QVERIFY(QFile::copy(Source("examples/") + example + ".out", input));
  } else {
    if (QStandardPaths::findExecutable(QStringLiteral("mopac")).isEmpty()) QSKIP("mopac is not installed");
    QVERIFY(RunMopac(example.toLatin1().constData(), example.toLatin1().constData(), keywords.toLatin1().constData()));
  }
  WindowFixture window;
  Prepare(window, input, parameters.toLatin1().constData());
  QTest::mouseClick(window.Find<QToolButton>("HOMOButton"), Qt::LeftButton);
  QCOMPARE(window.Form1->Settings.MoNumber, homo);
  Calculate(window);
  // Said in the window, not in a box to dismiss.
  QVERIFY(window.Messages.empty());
  const QString status = Status(window);
  for (const QString& part : note) QVERIFY2(status.contains(part), qPrintable(status));
  // "in MOPAC's basis" must appear in the status exactly when the row says that basis drew.
  QCOMPARE(status.contains(QStringLiteral(": orbital %1 in MOPAC's basis, ").arg(homo)), exact);
  // Shown, not only in the tooltip: the note's words stand in the label.
  const QString shown = Words(window.Find<QLabel>("StatusLabel")->text());
  // Whitespace is collapsed on both sides, so line wrapping in the label does not break the
  // comparison.
  QVERIFY2(shown.contains(Words(note[0])), qPrintable(shown));
  // A run without anything to say clears it.
  Prepare(window, Path("h2.mno"), "hcno.txt");
  // Orbital 1 of H2 with hcno.txt is a classic run with no note, so the note from before must be
  // gone.
  window.Find<QLineEdit>("MoEdit")->setText(QStringLiteral("1"));
  Calculate(window);
  QVERIFY(window.Messages.empty());
  QVERIFY2(!Status(window).contains(QStringLiteral("Note:")), qPrintable(Status(window)));
}

void MopacFilesTest::ExactBoxRedrawsAnSpOutputAndUncheckedKeepsTodaysScene() {
  WindowFixture window;
  TForm1& form = *window.Form1;
  Prepare(window, Path("formaldehyde.out"));
  form.OutputDialog.FileName = Bytes(Path("window.pov"));
  QTest::mouseClick(window.Find<QToolButton>("HOMOButton"), Qt::LeftButton);
  QCOMPARE(form.Settings.MoNumber, 6);
  Calculate(window);
  QVERIFY(window.Messages.empty());
  // This is the scene with the box unchecked, kept to compare with the later runs.
  const std::string unchecked = Contents(Path("window.pov"));
  // The classic run the window made before: the same bytes.
  QuietWindow direct;
  Settings values;
  values.MoNumber = 6;
  // The direct classic run must give the very bytes the window wrote.
  RunCalculation(direct, {Bytes(Path("pm3r.txt")), Bytes(Path("formaldehyde.out")), Bytes(Path("classic.pov"))},
                 values);
  QVERIFY(direct.Messages.empty());
  QCOMPARE(unchecked, Contents(Path("classic.pov")));
  QVERIFY2(!Status(window).contains(QStringLiteral("MOPAC's basis")), qPrintable(Status(window)));

  // The box is checked and the HOMO picked again. The run must now change the scene and match
  // RunOrbital with BasisChoice::Exact.
  QTest::mouseClick(window.Find<QCheckBox>("ExactCheckBox"), Qt::LeftButton);
  QTest::mouseClick(window.Find<QToolButton>("HOMOButton"), Qt::LeftButton);
  QCOMPARE(form.Settings.MoNumber, 6);
  Calculate(window);
  QVERIFY(window.Messages.empty());
  const std::string checked = Contents(Path("window.pov"));
  QVERIFY(checked.find("smooth_triangle") != std::string::npos);
  QVERIFY(checked != unchecked);
  QVERIFY2(Status(window).contains(QStringLiteral("orbital 6 in MOPAC's basis, ")), qPrintable(Status(window)));
  OrbitalChoices exact;
  exact.Basis = BasisChoice::Exact;
  RunOrbital(direct, {Bytes(Path("pm3r.txt")), Bytes(Path("formaldehyde.out")), Bytes(Path("exact.pov"))}, values,
             RunExtras(), exact, nullptr, nullptr);
  QCOMPARE(checked, Contents(Path("exact.pov")));

  // Unchecked again: today's scene again.
  QTest::mouseClick(window.Find<QCheckBox>("ExactCheckBox"), Qt::LeftButton);
  // MoNumber is still 6 from before, so this run differs from the first only in the box.
  Calculate(window);
  QCOMPARE(Contents(Path("window.pov")), unchecked);
}

// The reason speaks of the window's box, not of an option it does not have.
void MopacFilesTest::ExactBoxOnAnOutputWithoutMethodSaysWhatToDo() {
  WindowFixture window;
  Prepare(window, Path("h2.mno"), "hcno.txt");
  QTest::mouseClick(window.Find<QCheckBox>("ExactCheckBox"), Qt::LeftButton);
  Calculate(window);
  QCOMPARE(window.Messages.size(), std::size_t(1));
  // H2's output names no method, so the exact basis cannot be used and the run is refused as an
  // input error.
  QCOMPARE(window.Messages[0].Text, std::string(InputErrorMessage));
  const QString detail = QString::fromStdString(window.Messages[0].Detail);
  QVERIFY2(detail.contains(Path("h2.mno") + ": the output names no method; uncheck \"MOPAC's basis (exact)\""),
           qPrintable(detail));
  // The detail must contain no "--", the mark of a command-line option.
  QVERIFY2(!detail.contains(QStringLiteral("--")), qPrintable(detail));
  QVERIFY(Status(window).contains(detail));
  // A refused run writes no scene at all.
  QCOMPARE(QDir(Folder->path()).entryList({QStringLiteral("*.pov")}, QDir::Files), QStringList());
}

void MopacFilesTest::HomoAndLumoFollowTheSpin_data() {
  QTest::addColumn<QString>("spin");  // empty: not offered
  QTest::addColumn<QString>("button");
  QTest::addColumn<int>("moNumber");
  // Methyl radical: 4 alpha and 3 beta electrons.
  QTest::newRow("alpha HOMO") << "alpha" << "HOMOButton" << 4;
  QTest::newRow("alpha LUMO") << "alpha" << "LUMOButton" << 5;
  QTest::newRow("beta HOMO") << "beta" << "HOMOButton" << 3;
  QTest::newRow("beta LUMO") << "beta" << "LUMOButton" << 4;
}

void MopacFilesTest::HomoAndLumoFollowTheSpin() {
  QFETCH(QString, spin);
  QFETCH(QString, button);
  QFETCH(int, moNumber);
  WindowFixture window;
  auto* spinBox = window.Find<QComboBox>("SpinBox");
  Prepare(window, Path("formaldehyde.out"));
  // A closed-shell output hides the spin choice. The UHF methyl output shows it together with its
  // label.
  QVERIFY(!spinBox->isVisible());
  Prepare(window, Path("methyl.out"));
  QVERIFY(spinBox->isVisible());
  QVERIFY(window.Find<QLabel>("SpinLabel")->isVisible());
  // Inside its frame, which grew for it.
  QVERIFY(window.Find<QWidget>("DrawingGroup")->rect().contains(spinBox->geometry()));
  // The spin is chosen before the button, so HOMO and LUMO count in that spin's electrons: 4 alpha
  // electrons give HOMO 4 and LUMO 5, and 3 beta electrons give HOMO 3 and LUMO 4.
  spinBox->setCurrentText(spin);
  QTest::mouseClick(window.Form1->findChild<QToolButton*>(button), Qt::LeftButton);
  QVERIFY(window.Messages.empty());
  QCOMPARE(window.Form1->Settings.MoNumber, moNumber);
  QCOMPARE(window.Find<QLineEdit>("MoEdit")->text(), QString::number(moNumber));
  // The run draws the orbital of that spin.
  window.Form1->OutputDialog.FileName = Bytes(Path("methyl.pov"));
  Calculate(window);
  QVERIFY(window.Messages.empty());
  // A beta orbital is reported as "orbital N beta", and an alpha orbital has no suffix.
  QVERIFY2(Status(window).contains(QStringLiteral(": orbital %1%2").arg(moNumber).arg(spin == "beta" ? " beta" : "")),
           qPrintable(Status(window)));
  // A closed shell after it: the spin is no longer offered, nor used.
  Prepare(window, Path("formaldehyde.out"));
  QVERIFY(!spinBox->isVisible());
  // A closed shell after a UHF file resets the spin to alpha, so no beta choice is left over for
  // the next run.
  QVERIFY(window.Form1->Choices().Spin == SpinChoice::Alpha);
}

void MopacFilesTest::OrbitalListSetsTheNumber_data() {
  QTest::addColumn<QString>("input");
  QTest::addColumn<int>("number");  // the row chosen
  QTest::addColumn<QString>("spin");
  QTest::addColumn<bool>("accept");
  QTest::addColumn<QString>("spinShown");  // the spin box afterwards; empty: hidden
  // In a closed shell each row's spin column reads "both". The cancelled row checks that rejecting
  // the dialog changes nothing.
  QTest::newRow("closed shell") << "formaldehyde.out" << 7 << "both" << true << "";
  QTest::newRow("UHF, a beta orbital") << "methyl.out" << 4 << "beta" << true << "beta";
  QTest::newRow("UHF, an alpha orbital") << "methyl.out" << 6 << "alpha" << true << "alpha";
  QTest::newRow("cancelled") << "formaldehyde.out" << 7 << "both" << false << "";
}

void MopacFilesTest::OrbitalListSetsTheNumber() {
  QFETCH(QString, input);
  QFETCH(int, number);
  QFETCH(QString, spin);
  QFETCH(bool, accept);
  QFETCH(QString, spinShown);
  WindowFixture window;
  TForm1& form = *window.Form1;
  Prepare(window, Folder->filePath(input));
  // Start from the other spin, so that choosing a row must change it.
  if (spin == QStringLiteral("alpha")) window.Find<QComboBox>("SpinBox")->setCurrentIndex(1);
  // The table the command line's --list prints, row for row.
  InputRun run;
  // HomoNumber is taken per set, and the beta set exists only when the run is unrestricted, which
  // gives the table the command line prints.
  QVERIFY(ReadInputRun(Bytes(Folder->filePath(input)), OrbitalChoices(), run));
  const int homoAlpha = HomoNumber(run.Run, run.Run.Sets[0]);
  const int homoBeta = run.Run.Unrestricted() ? HomoNumber(run.Run, run.Run.Sets[1]) : 0;
  QStringList listed = QString::fromStdString(OrbitalTable(run.Run, homoAlpha, homoBeta)).split(QLatin1Char('\n'));
  QStringList shown;
  bool opened = false;
  OnNextModal([&](QWidget* modal) {
    auto* dialog = qobject_cast<OrbitalDialog*>(modal);
    QVERIFY(dialog);
    opened = true;
    QTableWidget* table = dialog->Table;
    int chosenRow = -1;
    for (int r = 0; r < table->rowCount(); ++r) {
      QStringList cells;
      for (int c = 0; c < table->columnCount(); ++c) cells << table->item(r, c)->text();
      shown << Words(cells.join(QLatin1Char(' ')));
      // The row chosen is the one whose number and spin columns match the case.
      if (table->item(r, 0)->text() == QString::number(number) && table->item(r, 1)->text() == spin) chosenRow = r;
    }
    QVERIFY(chosenRow >= 0);
    table->selectRow(chosenRow);
    // Rejecting the dialog must leave MoNumber at its starting value of 1.
    accept ? dialog->accept() : dialog->reject();
  });
  QTest::mouseClick(window.Find<QPushButton>("OrbitalsButton"), Qt::LeftButton);
  QVERIFY(opened);
  QVERIFY(window.Messages.empty());
  // The summary and heading first, the coverage last: the rows in between.
  QVERIFY(listed.size() > shown.size() + 2);
  for (int r = 0; r < shown.size(); ++r) QCOMPARE(shown[r], Words(listed[r + 2]));
  // "oefficients" is matched without its first letter, so either case of C passes.
  QVERIFY2(listed[shown.size() + 2].contains(QStringLiteral("oefficients held for")),
           qPrintable(listed[shown.size() + 2]));
  QCOMPARE(form.Settings.MoNumber, accept ? number : 1);
  QCOMPARE(window.Find<QLineEdit>("MoEdit")->text(), QString::number(form.Settings.MoNumber));
  auto* spinBox = window.Find<QComboBox>("SpinBox");
  // After the dialog the spin box is visible only for the UHF file, and it shows the spin of the
  // chosen row.
  QCOMPARE(spinBox->isVisible(), !spinShown.isEmpty());
  if (!spinShown.isEmpty()) QCOMPARE(spinBox->currentText(), spinShown);
}

void MopacFilesTest::OrbitalListRefusalsSayWhy_data() {
  QTest::addColumn<QString>("input");  // empty: none chosen
  QTest::addColumn<QString>("message");
  QTest::addColumn<QStringList>("reason");
  // With no input chosen there is no detail to check, so the reason list is empty.
  QTest::newRow("no input chosen") << "" << QString::fromLatin1(NoInputMessage) << QStringList();
  QTest::newRow("input not there") << "gone.out" << QString::fromLatin1(InputErrorMessage)
                                   << QStringList{"gone.out", "cannot open"};
  // The parameter file is given as input, so the reason names it as a file without eigenvectors.
  QTest::newRow("no eigenvectors") << "pm3r.txt" << QString::fromLatin1(InputErrorMessage)
                                   << QStringList{"pm3r.txt: "};
}

void MopacFilesTest::OrbitalListRefusalsSayWhy() {
  QFETCH(QString, input);
  QFETCH(QString, message);
  QFETCH(QStringList, reason);
  WindowFixture window;
  if (!input.isEmpty()) Prepare(window, Folder->filePath(input));
  QTest::mouseClick(window.Find<QPushButton>("OrbitalsButton"), Qt::LeftButton);
  QCOMPARE(window.Messages.size(), std::size_t(1));
  QCOMPARE(QString::fromStdString(window.Messages[0].Text), message);
  QCOMPARE(window.Messages[0].Title, std::string(ErrorTitle));
  const QString detail = QString::fromStdString(window.Messages[0].Detail);
  for (const QString& part : reason) QVERIFY2(detail.contains(part), qPrintable(detail));
  // A refusal never changes the orbital number.
  QCOMPARE(window.Form1->Settings.MoNumber, 1);
}

void MopacFilesTest::LooksWriteTheirScenes_data() {
  QTest::addColumn<QString>("look");
  QTest::addColumn<bool>("caption");
  QTest::addColumn<QString>("pictureSize");
  QTest::addColumn<QStringList>("inScene");
  QTest::addColumn<QString>("inStatus");
  // 1.33333 is 800 / 600 and 1.77778 is 1920 / 1080, so the camera's right vector follows the
  // picture size chosen.
  QTest::newRow("fit view") << "Fit view" << false << "800x600" << QStringList{"right x*1.33333 up y angle"}
                            << ": orbital 2, ";
  // The fit view frames the picture that will be saved.
  QTest::newRow("fit view for a wide picture")
      << "Fit view" << false << "1920x1080" << QStringList{"right x*1.77778 up y angle"} << ": orbital 2, ";
  QTest::newRow("publication") << "Publication" << false << "800x600"
                               << QStringList{"background { color rgb <1,1,1> }", "right x*1.33333"}
                               << ": orbital 2 at scale 8 (publication look), ";
  // H2's second orbital is its LUMO, at 4.10 eV.
  QTest::newRow("classic with a caption")
      << "Classic" << true << "800x600" << QStringList{"LUMO \u00b7 MO 2 \u00b7 4.10 eV", "#declare Caption = text"}
      << ": orbital 2, ";
}

void MopacFilesTest::LooksWriteTheirScenes() {
  QFETCH(QString, look);
  QFETCH(bool, caption);
  QFETCH(QString, pictureSize);
  QFETCH(QStringList, inScene);
  QFETCH(QString, inStatus);
  WindowFixture window;
  TForm1& form = *window.Form1;
  Prepare(window, Path("h2.mno"), "hcno.txt");
  window.Find<QLineEdit>("MoEdit")->setText(QStringLiteral("2"));
  // The first run writes the classic look to a scene of its own, and the look's scene is compared
  // with it.
  form.OutputDialog.FileName = Bytes(Path("classic.pov"));
  Calculate(window);
  window.Find<QComboBox>("LookBox")->setCurrentText(look);
  window.Find<QCheckBox>("CaptionCheckBox")->setChecked(caption);
  window.Find<QComboBox>("PictureSizeBox")->setCurrentText(pictureSize);
  form.OutputDialog.FileName = Bytes(Path("look.pov"));
  Calculate(window);
  QVERIFY(window.Messages.empty());
  const std::string scene = Contents(Path("look.pov"));
  QVERIFY(scene.find("smooth_triangle") != std::string::npos);
  QVERIFY(scene != Contents(Path("classic.pov")));
  for (const QString& part : inScene) QVERIFY2(scene.find(part.toStdString()) != std::string::npos, qPrintable(part));
  QVERIFY2(Status(window).contains(inStatus), qPrintable(Status(window)));
  // The form's scale is the user's: only the run was raised.
  QCOMPARE(form.Settings.Scale, 4);
}

void MopacFilesTest::FitViewForAWidePictureIsPreviewedWide() {
  // The test needs povray to render the preview, and is skipped without it.
  if (ScenePicture::Find("povray").empty()) QSKIP("povray is not installed");
  WindowFixture window;
  window.Form1->PovrayCommand = "povray";
  Prepare(window, Path("h2.mno"), "hcno.txt");
  window.Find<QComboBox>("LookBox")->setCurrentText(QStringLiteral("Fit view"));
  window.Find<QComboBox>("PictureSizeBox")->setCurrentText(QStringLiteral("1920x1080"));
  Calculate(window);
  QVERIFY(window.Messages.empty());
  auto* preview = window.Find<QLabel>("PreviewLabel");
  // The render can take up to 120 seconds, so the pixmap is polled rather than read at once.
  QTRY_VERIFY_WITH_TIMEOUT(!preview->pixmap().isNull(), 120000);
  const QSize size = preview->pixmap().size();
  QCOMPARE(size.width(), preview->contentsRect().width());
  // The preview fills the label's width and keeps a 16:9 shape within 0.02.
  QVERIFY2(qAbs(double(size.width()) / size.height() - 16.0 / 9.0) < 0.02,
           qPrintable(QStringLiteral("%1x%2").arg(size.width()).arg(size.height())));
}

void MopacFilesTest::CubeOutputWritesOnlyTheCube() {
  WindowFixture window;
  TForm1& form = *window.Form1;
  Prepare(window, Path("h2.mno"), "hcno.txt");
  // The cube type chosen in the dialog, the name typed without extension.
  QFileDialog* dialog = form.OutputDialog.Dialog;
  // The dialog is given as the timer's context, and the slot runs inside its modal loop. It works
  // on the dialog's own type list and name field.
  QTimer::singleShot(0, dialog, [dialog, this] {
    auto* types = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
    auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    QVERIFY(types && edit);
    // As a user picks it: the key moves to the next type and activates it.
    QTest::keyClick(types, Qt::Key_Down);
    QCOMPARE(types->currentIndex(), 1);
    edit->setText(Path("orbital"));
    static_cast<QDialog*>(dialog)->accept();
  });
  QTest::mouseClick(window.Find<QPushButton>("OutButton"), Qt::LeftButton);
  // The typed name had no extension, and the cube type adds ".cube".
  QCOMPARE(QString::fromStdString(form.OutputDialog.FileName), Path("orbital.cube"));
  Calculate(window);
  QVERIFY(window.Messages.empty());
  const std::string cube = Contents(Path("orbital.cube"));
  // The cube file must start with its two header lines: the input name, then the orbital and its
  // basis.
  QVERIFY2(cube.rfind("Dezoduvo: h2.mno\nMO 1, classic basis of hcno.txt", 0) == 0, cube.substr(0, 80).c_str());
  // No scene beside it, and none pretended.
  QCOMPARE(QDir(Folder->path()).entryList({QStringLiteral("*.pov")}, QDir::Files), QStringList());
  QVERIFY2(Status(window).contains(QStringLiteral("Wrote the Gaussian cube file ") + Path("orbital.cube") +
                                   " (no scene): orbital 1, "),
           qPrintable(Status(window)));
  // With no scene, the form has nothing written to preview or save.
  QVERIFY(form.WrittenScene().empty());
  QVERIFY(!window.Find<QPushButton>("SavePictureButton")->isEnabled());
  QVERIFY(window.Find<QLabel>("PreviewLabel")->text().contains(QStringLiteral("no picture")));
  // The dialog opens again on the cube type.
  QTimer::singleShot(0, dialog, [dialog] {
    QCOMPARE(dialog->selectedNameFilter(), QStringLiteral("Gaussian cube (*.cube)"));
    static_cast<QDialog*>(dialog)->reject();
  });
  QTest::mouseClick(window.Find<QPushButton>("OutButton"), Qt::LeftButton);
  QCOMPARE(QString::fromStdString(form.OutputDialog.FileName), Path("orbital.cube"));
}

#include "mopac_files_test.moc"

// This runs every test slot of the class with the given arguments, and returns zero only when all
// of them pass.
int RunMopacFilesTest(int argc, char** argv) {
  MopacFilesTest test;
  return QTest::qExec(&test, argc, argv);
}
