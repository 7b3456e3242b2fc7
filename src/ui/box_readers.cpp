/*
 * Turns the window's texts and checked buttons into typed values for the commands. The numeric
 * readers share readBox, which runs a parser on the box's text and replaces its RuntimeError with
 * a BoxError carrying the box and a reason. Nothing is cached, so a call sees the control as it
 * stands. The option readers test buttons in turn and end in a default.
 */
#include "ui/box_readers.h"

#include "core/number_text.h"
#include "ui/box_error.h"
#include "ui/main_window.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>

#include <cstring>

namespace {
// `outOfRange`: what a number that the box cannot hold is not.
template <typename Parse> auto readBox(QLineEdit *box, Parse parse, const QString &outOfRange) {
    try {
        return parse(box->text());
    } catch (const RuntimeError &e) {
        // A second parse, as a real, tells the failures apart. In a 16-bit box "40000" fails
        // parseInt16 but reads as a real, so the reason is outOfRange; "abc" fails both.
        bool number = true;
        try {
            parseReal(box->text());
        } catch (const RuntimeError &) {
            // Here e is still the first failure, as the inner handler names none; strcmp compares
            // the characters, not the pointers.
            number = std::strcmp(e.what(), "overflow") == 0; // digits, but beyond a double
        }
        throw BoxError(box, e.what(), number ? outOfRange : QStringLiteral("не число"));
    }
}
} // namespace

Real readReal(QLineEdit *box) {
    return readBox(box, parseReal, QStringLiteral("слишком большое число"));
}
Int16 readInt16(QLineEdit *box) {
    return readBox(box, parseInt16, QStringLiteral("число вне пределов от -32768 до 32767"));
}
Int32 readInt32(QLineEdit *box) {
    return readBox(box, parseInt32, QStringLiteral("число вне пределов от -2147483648 до 2147483647"));
}

Real readT(const MainWindow &f) {
    return readReal(f.Text44);
}
Real readMv(const MainWindow &f) {
    return Real(1e12) * readReal(f.Text3);
}
Real readML(const MainWindow &f) {
    return Real(1e-6) * readReal(f.Text4);
}
Int16 readPointCount(const MainWindow &f) {
    return readInt16(f.Text40);
}
// Same box as readPointCount: 40000 reads here but is out of range there.
Int32 readIMax(const MainWindow &f) {
    return readInt32(f.Text40);
}
Int16 readNOut(const MainWindow &f) {
    return readInt16(f.Text39);
}
Real readSpeedMax(const MainWindow &f) {
    return readReal(f.Text1);
}
Real readM0(const MainWindow &f) {
    return readReal(f.Text5);
}
Real readMsr(const MainWindow &f) {
    return readReal(f.Text16);
}
Real readDivisor(const MainWindow &f) {
    return readReal(f.Text6);
}
Real readTypedScale(const MainWindow &f) {
    return readReal(f.Text26);
}

void readMr(MainWindow &f) {
    f.Mr = readReal(f.Text2);
    // If this throws, f.Mr is left holding the bare mantissa. With 3 in Text2 and -14 in Text9 the
    // result is 3e-14.
    const Real exponent = readReal(f.Text9);
    f.Mr = pow(Real(10), exponent) * f.Mr;
}

bool minusOneTicked(const MainWindow &f) {
    return f.Check2->isChecked();
}
bool recordingTicked(const MainWindow &f) {
    return f.Check1->isChecked();
}
bool scaleTyped(const MainWindow &f) {
    return f.Check4->isChecked();
}
bool wavelengthMode(const MainWindow &f) {
    return f.Option7->isChecked();
}
ResponseKind responseSource(const MainWindow &f) {
    if (f.Option1->isChecked()) return ResponseKind::runNumber;
    if (f.Option2->isChecked()) return ResponseKind::dataFile;
    if (f.Option3->isChecked()) return ResponseKind::testFormula;
    return ResponseKind::planckLike;
}
PlanType planTypeChosen(const MainWindow &f) {
    if (f.Option13->isChecked()) return PlanType::rotatable;
    if (f.Option14->isChecked()) return PlanType::uniformRotatable;
    if (f.Option15->isChecked()) return PlanType::boxDOptimal;
    return PlanType::orthogonal;
}
int criterionFactor(const MainWindow &f) {
    if (f.Option11->isChecked()) return 4;
    if (f.Option10->isChecked()) return 3;
    if (f.Option6->isChecked()) return 2;
    // Reached with Option5 checked, or with no button of the group checked.
    return 1;
}
