#include "ui/trap.h"

#include <QLineEdit>
#include <QLoggingCategory>
#include <QMessageBox>

void showError(QWidget *parent, const QString &text) {
    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Vornik"), text, QMessageBox::Ok, parent);
    box.exec();
}

namespace {
Q_LOGGING_CATEGORY(lcTrap, "vornik5.trap", QtWarningMsg)
} // namespace

void focusBox(QLineEdit *box) {
    box->setFocus(Qt::OtherFocusReason);
    box->selectAll();
}

void logForeignFailure(const std::exception &e) {
    qCDebug(lcTrap) << "a command failed:" << e.what();
}
