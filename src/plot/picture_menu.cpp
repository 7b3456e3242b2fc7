#include "plot/picture_menu.h"

#include "plot/figure.h"
#include "plot/picture_export.h"
#include "plot/plot_surface.h"
#include "plot/report_data.h"
#include "ui/trap.h"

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

#include <array>
#include <memory>

namespace {
// The folder of the last file saved in this run; the user's pictures folder at first.
QString &lastFolder() {
    static QString folder = [] {
        const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
        return !pictures.isEmpty() && QDir(pictures).exists() ? pictures : QDir::homePath();
    }();
    return folder;
}

struct NameFilter {
    QString filter;
    QString suffix;
};

const std::array<NameFilter, 3> kPictureFilters{{
    {QStringLiteral("PNG (*.png)"), QStringLiteral("png")},
    {QStringLiteral("SVG (*.svg)"), QStringLiteral("svg")},
    {QStringLiteral("PDF (*.pdf)"), QStringLiteral("pdf")},
}};

// A save dialog whose name filter chooses the suffix. The dialog adds it to a name typed without
// one before it asks whether to replace an existing file, so "figure" over figure.png is asked
// about as "figure.png" is. Qt's own dialog, because a native one may ask about the name before
// the suffix is added.
template <size_t N>
void configureSaveDialog(QFileDialog &dialog, const QString &title, const QString &proposed,
                         const std::array<NameFilter, N> &filters) {
    dialog.setWindowTitle(title);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    QStringList names;
    for (const NameFilter &f : filters)
        names.push_back(f.filter);
    dialog.setNameFilters(names);
    const QString proposedSuffix = QFileInfo(proposed).suffix().toLower();
    const NameFilter *chosen = &filters[0];
    for (const NameFilter &f : filters)
        if (f.suffix == proposedSuffix) chosen = &f;
    dialog.selectNameFilter(chosen->filter);
    dialog.setDefaultSuffix(chosen->suffix);
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog, filters](const QString &name) {
        for (const NameFilter &f : filters)
            if (f.filter == name) dialog.setDefaultSuffix(f.suffix);
    });
    dialog.setDirectory(QFileInfo(proposed).absolutePath());
    dialog.selectFile(QFileInfo(proposed).fileName());
}

// The file the dialog asked about, or an empty string when it was cancelled.
QString askForFile(QFileDialog &dialog) {
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    const QString path = dialog.selectedFiles().constFirst();
    lastFolder() = QFileInfo(path).absolutePath();
    return path;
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
const std::array<NameFilter, 2> kCsvFilters{{
    {QStringLiteral("CSV, запятые и десятичные точки (*.csv)"), QStringLiteral("csv")},
    {QStringLiteral("CSV, точки с запятой и десятичные запятые (*.csv)"), QStringLiteral("csv")},
}};
CsvForm csvFormOf(const QString &filter) {
    return filter == kCsvFilters[1].filter ? CsvForm::semicolon : CsvForm::comma;
}

// As a data file's failure is shown: the path, then the reason.
QString failure(const QString &path, const QString &reason) {
    return QDir::toNativeSeparators(path) + u'\n' + reason;
}

QAction *addCommand(PlotSurface &surface, const QString &text, const char *name,
                    void (*command)(PlotSurface &)) {
    auto *action = new QAction(text, &surface);
    action->setObjectName(QString::fromLatin1(name));
    QObject::connect(action, &QAction::triggered, &surface, [&surface, command] { command(surface); });
    surface.addAction(action);
    return action;
}
} // namespace

void addPictureMenu(PlotSurface &surface) {
    addCommand(surface, kSavePictureText, "savePicture", savePictureAs);
    addCommand(surface, kPrintPictureText, "printPicture", printPictureWithDialog);
    addCommand(surface, kCopyPictureText, "copyPicture", [](PlotSurface &s) { copyPicture(s); });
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
    addCommand(surface, kSaveDataText, "saveData", saveDataAs);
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
    const CsvForm form = csvFormFor(QLocale().decimalPoint());
    dialog.selectNameFilter(kCsvFilters[form == CsvForm::semicolon ? 1 : 0].filter);
}

void savePictureAs(PlotSurface &surface) {
    QFileDialog dialog(surface.window());
    configureSavePictureDialog(dialog, proposedPath(surface, QStringLiteral("png")));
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
    if (!printPicture(surface, printer)) showError(surface.window(), kPictureNotPrinted);
}

void saveDataAs(PlotSurface &surface) {
    if (reportData(surface).empty()) {
        showError(surface.window(), kNothingToSave); // no file is asked for, none is written
        return;
    }
    QFileDialog dialog(surface.window());
    configureSaveDataDialog(dialog, proposedPath(surface, QStringLiteral("csv")));
    const QString path = askForFile(dialog);
    if (path.isEmpty()) return; // cancelled
    QString reason;
    if (!saveCurvesCsv(surface, path, &reason, csvFormOf(dialog.selectedNameFilter())))
        showError(surface.window(), kDataNotSaved, failure(path, reason));
}
