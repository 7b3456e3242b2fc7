// The context menu of a plot surface, for reports and slides: save its picture as PNG, SVG or PDF,
// print it, copy it to the clipboard; on the main plot also save the data of its curves and show
// or hide its legend. Pictures include the legend while it is shown (picture_export.h).
#pragma once

#include <QDateTime>
#include <QString>

class PlotSurface;
class QFileDialog;
class QMenu;
class QPrinter;

inline const QString kSavePictureText = QStringLiteral("Сохранить рисунок…");
inline const QString kPrintPictureText = QStringLiteral("Печать рисунка…");
inline const QString kCopyPictureText = QStringLiteral("Копировать рисунок");
inline const QString kSaveDataText = QStringLiteral("Сохранить данные…");
inline const QString kLegendText = QStringLiteral("Легенда");
// The messages of a failed save or print (title "Vornik", one OK button, the path and the reason
// below): nothing was written over.
inline const QString kPictureNotSaved = QStringLiteral("Не удалось сохранить рисунок");
inline const QString kDataNotSaved = QStringLiteral("Не удалось сохранить данные");
inline const QString kPictureNotPrinted = QStringLiteral("Не удалось напечатать рисунок");
// "Сохранить данные…" with no curve and no plan run on the plot: no file is written.
inline const QString kNothingToSave = QStringLiteral("Нет данных для сохранения: на графике нет кривых");

// Adds the picture commands to the surface's context menu, with their keys while the surface has
// the focus: Ctrl+S saves, Ctrl+P prints, Ctrl+C copies.
void addPictureMenu(PlotSurface &surface);
// Adds, after a separator, "Сохранить данные…" (Ctrl+Shift+D) and the checkable "Легенда" (checked)
// to it.
void addCurveMenu(PlotSurface &surface);
// The context menu, in the surface's (zoomed) font; the caller owns it.
QMenu *newPictureMenu(PlotSurface &surface);

// The file name the save dialog proposes: the surface's name and the time, e.g.
// "Picture1_2026-12-22_14-05-09.png" (no characters that a file system could refuse).
QString defaultPictureName(const QString &surfaceName, const QDateTime &when,
                           const QString &suffix = QStringLiteral("png"));

// Writes the surface's picture with its legend as a PNG file; false when it cannot be written.
bool savePicture(const PlotSurface &surface, const QString &path);
// Puts the surface's picture with its legend on the clipboard.
void copyPicture(const PlotSurface &surface);
// The save dialog's set-up (save_dialog.h), proposing the given path: PNG, SVG or PDF, chosen by
// the name filter, whose suffix is added to a name typed without one of them before the question
// whether to replace an existing file is asked.
void configureSavePictureDialog(QFileDialog &dialog, const QString &proposed);
// The same for the data: two forms of CSV, commas and decimal points or semicolons and decimal
// commas (what a Russian spreadsheet reads), the locale's form chosen.
void configureSaveDataDialog(QFileDialog &dialog, const QString &proposed);
// "Сохранить рисунок…": asks for the file with that dialog and writes the format its name filter
// chose (or its suffix names).
void savePictureAs(PlotSurface &surface);
// "Печать рисунка…": the system's print dialog, then the picture fitted to the page.
void printPictureWithDialog(PlotSurface &surface);
// Prints on the printer the dialog set up, with the message box when it fails (a PDF file that
// cannot be written: its path and the reason).
void printReporting(PlotSurface &surface, QPrinter &printer);
// "Сохранить данные…": asks for the file, then writes the curves of the legend as CSV.
void saveDataAs(PlotSurface &surface);
