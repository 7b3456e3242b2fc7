/*
 * Wraps the image embedded in the Qt resources as an icon.
 */
#include "app/program_icon.h"

QIcon programIcon() {
    return QIcon(QStringLiteral(":/vornik5/vornik5.png"));
}
