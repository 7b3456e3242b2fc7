// What the trap does besides its message box: the box to blame gets the focus, and a failure that
// is not the program's own is logged.
#include "ui/box_error.h"
#include "ui/trap.h"

#include <QLineEdit>
#include <QLoggingCategory>

namespace {
Q_LOGGING_CATEGORY(lcTrap, "vornik5.trap", QtWarningMsg)
} // namespace

void focusBox(QLineEdit *box) {
    box->setFocus(Qt::OtherFocusReason);
    box->selectAll();
}

QString boxErrorReport(const BoxError &e) {
    const QLineEdit *box = e.box();
    if (!box) return {};
    QString caption = box->accessibleName().simplified();
    if (caption.isEmpty()) caption = box->objectName();
    return caption + QStringLiteral(": «") + box->text() + QStringLiteral("» — ") + e.reason();
}

void logForeignFailure(const std::exception &e) {
    qCDebug(lcTrap) << "a command failed:" << e.what();
}
