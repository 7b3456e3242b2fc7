#include "ui/readout_scale.h"

#include "core/planck_like.h"
#include "ui/box_readers.h"
#include "ui/main_window.h"

#include <QLabel>
#include <QLocale>

QString readoutNumber(double value) {
    if (value == 0) value = 0; // no "-0"
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    QString text = locale.toString(value, 'g', 4);
    return text.replace(locale.exponential(), QStringLiteral("E"), Qt::CaseInsensitive);
}

void showCriterion(MainWindow &f) {
    QString text = QStringLiteral("|E − σT⁴|/σT⁴ = ");
    try {
        text += readoutNumber(percentError(f.Esum, f.sigmaT4).value()) + QStringLiteral(" %");
    } catch (const RuntimeError &) {
        text += QStringLiteral("—"); // σT⁴ = 0: no percent of it
    }
    f.Criterion->setText(text);
}

void startPlanReadout(MainWindow &f) {
    f.readouts.main = {};
    f.readouts.criterionUnit =
        responseSource(f) == ResponseKind::planckLike ? QStringLiteral("%") : QString();
}
