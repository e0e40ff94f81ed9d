// The main window's picture and status line: the background render into the
// preview, saving the picture, and the lines that say what the window holds
// and what the last run did.
#include <unistd.h>

#include <cstdio>
#include <memory>

#include <QComboBox>
#include <QFontMetrics>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QStringList>
#include <QTemporaryDir>

#include "shell/main_window.h"
#include "shell/messages.h"
#include "shell/povray.h"
#include "shell/scene_picture.h"
#include "shell/window_text.h"

using namespace window_text;

// Returns an empty string when POV-Ray cannot be found; StartPreview and SavePictureButtonClick
// both treat empty as "not installed".
std::string TForm1::PovrayPath() const { return ScenePicture::Find(PovrayCommand); }

// The old picture is cleared first. Without POV-Ray, the panel shows the install hint and nothing
// is rendered.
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
  // The temporary folder is made on first use, or made again if the old one is not valid.
  if (!PreviewFolder || !PreviewFolder->isValid()) PreviewFolder = std::make_unique<QTemporaryDir>();
  // An empty SavingTo tells PictureFinished that the result belongs to the preview.
  SavingTo.clear();
  PreviewLabel->setText(QStringLiteral("Rendering the picture..."));
  QSize size = PreviewLabel->contentsRect().size();
  // A scene framed for a wide picture is previewed wide, not squeezed into
  // the panel's 4:3.
  const double panel = static_cast<double>(size.width()) / size.height();
  // The 2% margin keeps a scene close to the panel's shape at the full panel size. For a panel
  // ratio near 1.33, a scene aspect of 1.78 lowers the height to width / 1.78, and an aspect of
  // 1.0 narrows the width to height * 1.0.
  if (SceneAspect > panel * 1.02) size.setHeight(static_cast<int>(size.width() / SceneAspect));
  if (SceneAspect < panel / 1.02) size.setWidth(static_cast<int>(size.height() * SceneAspect));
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
  // "1024x768" gives width 1024 and height 768; if the text does not parse, the unread values stay
  // 0.
  std::sscanf(PictureSizeBox->currentText().toLatin1().constData(), "%dx%d", &width, &height);
  // SavingTo is set before Start so that PictureFinished sends the result to the save branch.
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
  // The name is copied and SavingTo cleared, so the next result counts as a preview unless a new
  // save sets it again.
  const std::string saved = SavingTo;
  SavingTo.clear();
  if (!rendered) {
    PictureNote = "Picture " + saved + " not saved.";
    // A preview that is already shown is kept; only an empty panel gets the failure text.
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
  // access tests whether the file can be read, resolving a relative name against the current
  // directory.
  if (access(ParametersDialog.FileName.c_str(), R_OK) != 0) text += " (not found)";
  text += "\nOutput: " + OutputDialog.FileName;
  // Paths are compared in absolute form, so "out.pov" and the same file's full path match. The
  // warning appears only when the output file holds a scene made from a different input.
  if (!LastScene.empty() && !input.empty() && Absolute(LastScene) == Absolute(OutputDialog.FileName) &&
      Absolute(LastSceneInput) != Absolute(input)) {
    text += " (holds the scene of " + BaseName(LastSceneInput) + "; Calculate replaces it)";
  }
  text += "\n" + (LastRun.empty() ? std::string("No run yet.") : LastRun);
  if (!PictureNote.empty()) text += " " + PictureNote;
  if (!RunNote.empty()) text += "\nNote: " + RunNote;
  return text;
}

// Each line is cut to the label's width, while the tooltip keeps the full text.
void TForm1::RefreshStatus() {
  const QString full = Local(StatusText());
  const QFontMetrics metrics(StatusLabel->font());
  const int width = StatusLabel->width();
  QStringList shown;
  for (const QString& line : full.split(QLatin1Char('\n'))) {
    if (!line.startsWith(QLatin1String("Note: "))) {
      // Long paths are shortened in the middle; the tooltip has them whole.
      shown << metrics.elidedText(line, Qt::ElideMiddle, width);
      continue;
    }
    // The note is read, not skimmed: it wraps at word breaks over two lines.
    QString first, rest = line;
    // Words are added while they fit. The first word is always taken, even when it is too wide, so
    // a line that is not empty never yields an empty first part.
    for (const QString& word : line.split(QLatin1Char(' '))) {
      const QString longer = first.isEmpty() ? word : first + QLatin1Char(' ') + word;
      if (!first.isEmpty() && metrics.horizontalAdvance(longer) > width) break;
      first = longer;
    }
    // Whatever follows the first part becomes the second line, also cut at the width.
    rest = line.mid(first.size()).trimmed();
    shown << metrics.elidedText(first, Qt::ElideRight, width);
    if (!rest.isEmpty()) shown << metrics.elidedText(rest, Qt::ElideRight, width);
  }
  StatusLabel->setText(shown.join(QLatin1Char('\n')));
  StatusLabel->setToolTip(full);
}

