// Renders the window offscreen into the PNG file named on the command line,
// for the README: the HOMO of the MOPAC output INPUT calculated at Scale 8,
// with POV-Ray's preview beside the form.
#include <clocale>
#include <cstdio>

#include <QApplication>
#include <QDeadlineTimer>
#include <QFileInfo>
#include <QFile>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QStyleFactory>
#include <QTemporaryDir>
#include <QToolButton>

#include "shell/main_window.h"
#include "shell/up_down.h"

int main(int argc, char* argv[]) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: window_screenshot FILE.png INPUT PARAMETERS\n");
    return 2;
  }
  QApplication application(argc, argv);
  std::setlocale(LC_NUMERIC, "C");
  QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
  // The scene is written beside the input: a copy in a folder of its own.
  QTemporaryDir folder(QStringLiteral("/tmp/dezoduvo-XXXXXX"));
  const QString input = folder.filePath(QFileInfo(QString::fromLocal8Bit(argv[2])).fileName());
  if (!folder.isValid() || !QFile::copy(QString::fromLocal8Bit(argv[2]), input)) {
    std::fprintf(stderr, "window_screenshot: cannot copy %s\n", argv[2]);
    return 1;
  }
  TForm1 Form1;
  Form1.MessageFunction = [](const std::string& text, const std::string&, const std::string& detail) {
    std::fprintf(stderr, "window_screenshot: %s %s\n", text.c_str(), detail.c_str());
  };
  Form1.show();
  Form1.ParametersDialog.FileName = argv[3];
  Form1.ChooseInput(QFile::encodeName(input).toStdString());
  Form1.HOMOButton->click();
  Form1.ScaleUpDown->SetPosition(8);
  Form1.ScaleUpDownClick();
  Form1.CalcButton->click();
  if (Form1.WrittenScene().empty()) return 1;
  const QDeadlineTimer deadline(120000);
  while (Form1.PreviewLabel->pixmap().isNull() && !deadline.hasExpired()) {
    QApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
  }
  if (Form1.PreviewLabel->pixmap().isNull()) std::fprintf(stderr, "window_screenshot: no preview\n");
  if (!Form1.grab().save(QString::fromLocal8Bit(argv[1]), "PNG")) {
    std::fprintf(stderr, "window_screenshot: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
