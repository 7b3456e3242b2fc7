#include "plot/picture_menu.h"

#include "plot/figure.h"
#include "plot/message_box.h"
#include "plot/picture_export.h"
#include "plot/plot_surface.h"
#include "plot/report_data.h"
#include "plot/save_dialog.h"

#include <QAction>
#include <QClipboard>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLocale>
#include <QMenu>
#include <QPrintDialog>
#include <QPrinter>
#include <QStandardPaths>

#include <memory>
#include <vector>

namespace {
// The folder of the last file saved in this run; the user's pictures folder at first.
QString &lastFolder() {
    static QString folder = [] {
        const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
        return !pictures.isEmpty() && QDir(pictures).exists() ? pictures : QDir::homePath();
    }();
    return folder;
}

const std::vector<NameFilter> kPictureFilters{{
    {QStringLiteral("PNG (*.png)"), QStringLiteral("png")},
    {QStringLiteral("SVG (*.svg)"), QStringLiteral("svg")},
    {QStringLiteral("PDF (*.pdf)"), QStringLiteral("pdf")},
}};

// The file chosen in the dialog, or an empty string when it was cancelled.
QString askForFile(SaveDialog &dialog) {
    if (dialog.exec() != QDialog::Accepted || dialog.chosenPath().isEmpty()) return {};
    lastFolder() = QFileInfo(dialog.chosenPath()).absolutePath();
    return dialog.chosenPath();
}

// What the picture shows ("Планк_5700K.png"), or the surface's name and the time.
QString proposedPath(const PlotSurface &surface, const QString &suffix) {
    const QString shows = figureAxes(surface).name;
    return QDir(lastFolder())
        .filePath(shows.isEmpty()
                      ? defaultPictureName(surface.objectName(), QDateTime::currentDateTime(), suffix)
                      : shows + u'.' + suffix);
}

// The two forms of CSV, the form of the locale's decimal separator first chosen.
const std::vector<NameFilter> kCsvFilters{{
    {QStringLiteral("CSV, запятые и десятичные точки (*.csv)"), QStringLiteral("csv")},
    {QStringLiteral("CSV, точки с запятой и десятичные запятые (*.csv)"), QStringLiteral("csv")},
}};
CsvForm csvFormOf(const QString &filter) {
    return filter == kCsvFilters[1].filter ? CsvForm::semicolon : CsvForm::comma;
}
void selectLocaleCsv(QFileDialog &dialog) {
    const CsvForm form = csvFormFor(QLocale().decimalPoint());
    dialog.selectNameFilter(kCsvFilters[form == CsvForm::semicolon ? 1 : 0].filter);
}

// As a data file's failure is shown: the path, then the reason.
QString failure(const QString &path, const QString &reason) {
    return QDir::toNativeSeparators(path) + u'\n' + reason;
}

QAction *addCommand(PlotSurface &surface, const QString &text, const char *name,
                    void (*command)(PlotSurface &), const QKeySequence &key) {
    auto *action = new QAction(text, &surface);
    action->setObjectName(QString::fromLatin1(name));
    action->setShortcut(key);
    action->setShortcutContext(Qt::WidgetShortcut); // the plot that has the focus
    QObject::connect(action, &QAction::triggered, &surface, [&surface, command] { command(surface); });
    surface.addAction(action);
    return action;
}
} // namespace

void addPictureMenu(PlotSurface &surface) {
    addCommand(surface, kSavePictureText, "savePicture", savePictureAs, QKeySequence(Qt::CTRL | Qt::Key_S));
    addCommand(surface, kPrintPictureText, "printPicture", printPictureWithDialog,
               QKeySequence(Qt::CTRL | Qt::Key_P));
    addCommand(
        surface, kCopyPictureText, "copyPicture", [](PlotSurface &s) { copyPicture(s); },
        QKeySequence(Qt::CTRL | Qt::Key_C));
    // In the window's zoomed font (a menu is a window of its own and inherits no font).
    surface.setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(&surface, &QWidget::customContextMenuRequested, &surface, [&surface](QPoint at) {
        std::unique_ptr<QMenu> menu(newPictureMenu(surface));
        menu->exec(surface.mapToGlobal(at));
    });
}

void addCurveMenu(PlotSurface &surface) {
    // Apart from the picture commands, as the criterion plot's own entry is.
    auto *separator = new QAction(&surface);
    separator->setSeparator(true);
    surface.addAction(separator);
    // Ctrl+Shift+S saves the lesson, the whole window.
    addCommand(surface, kSaveDataText, "saveData", saveDataAs,
               QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_D));
    auto *legend = new QAction(kLegendText, &surface);
    legend->setObjectName(QStringLiteral("showLegend"));
    legend->setCheckable(true);
    legend->setChecked(surface.legendVisible());
    QObject::connect(legend, &QAction::toggled, &surface, &PlotSurface::setLegendVisible);
    surface.addAction(legend);
}

QMenu *newPictureMenu(PlotSurface &surface) {
    auto *menu = new QMenu(&surface);
    menu->setFont(surface.font());
    menu->addActions(surface.actions());
    return menu;
}

QString defaultPictureName(const QString &surfaceName, const QDateTime &when, const QString &suffix) {
    return surfaceName + when.toString(QStringLiteral("_yyyy-MM-dd_HH-mm-ss")) + u'.' + suffix;
}

bool savePicture(const PlotSurface &surface, const QString &path) {
    return savePictureFile(surface, path, PictureFormat::png);
}

void copyPicture(const PlotSurface &surface) {
    QGuiApplication::clipboard()->setImage(figureImage(surface));
}

void configureSavePictureDialog(QFileDialog &dialog, const QString &proposed) {
    configureSaveDialog(dialog, kSavePictureText.chopped(1), proposed, kPictureFilters);
}

void configureSaveDataDialog(QFileDialog &dialog, const QString &proposed) {
    configureSaveDialog(dialog, kSaveDataText.chopped(1), proposed, kCsvFilters);
    selectLocaleCsv(dialog);
}

void savePictureAs(PlotSurface &surface) {
    SaveDialog dialog(surface.window(), kSavePictureText.chopped(1),
                      proposedPath(surface, QStringLiteral("png")), kPictureFilters);
    const QString path = askForFile(dialog);
    if (path.isEmpty()) return; // cancelled
    // The name filter set the default suffix; a suffix typed in the name overrides it.
    const PictureFormat chosen =
        pictureFormatOf(QStringLiteral("a.") + dialog.defaultSuffix(), PictureFormat::png);
    QString reason;
    if (!savePictureFile(surface, path, pictureFormatOf(path, chosen), &reason))
        showError(surface.window(), kPictureNotSaved, failure(path, reason));
}

void printPictureWithDialog(PlotSurface &surface) {
    QPrinter printer(QPrinter::HighResolution);
    const QString shows = figureAxes(surface).name;
    printer.setDocName(shows.isEmpty() ? surface.objectName() : shows);
    fitPrinterToFigure(surface, printer); // the dialog proposes it
    QPrintDialog dialog(&printer, surface.window());
    dialog.setWindowTitle(kPrintPictureText.chopped(1));
    if (dialog.exec() != QDialog::Accepted) return;
    printReporting(surface, printer);
}

void printReporting(PlotSurface &surface, QPrinter &printer) {
    QString reason;
    if (printPicture(surface, printer, &reason)) return;
    if (reason.isEmpty())
        showError(surface.window(), kPictureNotPrinted);
    else
        showError(surface.window(), kPictureNotPrinted, failure(printer.outputFileName(), reason));
}

void saveDataAs(PlotSurface &surface) {
    if (reportData(surface).empty()) {
        showError(surface.window(), kNothingToSave); // no file is asked for, none is written
        return;
    }
    SaveDialog dialog(surface.window(), kSaveDataText.chopped(1),
                      proposedPath(surface, QStringLiteral("csv")), kCsvFilters);
    selectLocaleCsv(dialog);
    const QString path = askForFile(dialog);
    if (path.isEmpty()) return; // cancelled
    QString reason;
    if (!saveCurvesCsv(surface, path, &reason, csvFormOf(dialog.selectedNameFilter())))
        showError(surface.window(), kDataNotSaved, failure(path, reason));
}
