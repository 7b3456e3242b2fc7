#include "ui/trap.h"

#include <QMessageBox>

void showError(QWidget *parent, const QString &text) {
    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Vornik"), text, QMessageBox::Ok, parent);
    box.exec();
}
