// The context menu of a plot surface: save its picture as a PNG file or copy it to the clipboard,
// so that curves can go into reports and slides. The picture is the surface's image itself, at
// its full resolution, exactly as the screen shows it.
#pragma once

#include <QDateTime>
#include <QString>

class PlotSurface;
class QFileDialog;
class QMenu;

inline const QString kSavePictureText = QStringLiteral("Сохранить рисунок…");
inline const QString kCopyPictureText = QStringLiteral("Копировать рисунок");

// Adds both commands to the surface's context menu.
void addPictureMenu(PlotSurface &surface);
// The context menu, in the surface's (zoomed) font; the caller owns it.
QMenu *newPictureMenu(PlotSurface &surface);

// The file name the save dialog proposes: the surface's name and the time, e.g.
// "Picture1_2026-12-22_14-05-09.png" (no characters that a file system could refuse).
QString defaultPictureName(const QString &surfaceName, const QDateTime &when);

// Writes the surface's image as a PNG file; false when the file cannot be written.
bool savePicture(const PlotSurface &surface, const QString &path);
// Puts the surface's image on the clipboard.
void copyPicture(const PlotSurface &surface);
// The save dialog, proposing the given path: a PNG file, ".png" added to a name typed without a
// suffix, and the question before an existing file is replaced.
void configureSavePictureDialog(QFileDialog &dialog, const QString &proposed);
// "Сохранить рисунок…": asks for the file with that dialog, then savePicture.
void savePictureAs(PlotSurface &surface);
