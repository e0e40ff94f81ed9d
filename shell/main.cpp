// dezoduvo: the window program. It starts with the default settings every
// time and keeps nothing when it ends.
//   dezoduvo [FILE]               the window, with FILE as the input
//   dezoduvo --calculate FILE     HOMO, then Calculate, with no window shown:
//                                 the status on standard output, exit status
//                                 0 when a scene was written
#include <clocale>
#include <cstdio>
#include <exception>

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QToolButton>
#include <QStringList>
#include <QStyleFactory>

#include "shell/main_window.h"
#include "shell/messages.h"

namespace {

constexpr const char* Usage =
    "usage: dezoduvo [FILE]\n"
    "       dezoduvo --calculate FILE\n"
    "FILE is a MOPAC output (.out, .aux, .mno). --calculate draws its HOMO with the default\n"
    "settings into STEM-moN.pov beside it, without showing the window, and quits.\n";

}  // namespace

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  // Qt takes the user's locale on start-up; the scene file's numbers need
  // the C locale's decimal point.
  std::setlocale(LC_NUMERIC, "C");
  // The controls have fixed pixel sizes: a desktop style with wider margins
  // would clip their captions.
  QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));

  QStringList arguments = QApplication::arguments().mid(1);
  const bool calculate = arguments.removeAll(QStringLiteral("--calculate")) > 0;
  if (arguments.contains(QStringLiteral("--help")) || arguments.size() > 1 || (calculate && arguments.isEmpty()) ||
      (!arguments.isEmpty() && arguments.first().startsWith(QLatin1Char('-')))) {
    std::fputs(Usage, arguments.contains(QStringLiteral("--help")) ? stdout : stderr);
    return arguments.contains(QStringLiteral("--help")) ? 0 : 2;
  }
  try {
    TForm1 Form1;
    // A file manager passes the file to open; the output is named after it.
    if (!arguments.isEmpty()) {
      Form1.ChooseInput(QFile::encodeName(QFileInfo(arguments.first()).absoluteFilePath()).toStdString());
    }
    if (calculate) {
      Form1.MessageFunction = [](const std::string& text, const std::string&, const std::string& detail) {
        std::fprintf(stderr, "%s %s\n", text.c_str(), detail.c_str());
      };
      Form1.ErrorReportFunction = [](const std::string& text) { std::fprintf(stderr, "%s\n", text.c_str()); };
      Form1.HOMOButton->click();
      Form1.CalcButton->click();
      std::printf("%s\n", Form1.StatusText().c_str());
      return Form1.WrittenScene().empty() ? 1 : 0;
    }
    Form1.show();
    return application.exec();
  } catch (const std::exception& error) {
    QMessageBox::critical(nullptr, QString::fromLatin1(ApplicationTitle), QString::fromLocal8Bit(error.what()));
  }
  return 0;
}
