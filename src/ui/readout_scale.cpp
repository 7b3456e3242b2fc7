/*
 * Prepares the readout under the mouse for a plan run.
 */
#include "ui/readout_scale.h"

#include "ui/main_window.h"

#include <QRadioButton>

void startPlanReadout(MainWindow &f) {
    f.readouts.main = {};
    f.readouts.criterionUnit = f.Option4->isChecked() ? QStringLiteral("%") : QString();
}
