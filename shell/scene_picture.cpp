// POV-Ray reads the scene from its own folder (its working directory, which
// its security settings always allow) and writes into a folder of /tmp; the
// finished picture then replaces the target in one rename, so a failed or
// cancelled render leaves the target as it was.
#include "shell/scene_picture.h"

#include <cstdio>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryDir>

#include "shell/povray.h"

namespace {

QString Local(const std::string& path) { return QFile::decodeName(path.c_str()); }

// The last lines of POV-Ray's report, where it says what went wrong.
QString Tail(const QByteArray& report) {
  QStringList lines = QString::fromLocal8Bit(report).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  while (lines.size() > 3) lines.removeFirst();
  return lines.join(QLatin1Char('\n'));
}

}  // namespace

ScenePicture::ScenePicture(QObject* parent) : QObject(parent) {}

ScenePicture::~ScenePicture() { Cancel(); }

std::string ScenePicture::Find(const std::string& program) {
  if (program.empty()) return std::string();
  const QString found = program.find('/') == std::string::npos
                            ? QStandardPaths::findExecutable(Local(program))
                            : (QFileInfo(Local(program)).isExecutable() ? Local(program) : QString());
  return QFile::encodeName(found).toStdString();
}

bool ScenePicture::Busy() const { return Process != nullptr; }

void ScenePicture::Start(const std::string& program, const std::string& scene, const std::string& picture, int width,
                         int height) {
  Cancel();
  // /tmp even when TMPDIR points elsewhere: POV-Ray's settings name /tmp.
  const QString base = QFileInfo(QStringLiteral("/tmp")).isWritable() ? QStringLiteral("/tmp") : QDir::tempPath();
  Folder = std::make_unique<QTemporaryDir>(base + QStringLiteral("/dezoduvo-picture-XXXXXX"));
  if (!Folder->isValid()) {
    emit Finished(false, QStringLiteral("cannot make a folder for POV-Ray in %1").arg(base));
    return;
  }
  Target = picture;
  const QFileInfo sceneFile(Local(scene));
  const std::string rendered = QFile::encodeName(Folder->filePath(QStringLiteral("picture.png"))).toStdString();
  QStringList arguments;
  for (const std::string& word :
       PovrayArguments(QFile::encodeName(sceneFile.fileName()).toStdString(), rendered, width, height)) {
    arguments << Local(word);
  }
  Process = new QProcess(this);
  Process->setWorkingDirectory(sceneFile.absolutePath());
  Process->setProcessChannelMode(QProcess::MergedChannels);
  connect(Process, &QProcess::finished, this, &ScenePicture::Done);
  connect(Process, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
    if (error == QProcess::FailedToStart) Done();
  });
  Process->start(Local(program), arguments);
}

void ScenePicture::Cancel() {
  if (!Process) return;
  QProcess* process = Process;
  Process = nullptr;
  process->disconnect(this);
  process->kill();
  process->waitForFinished();
  process->deleteLater();
  Folder.reset();
}

void ScenePicture::Done() {
  if (!Process) return;
  QProcess* process = Process;
  Process = nullptr;
  process->disconnect(this);
  process->deleteLater();
  const QString rendered = Folder->filePath(QStringLiteral("picture.png"));
  bool ok = process->exitStatus() == QProcess::NormalExit && process->exitCode() == 0 &&
            process->error() != QProcess::FailedToStart && QFileInfo(rendered).size() > 0;
  QString why;
  if (process->error() == QProcess::FailedToStart) {
    why = process->errorString();
  } else if (!ok) {
    why = Tail(process->readAll());
    if (why.isEmpty()) why = QStringLiteral("POV-Ray ended with status %1").arg(process->exitCode());
  } else {
    // A copy beside the target, then one rename: the target is never half written.
    const QString target = Local(Target);
    const QString beside = target + QStringLiteral(".part");
    QFile::remove(beside);
    ok = QFile::copy(rendered, beside) &&
         std::rename(QFile::encodeName(beside).constData(), QFile::encodeName(target).constData()) == 0;
    if (!ok) {
      QFile::remove(beside);
      why = QStringLiteral("cannot write %1").arg(target);
    }
  }
  Folder.reset();
  emit Finished(ok, why);
}
