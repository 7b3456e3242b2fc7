#include "plot/picture_menu.h"

#include "plot/plot_surface.h"
#include "ui/trap.h"

#include <QAction>
#include <QClipboard>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMenu>
#include <QStandardPaths>

#include <memory>

namespace {
// The folder of the last picture saved in this run; the user's pictures folder at first.
QString &lastFolder() {
    static QString folder = [] {
        const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
        return !pictures.isEmpty() && QDir(pictures).exists() ? pictures : QDir::homePath();
    }();
    return folder;
}
} // namespace

void addPictureMenu(PlotSurface &surface) {
    auto *save = new QAction(kSavePictureText, &surface);
    save->setObjectName(QStringLiteral("savePicture"));
    QObject::connect(save, &QAction::triggered, &surface, [&surface] { savePictureAs(surface); });
    auto *copy = new QAction(kCopyPictureText, &surface);
    copy->setObjectName(QStringLiteral("copyPicture"));
    QObject::connect(copy, &QAction::triggered, &surface, [&surface] { copyPicture(surface); });
    surface.addAction(save);
    surface.addAction(copy);
    // In the window's zoomed font (a menu is a window of its own and inherits no font).
    surface.setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(&surface, &QWidget::customContextMenuRequested, &surface, [&surface](QPoint at) {
        std::unique_ptr<QMenu> menu(newPictureMenu(surface));
        menu->exec(surface.mapToGlobal(at));
    });
}

QMenu *newPictureMenu(PlotSurface &surface) {
    auto *menu = new QMenu(&surface);
    menu->setFont(surface.font());
    menu->addActions(surface.actions());
    return menu;
}

QString defaultPictureName(const QString &surfaceName, const QDateTime &when) {
    return surfaceName + when.toString(QStringLiteral("_yyyy-MM-dd_HH-mm-ss")) + QStringLiteral(".png");
}

bool savePicture(const PlotSurface &surface, const QString &path) {
    return surface.image().save(path, "PNG");
}

void copyPicture(const PlotSurface &surface) {
    QGuiApplication::clipboard()->setImage(surface.image());
}

void configureSavePictureDialog(QFileDialog &dialog, const QString &proposed) {
    dialog.setWindowTitle(kSavePictureText.chopped(1));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilter(QStringLiteral("PNG (*.png)"));
    // The dialog adds ".png" to a name typed without it before it asks whether to replace an
    // existing file, so "figure" over figure.png is asked about as "figure.png" is. Qt's own
    // dialog, because a native one may ask about the name before the suffix is added.
    dialog.setDefaultSuffix(QStringLiteral("png"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setDirectory(QFileInfo(proposed).absolutePath());
    dialog.selectFile(QFileInfo(proposed).fileName());
}

void savePictureAs(PlotSurface &surface) {
    const QString proposed =
        QDir(lastFolder()).filePath(defaultPictureName(surface.objectName(), QDateTime::currentDateTime()));
    QFileDialog dialog(surface.window());
    configureSavePictureDialog(dialog, proposed);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return; // cancelled
    // Exactly the file the dialog asked about.
    const QString path = dialog.selectedFiles().constFirst();
    lastFolder() = QFileInfo(path).absolutePath();
    if (!savePicture(surface, path))
        showError(surface.window(), QStringLiteral("Не удалось сохранить рисунок"));
}
