#include "plot/picture_menu.h"

#include "app/trap.h"
#include "plot/plot_surface.h"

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

void savePictureAs(PlotSurface &surface) {
    const QString proposed =
        QDir(lastFolder()).filePath(defaultPictureName(surface.objectName(), QDateTime::currentDateTime()));
    QString path = QFileDialog::getSaveFileName(surface.window(), kSavePictureText.chopped(1), proposed,
                                                QStringLiteral("PNG (*.png)"));
    if (path.isEmpty()) return; // cancelled
    if (QFileInfo(path).suffix().compare(QStringLiteral("png"), Qt::CaseInsensitive) != 0)
        path += QStringLiteral(".png");
    lastFolder() = QFileInfo(path).absolutePath();
    if (!savePicture(surface, path))
        showError(surface.window(), QStringLiteral("Не удалось сохранить рисунок"));
}
