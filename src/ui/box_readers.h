// Every box is read one way: the text through the number conventions of core/number_text.h, and a
// text that does not read (not a number, or a whole number out of its range) throws BoxError
// naming the box, so that the trap can give it the focus after the message. Arithmetic on what was
// read fails as plain RuntimeError, tied to no box.
#pragma once

#include "core/doe_state.h"
#include "core/numeric.h"

class MainWindow;
class QLineEdit;

Real readReal(QLineEdit *box);
Int16 readInt16(QLineEdit *box);
Int32 readInt32(QLineEdit *box);

// The boxes of the curve panel, each in its unit.
Real readT(const MainWindow &f);           // "k4 ( T )", K
Real readMv(const MainWindow &f);          // "Mv =" × 10^12, Hz per plot unit
Real readML(const MainWindow &f);          // "ML=" × 10^-6, m per plot unit
Int16 readPointCount(const MainWindow &f); // "iMax=" as the 16-bit point count N of the curves
Int32 readIMax(const MainWindow &f);       // "iMax=" as the 32-bit interval count
Int16 readNOut(const MainWindow &f);       // "N точек"
Real readSpeedMax(const MainWindow &f);    // "Vmax, м/с=", m/s
Real readM0(const MainWindow &f);          // "m0, кг", kg
Real readMsr(const MainWindow &f);         // "msr=", the mean as a fraction of vMax
Real readDivisor(const MainWindow &f);     // "sigma = msr /"
Real readTypedScale(const MainWindow &f);  // "MP(x)=", the typed vertical scale

// Mr ← Text2, then Mr ← 10^Text9 × Mr: the mantissa is stored before the exponent is read.
void readMr(MainWindow &f);

// The check boxes and option buttons the commands read.
bool minusOneTicked(const MainWindow &f);         // "с -1 в знаменателе": Planck's form
bool recordingTicked(const MainWindow &f);        // "Запись "
bool scaleTyped(const MainWindow &f);             // "Задать MP(x)"
bool wavelengthMode(const MainWindow &f);         // "метры, L", else "герцы, v"
ResponseKind responseSource(const MainWindow &f); // Option1..Option4: the plan run's responses
PlanType planTypeChosen(const MainWindow &f);     // Option12..Option15: the plan
int criterionFactor(const MainWindow &f);         // Option5, 6, 10, 11: k1..k4, along the criterion plot
