// What a lab report takes from the window: every curve read in its own quantities, legends that
// name the physics, the criterion as a number, the box to blame named, the plan run as a table.
#include "core/data_table.h"
#include "doe/plan_data.h"
#include "plot/figure.h"
#include "plot/picture_export.h"
#include "plot/picture_menu.h"
#include "plot/report_data.h"
#include "test_support.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPrinter>
#include <QProcess>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QtTest>

#include <cmath>

namespace {

// The window's constants.
constexpr double kH = 6.6262e-34, kKB = 1.3807e-23, kC = 3e8, kPi = 3.141592654;

// Planck's law as the window computes it, in (W/m²)/Hz: the base 2.718, "−1" in the denominator.
double planck(double nu, double T) {
    return 2 * kPi * kH * nu * nu * nu / kC / kC / (std::pow(2.718, kH * nu / kKB / T) - 1);
}

QString readoutAt(Form1 &f, QPointF at) {
    PlotSurface *surface = f.Picture1;
    const QPointF position = surface->contentsRect().topLeft() + surface->toPixel(at.x(), at.y());
    QMouseEvent move(QEvent::MouseMove, position, surface->mapToGlobal(position), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(surface, &move);
    return f.Readout->text();
}

// The number after "name = " in a readout, in the comma locale; NaN when it is not there.
double valueOf(const QString &readout, const QString &name) {
    const QRegularExpression re(QRegularExpression::escape(name) + QStringLiteral(" = (\\S+)"));
    const QRegularExpressionMatch m = re.match(readout);
    bool ok = false;
    const double v = m.hasMatch() ? commaLocale().toDouble(m.captured(1), &ok) : NAN;
    return ok ? v : NAN;
}

// A measured spectrum: Planck's law at T in 20 points up to 10^15 Hz, its highest at height 10.
struct SpectrumFile {
    QString path =
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("Vornik_grafrep.dat"));
    explicit SpectrumFile(double T) {
        QByteArray text = QByteArray::number(T) + " 20 1\r\n";
        for (int i = 1; i <= 20; ++i)
            text += QByteArray::number(i) + ' ' + QByteArray::number(i * 0.5e14) + ' ' +
                    QByteArray::number(planck(i * 0.5e14, T), 'g', 9) + "\r\n";
        QFile file(path);
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) file.write(text);
    }
    ~SpectrumFile() { QFile::remove(path); }
};

double number(const DataCell &cell) {
    return std::holds_alternative<double>(cell) ? std::get<double>(cell) : NAN;
}

QByteArray readAll(const QString &path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The texts of an SVG; in `lines` those of one line (Qt writes a text in runs of one script)
// joined.
QStringList svgTexts(const QByteArray &svg, QStringList *lines) {
    QStringList texts;
    QString y;
    QXmlStreamReader xml(svg);
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement || xml.name() != u"text") continue;
        const QString at = xml.attributes().value(QStringLiteral("y")).toString();
        const QString text = xml.readElementText();
        texts.push_back(text);
        if (!lines->isEmpty() && at == y)
            lines->back() += text;
        else
            lines->push_back(text);
        y = at;
    }
    return texts;
}

// The output of a program of poppler-utils (scripts/setup.sh installs it) on a file.
QString popplerOutput(const QString &program, const QStringList &arguments) {
    const QString path = QStandardPaths::findExecutable(program);
    if (path.isEmpty()) return QStringLiteral("%1 is not installed").arg(program);
    QProcess run;
    run.start(path, arguments);
    run.waitForFinished(30000);
    return QString::fromUtf8(run.readAllStandardOutput());
}

// What a Planck figure holds besides its picture: the y numbers 1..11, the x numbers 0..16 and
// the three titles.
QStringList planckAxisTexts() {
    QStringList texts{QStringLiteral("v/Mv (L/ML), см"), QStringLiteral("ν, 10^14 Гц"),
                      QStringLiteral("r(ν), 10^-8 (Вт/м²)/Гц")};
    for (int y = 1; y <= 11; ++y)
        texts << QString::number(y);
    for (int x = 0; x <= 16; x += 2)
        texts << QString::number(x);
    return texts;
}

std::unique_ptr<Form1> planckWindow() {
    auto f = newForm();
    f->Check2->setChecked(true);
    if (!clickAndCatch(*f, "Command1").isEmpty()) return nullptr;
    return f;
}

} // namespace

class ReportTest : public QObject {
    Q_OBJECT
  private slots:
    void readoutReadsAnOlderCurveInItsOwnScale();
    void legendNamesThePhysics();
    void criterionAsANumber_data();
    void criterionAsANumber();
    void wrongBoxNamed_data();
    void wrongBoxNamed();
    void planRunAsATable_data();
    void planRunAsATable();
    void csvInBothForms();
    void figureAxesOfPlanck();
    void svgAndPdfHoldTheAxes();
    void pngHoldsTheAxes();
    void wideFigurePrintsLandscape();
    void planCsvThroughTheMenu();
    void nothingToSaveWritesNothing();
};

// Planck's curve at Mr = 10^-8, then a measured spectrum at its own vertical scale: over Planck's
// peak the readout still reads Planck's curve, in its own scale.
void ReportTest::readoutReadsAnOlderCurveInItsOwnScale() {
    LocaleScope comma(commaLocale());
    auto f = newForm();
    f->Check2->setChecked(true); // Planck's form
    QVERIFY(clickAndCatch(*f, "Command1").isEmpty());
    const double Mv = 1e14, Mr = 1e-8, T = 5700;
    SpectrumFile spectrum(T);
    QVERIFY(typeInto(*f, "Text12", QStringLiteral("rep")));
    QVERIFY(clickAndCatch(*f, "Command6").isEmpty());
    QVERIFY(f->readouts.main.My != Mr); // the spectrum's own scale

    const double peak = 2.821 * kKB * T / kH; // Wien's displacement law
    const QString text = readoutAt(*f, {peak / Mv, planck(peak, T) / Mr});
    QVERIFY2(text.contains(QStringLiteral("закон Планка")), qPrintable(text));
    const double nu = valueOf(text, QStringLiteral("v")), r = valueOf(text, QStringLiteral("r(v)"));
    QVERIFY2(std::abs(nu - peak) < 0.01 * peak, qPrintable(text));
    QVERIFY2(std::abs(r - planck(peak, T)) <= 0.005 * planck(peak, T), qPrintable(text));
    QVERIFY2(std::abs(r - planck(nu, T)) <= 0.005 * planck(nu, T), qPrintable(text));

    // Over the spectrum's circles, the spectrum, named by its file.
    const double at = 8e14, spectrumMr = f->readouts.main.My;
    const QString over = readoutAt(*f, {at / f->readouts.main.Mx, planck(at, T) / spectrumMr});
    QVERIFY2(over.contains(QStringLiteral("Vornik_grafrep.dat")), qPrintable(over));
    QVERIFY2(std::abs(valueOf(over, QStringLiteral("r(v)")) - planck(at, T)) <= 0.005 * planck(at, T),
             qPrintable(over));
    // Away from every curve, the plot's coordinates in the last command's quantities.
    const QString away = readoutAt(*f, {1, 6});
    QVERIFY2(!away.contains(u':'), qPrintable(away));
    QVERIFY2(std::abs(valueOf(away, QStringLiteral("r(v)")) - 6 * spectrumMr) <= 1e-3 * 6 * spectrumMr,
             qPrintable(away));
}

void ReportTest::legendNamesThePhysics() {
    LocaleScope comma(commaLocale());
    auto f = newForm();
    f->Check2->setChecked(true);
    QVERIFY(clickAndCatch(*f, "Command1").isEmpty()); // Planck, against ν
    f->Check2->setChecked(false);
    QVERIFY(clickAndCatch(*f, "Command1").isEmpty()); // Wien's form, against ν
    const QStringList frequency = f->Picture1->legendEntries();
    QCOMPARE(frequency, (QStringList{QStringLiteral("закон Планка r(ν)  T = 5700 K"),
                                     QStringLiteral("приближение Вина r(ν)  T = 5700 K")}));
    QVERIFY(click(*f, "Command5"));
    f->Option7->setChecked(true);
    QVERIFY(clickAndCatch(*f, "Command1").isEmpty());
    QCOMPARE(f->Picture1->legendEntries(), QStringList{QStringLiteral("приближение Вина r(λ)  T = 5700 K")});

    // The spectrum names its file, temperature and axis; drawn at another scale than Planck's
    // curve, each entry gives its Mr.
    QVERIFY(click(*f, "Command5"));
    f->Option8->setChecked(true);
    f->Check2->setChecked(true);
    QVERIFY(clickAndCatch(*f, "Command1").isEmpty());
    SpectrumFile spectrum(5000);
    QVERIFY(typeInto(*f, "Text12", QStringLiteral("rep")));
    QVERIFY(clickAndCatch(*f, "Command6").isEmpty());
    const QStringList both = f->Picture1->legendEntries();
    QCOMPARE(both.size(), 2);
    QCOMPARE(both[0], QStringLiteral("закон Планка r(ν)  T = 5700 K, Mr = 1E-08 ((Вт/м^2)/Гц)/см"));
    QVERIFY2(both[1].startsWith(QStringLiteral("спектр Vornik_grafrep.dat r(ν)  T = 5000 K, Mr = ")),
             qPrintable(both[1]));
}

void ReportTest::criterionAsANumber_data() {
    QTest::addColumn<QByteArray>("button");
    QTest::newRow("plan run") << QByteArray("Command2");
    QTest::newRow("analog") << QByteArray("Command4");
}

// |E − σT⁴|/σT⁴ × 100 from the two boxes, to four significant digits.
void ReportTest::criterionAsANumber() {
    QFETCH(QByteArray, button);
    LocaleScope comma(commaLocale());
    auto f = newForm();
    f->Option4->setChecked(true); // the integral criterion
    QVERIFY(typeInto(*f, "Text41", QStringLiteral("5E-50")));
    QVERIFY(clickAndCatch(*f, button.constData()).isEmpty());
    const double sigmaT4 = commaLocale().toDouble(f->Text7->text());
    const double E = commaLocale().toDouble(f->Text8->text());
    QVERIFY(sigmaT4 > 0 && E > 0);
    const double percent = std::abs(E - sigmaT4) / sigmaT4 * 100;
    const QString text = f->Criterion->text();
    QCOMPARE(text, QStringLiteral("|E − σT⁴|/σT⁴ = ") + commaLocale().toString(percent, 'g', 4) +
                       QStringLiteral(" %"));
    QVERIFY(f->Criterion->isVisible() || !f->isVisible());
}

void ReportTest::wrongBoxNamed_data() {
    QTest::addColumn<QByteArray>("button");
    QTest::addColumn<QByteArray>("box");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("informative");
    QTest::newRow("Planck, Mr") << QByteArray("Command1") << QByteArray("Text2") << QStringLiteral("abc")
                                << QStringLiteral("Mr (v)=: «abc» — не число");
    QTest::newRow("Planck, power of Mr")
        << QByteArray("Command1") << QByteArray("Text9") << QStringLiteral("-8x")
        << QStringLiteral("Mr (v)= * 10^: «-8x» — не число");
    QTest::newRow("plan, T") << QByteArray("Command2") << QByteArray("Text44") << QStringLiteral("57o0")
                             << QStringLiteral("k4 ( T ): «57o0» — не число");
    QTest::newRow("Maxwell, points") << QByteArray("Command8") << QByteArray("Text40")
                                     << QStringLiteral("40000")
                                     << QStringLiteral(
                                            "iMax=: «40000» — число вне пределов от -32768 до 32767");
}

void ReportTest::wrongBoxNamed() {
    QFETCH(QByteArray, button);
    QFETCH(QByteArray, box);
    QFETCH(QString, typed);
    QFETCH(QString, informative);
    auto f = newForm();
    f->show();
    f->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(f.get()));
    QVERIFY(typeInto(*f, box.constData(), typed));
    MessageCatcher catcher;
    QVERIFY(click(*f, button.constData()));
    QCOMPARE(catcher.boxes.size(), 1);
    QCOMPARE(catcher.boxes[0].title, QStringLiteral("Vornik"));
    QCOMPARE(catcher.boxes[0].text, QStringLiteral("Введите правильно данные"));
    QCOMPARE(catcher.boxes[0].informative, informative);
    auto *edit = f->findChild<QLineEdit *>(QString::fromLatin1(box));
    f->activateWindow(); // the message box took the activation
    QVERIFY(QTest::qWaitForWindowActive(f.get()));
    QCOMPARE(QApplication::focusWidget(), edit);
    QCOMPARE(edit->selectedText(), typed);
}

void ReportTest::planRunAsATable_data() {
    QTest::addColumn<QByteArray>("source");
    QTest::newRow("Y(u)=u") << QByteArray("Option1");
    QTest::newRow("integral criterion") << QByteArray("Option4");
}

// The Box D-optimal plan (the window's default): 24 runs with their levels, responses, fitted
// values and residuals; the coefficients with their terms; the zero levels' integral.
void ReportTest::planRunAsATable() {
    QFETCH(QByteArray, source);
    auto f = newForm();
    f->findChild<QRadioButton *>(QString::fromLatin1(source))->setChecked(true);
    QVERIFY(clickAndCatch(*f, "Command2").isEmpty());
    QVERIFY(f->planShown);
    const DataTable table = planRunTable(*f);
    QCOMPARE(table.rows.size(), size_t(1 + 24 + 1 + 16 + 1 + 4));
    QCOMPARE(table.rows[0].size(), size_t(12));
    QCOMPARE(std::get<QString>(table.rows[0][0]), QStringLiteral("№ опыта"));
    // The coefficients, below the runs and an empty line.
    double b[15];
    for (int j = 0; j <= 14; ++j) {
        const DataRow &row = table.rows[size_t(27 + j)];
        QCOMPARE(std::get<QString>(row[0]), QStringLiteral("b%1").arg(j));
        b[j] = number(row[2]);
        QCOMPARE(b[j], f->b[j].value());
    }
    QCOMPARE(std::get<QString>(table.rows[32][1]), QStringLiteral("x1·x2"));
    QCOMPARE(std::get<QString>(table.rows[41][1]), QStringLiteral("x4²"));
    for (int u = 1; u <= 24; ++u) {
        const DataRow &row = table.rows[size_t(u)];
        QCOMPARE(number(row[0]), double(u));
        double x[5];
        for (int i = 1; i <= 4; ++i) {
            x[i] = number(row[size_t(i)]);
            QCOMPARE(x[i], f->doe.designMatrix[i][u].value());
            // Natural = zero level + coded × interval (the interval a percent of the zero level).
            const double zero = f->doe.kZero[i].value(), interval = 10.0 / 100 * zero;
            QVERIFY(std::abs(number(row[size_t(4 + i)]) - (zero + x[i] * interval)) <=
                    1e-12 * std::abs(zero));
        }
        const double observed = number(row[9]), fitted = number(row[10]);
        if (source == "Option1") QCOMPARE(observed, double(u)); // the response is the run number
        QCOMPARE(observed, f->doe.response[u].value());
        // The fitted value from the table's own coefficients and levels.
        const double model = b[0] + b[1] * x[1] + b[2] * x[2] + b[3] * x[3] + b[4] * x[4] +
                             b[5] * x[1] * x[2] + b[6] * x[1] * x[3] + b[7] * x[1] * x[4] +
                             b[8] * x[2] * x[3] + b[9] * x[2] * x[4] + b[10] * x[3] * x[4] +
                             b[11] * x[1] * x[1] + b[12] * x[2] * x[2] + b[13] * x[3] * x[3] +
                             b[14] * x[4] * x[4];
        QVERIFY2(std::abs(fitted - model) <= 1e-9 * (1 + std::abs(model)), qPrintable(QString::number(u)));
        QCOMPARE(number(row[11]), observed - fitted);
    }
    // The zero levels: E and σT⁴ as Text8 and Text7 show them, and their percent.
    const double E = number(table.rows[44][1]), sigmaT4 = number(table.rows[45][1]);
    QCOMPARE(QLocale().toString(E, 'g', 15),
             QLocale().toString(QLocale().toDouble(f->Text8->text()), 'g', 15));
    QCOMPARE(sigmaT4, QLocale().toDouble(f->Text7->text()));
    QVERIFY(std::abs(number(table.rows[46][1]) - std::abs(E - sigmaT4) / sigmaT4 * 100) <= 1e-12);

    // A clear takes the run off the plot.
    QVERIFY(click(*f, "Command5"));
    QVERIFY(!f->planShown);
}

void ReportTest::csvInBothForms() {
    DataTable table;
    table.rows = {{QStringLiteral("a; \"b\""), QStringLiteral("v, Гц")}, {1.5, -2.25e-11}, {QString(), 3.0}};
    const QByteArray comma = csvBytes(table, CsvForm::comma);
    QCOMPARE(comma, QByteArray("\xEF\xBB\xBF\"a; \"\"b\"\"\",\"v, Гц\"\r\n1.5,-2.25e-11\r\n,3\r\n"));
    const QByteArray semicolon = csvBytes(table, CsvForm::semicolon);
    QCOMPARE(semicolon, QByteArray("\xEF\xBB\xBF\"a; \"\"b\"\"\";\"v, Гц\"\r\n1,5;-2,25e-11\r\n;3\r\n"));
    // Read back in a comma locale, as a Russian spreadsheet reads it.
    const QStringList cells =
        QString::fromUtf8(semicolon.mid(3)).split(QStringLiteral("\r\n"))[1].split(u';');
    bool ok = false;
    QCOMPARE(commaLocale().toDouble(cells[0], &ok), 1.5);
    QVERIFY(ok);
    QCOMPARE(commaLocale().toDouble(cells[1].toUpper(), &ok), -2.25e-11);
    QVERIFY(ok);
    QCOMPARE(csvFormFor(commaLocale().decimalPoint()), CsvForm::semicolon);
    QCOMPARE(csvFormFor(pointLocale().decimalPoint()), CsvForm::comma);
}

void ReportTest::figureAxesOfPlanck() {
    LocaleScope comma(commaLocale());
    auto f = planckWindow();
    QVERIFY(f);
    const FigureAxes axes = figureAxes(*f->Picture1);
    QCOMPARE(axes.xTitle, QStringLiteral("ν, 10^14 Гц"));
    QCOMPARE(axes.yTitle, QStringLiteral("r(ν), 10^-8 (Вт/м²)/Гц"));
    QCOMPARE(axes.xCaption, QStringLiteral("v/Mv (L/ML), см"));
    QCOMPARE(axes.name, QStringLiteral("Планк_5700K"));
    QCOMPARE(axes.y.size(), size_t(11));
    QCOMPARE(axes.y.front().text, QStringLiteral("11"));
    QCOMPARE(axes.y.front().at, 11.0);
    QCOMPARE(axes.x.size(), size_t(9));
    // The y numbers follow VScroll1 as the window's do.
    f->VScroll1->setValue(110); // mainOffsetY 11: the plot shows y from 1 to 13
    const FigureAxes moved = figureAxes(*f->Picture1);
    QCOMPARE(moved.y.front().text, QStringLiteral("12"));
    QCOMPARE(moved.y.back().at, 2.0);
    // The scales in words, and the names of other pictures.
    QCOMPARE(scaleText(1e-8), QStringLiteral("10^-8"));
    QCOMPARE(scaleText(2.5e13), QStringLiteral("2,5·10^13"));
    QCOMPARE(scaleText(1000), QStringLiteral("1000"));
    f->Check2->setChecked(false);
    QVERIFY(clickAndCatch(*f, "Command1").isEmpty());
    QCOMPARE(figureAxes(*f->Picture1).name, QStringLiteral("Вин_5700K"));
    QVERIFY(clickAndCatch(*f, "Command8").isEmpty());
    QCOMPARE(figureAxes(*f->Picture1).name, QStringLiteral("Максвелл_5700K"));
    QCOMPARE(figureAxes(*f->Picture1).xTitle, QStringLiteral("V, 1000 м/с"));
}

void ReportTest::svgAndPdfHoldTheAxes() {
    auto f = planckWindow();
    QVERIFY(f);
    QTemporaryDir dir;
    const QString svgPath = dir.filePath(QStringLiteral("Планк.svg")),
                  pdfPath = dir.filePath(QStringLiteral("Планк.pdf"));
    QVERIFY(savePictureFile(*f->Picture1, svgPath, PictureFormat::svg));
    QVERIFY(savePictureFile(*f->Picture1, pdfPath, PictureFormat::pdf));
    QStringList lines;
    const QStringList svg = svgTexts(readAll(svgPath), &lines);
    const QString pdf = popplerOutput(QStringLiteral("pdftotext"), {pdfPath, QStringLiteral("-")});
    const QStringList pdfWords = pdf.simplified().split(u' ');
    for (const QString &text : planckAxisTexts()) {
        const bool number = text.size() <= 2;
        QVERIFY2(number ? svg.contains(text) : lines.join(u'|').contains(text),
                 qPrintable(text + QStringLiteral(" in ") + lines.join(u'|')));
        QVERIFY2(number ? pdfWords.contains(text) : pdf.contains(text),
                 qPrintable(text + QStringLiteral(" in ") + pdf));
    }
    // The legend's entry is there too.
    QVERIFY(lines.contains(QStringLiteral("закон Планка r(ν)  T = 5700 K")));
}

// The figure's margins hold the numbers beside their grid lines: ink on each line's row of the
// left margin, none on the rows halfway between two lines.
void ReportTest::pngHoldsTheAxes() {
    auto f = planckWindow();
    QVERIFY(f);
    PlotSurface &p = *f->Picture1;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Планк_5700K.png"));
    QVERIFY(savePictureFile(p, path, PictureFormat::png));
    const QImage png = rgb32(QImage(path, "PNG"));
    const FigureLayout layout = figureLayout(p, figureAxes(p), figureFont(p));
    QCOMPARE(png.size(), layout.size.toSize());
    const QRect plot = layout.plot.toRect();
    QCOMPARE(png.copy(plot), rgb32(pictureImage(p)));
    const QRgb paper = p.backgroundColour().rgb();
    auto inkInRow = [&](int row, int from, int to) {
        for (int x = from; x < to; ++x)
            if (png.pixel(x, row) != paper) return true;
        return false;
    };
    for (int y = 1; y <= 11; ++y) {
        const int line = plot.top() + int(p.toPixel(0, y).y());
        const int between = plot.top() + int(p.toPixel(0, y + 0.5).y());
        QVERIFY2(inkInRow(line, 0, plot.left() - 2), qPrintable(QString::number(y)));
        QVERIFY2(!inkInRow(between, 0, plot.left() - 2), qPrintable(QString::number(y)));
    }
    // Under the plot: the numbers' row, then the title's row, both inked; above it the y title.
    const double line = QFontMetricsF(figureFont(p)).height();
    QVERIFY(inkInRow(plot.bottom() + int(line * 0.8), plot.left(), plot.right()));
    QVERIFY(inkInRow(plot.bottom() + int(line * 1.8), plot.left(), plot.right()));
    QVERIFY(inkInRow(plot.top() - int(line * 0.8), 0, plot.width() / 2));
}

// A figure wider than tall: landscape, as wide as the printable area.
void ReportTest::wideFigurePrintsLandscape() {
    auto f = planckWindow();
    QVERIFY(f);
    PlotSurface &p = *f->Picture1;
    QVERIFY(figureSize(p).width() > figureSize(p).height());
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("печать.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageOrientation(QPageLayout::Portrait);
    fitPrinterToFigure(p, printer);
    QCOMPARE(printer.pageLayout().orientation(), QPageLayout::Landscape);
    QVERIFY(printPicture(p, printer));
    const QString info = popplerOutput(QStringLiteral("pdfinfo"), {path});
    const QRegularExpressionMatch size =
        QRegularExpression(QStringLiteral("Page size:\\s+([\\d.]+) x ([\\d.]+)")).match(info);
    QVERIFY2(size.hasMatch(), qPrintable(info));
    QVERIFY2(size.captured(1).toDouble() > size.captured(2).toDouble(), qPrintable(info)); // landscape
    // Rendered: the ink spans the printable width.
    const QString png = dir.filePath(QStringLiteral("page"));
    popplerOutput(QStringLiteral("pdftoppm"),
                  {QStringLiteral("-r"), QStringLiteral("30"), QStringLiteral("-png"),
                   QStringLiteral("-singlefile"), path, png});
    const QImage page = rgb32(QImage(png + QStringLiteral(".png")));
    QVERIFY(!page.isNull());
    int left = page.width(), right = -1;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x)
            if (qGray(page.pixel(x, y)) < 250) left = std::min(left, x), right = std::max(right, x);
    const QRectF printable = printer.pageLayout().paintRect(QPageLayout::Point);
    const double pointsPerPixel = 72.0 / 30;
    QVERIFY2((right - left + 1) * pointsPerPixel >= 0.97 * printable.width(),
             qPrintable(QStringLiteral("%1..%2 of %3").arg(left).arg(right).arg(page.width())));
}

// After a plan run "Сохранить данные…" writes the run's table in the form picked: here semicolons
// and decimal commas, read back as a Russian spreadsheet reads them.
void ReportTest::planCsvThroughTheMenu() {
    LocaleScope comma(commaLocale());
    auto f = newForm();
    QVERIFY(clickAndCatch(*f, "Command2").isEmpty());
    QTemporaryDir dir;
    const QString semicolons = QStringLiteral("CSV, точки с запятой и десятичные запятые (*.csv)");
    bool proposed = false;
    QTimer user;
    connect(&user, &QTimer::timeout, this, [&] {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        if (!dialog) return;
        user.stop();
        // The locale's decimal comma proposes the semicolons, and the name the plan run.
        proposed = dialog->selectedNameFilter() == semicolons &&
                   dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))->text() ==
                       QStringLiteral("план_эксперимента.csv");
        dialog->setDirectory(dir.path());
        dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))->setText(QStringLiteral("план"));
        QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
    });
    user.start(20);
    MessageCatcher catcher;
    saveDataAs(*f->Picture1);
    QVERIFY(proposed);
    QCOMPARE(catcher.texts(), QStringList());
    const QByteArray csv = readAll(dir.filePath(QStringLiteral("план.csv")));
    QVERIFY(csv.startsWith("\xEF\xBB\xBF"));
    const QStringList lines = QString::fromUtf8(csv.mid(3)).split(QStringLiteral("\r\n"));
    QVERIFY(lines[0].startsWith(QStringLiteral("\"№ опыта\";\"x1\"")));
    for (int u = 1; u <= 24; ++u) {
        const QStringList cells = lines[u].split(u';');
        QCOMPARE(cells.size(), 12);
        bool ok = false;
        QCOMPARE(commaLocale().toDouble(cells[0], &ok), double(u));
        QCOMPARE(commaLocale().toDouble(cells[9], &ok), double(u)); // "Y(u)=u": the response is u
        const double fitted = commaLocale().toDouble(cells[10], &ok);
        QVERIFY(ok);
        QVERIFY(std::abs(commaLocale().toDouble(cells[11], &ok) - (u - fitted)) <=
                1e-12 * (1 + std::abs(fitted)));
        QVERIFY(ok);
        QVERIFY(!cells[5].contains(u'.')); // k1 = 4,626E-50 with its comma
    }
    QVERIFY(lines[25].isEmpty()); // then the coefficients
    QVERIFY(lines[27].startsWith(QStringLiteral("\"b0\";\"1\";")));
}

void ReportTest::nothingToSaveWritesNothing() {
    auto f = newForm();
    bool asked = false;
    QTimer user;
    connect(&user, &QTimer::timeout, this, [&] {
        if (auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget())) {
            asked = true;
            dialog->reject();
        }
    });
    user.start(20);
    MessageCatcher catcher;
    QAction *save = menuAction(*f->Picture1, QStringLiteral("Сохранить данные…"));
    QVERIFY(save);
    save->trigger();
    QVERIFY(!asked);
    QCOMPARE(catcher.texts(), QStringList{kNothingToSave});
    // A plan run's table after it, and nothing again once the plot is cleared.
    QVERIFY(clickAndCatch(*f, "Command2").isEmpty());
    QVERIFY(!reportData(*f->Picture1).empty());
    QVERIFY(click(*f, "Command5"));
    QVERIFY(reportData(*f->Picture1).empty());
}

QTEST_MAIN(ReportTest)
#include "test_report.moc"
