/*
 * Fills the status line's criterion text and resets the readout when a plan run starts.
 */
#include "ui/readout_scale.h"

#include "core/number_text.h"
#include "core/planck_like.h"
#include "ui/box_readers.h"
#include "ui/main_window.h"

#include <QLabel>

QString readoutNumber(double value) {
    return formatDigits(value, 4);
}

void showCriterion(MainWindow &f) {
    QString text = QStringLiteral("|E − σT⁴|/σT⁴ = ");
    try {
        // The value is appended only once percentError has returned, so after a throw text still
        // holds just the prefix.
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
