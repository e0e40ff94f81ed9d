// POV-Ray as a background process: one picture of one scene at a time, while
// the window goes on taking input.
#pragma once

#include <memory>
#include <string>

#include <QObject>
#include <QString>

class QProcess;
class QTemporaryDir;

class ScenePicture : public QObject {
  Q_OBJECT

 public:
  explicit ScenePicture(QObject* parent);
  ~ScenePicture() override;

  // The program's full path, or empty when it is not installed.
  static std::string Find(const std::string& program);

  bool Busy() const;
  // Renders scene into picture at width x height; Finished follows. A render
  // already going on is cancelled first.
  void Start(const std::string& program, const std::string& scene, const std::string& picture, int width,
             int height);
  // Stops a render; no Finished follows and the picture is left as it was.
  void Cancel();

 signals:
  // why holds the end of POV-Ray's report when it failed.
  void Finished(bool rendered, const QString& why);

 private:
  void Done();

  QProcess* Process = nullptr;
  // POV-Ray's default security lets it write only below its working folder
  // and /tmp: it renders here, and the picture is moved into place after.
  std::unique_ptr<QTemporaryDir> Folder;
  std::string Target;
};
