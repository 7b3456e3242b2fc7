// The dock "Анализ поверхности отклика" of the real main window: opening and closing, its tables
// against the analysis, following the complete plan runs only, a tuning step with the Planck-like
// criterion, the surface's readout, and where the dock stands at two screen sizes.
#include "core/number_text.h"
#include "core/plan_catalogue.h"
#include "doe/contour_plot.h"
#include "doe/response_tables.h"
#include "doe/response_window.h"
#include "test_support.h"
#include "ui/zoom.h"

#include <QAccessible>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QShortcut>
#include <QSignalSpy>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QtTest>

#include <cmath>
#include <map>

namespace {

const QString kNoFit = QStringLiteral("Регрессионный анализ не проводился");

QAction *menuEntry(Form1 &f) {
    return f.Picture2->findChild<QAction *>(QStringLiteral("responseAnalysis"));
}

void pressF2(Form1 &f) {
    for (QShortcut *s : f.findChildren<QShortcut *>())
        if (s->key() == QKeySequence(Qt::Key_F2)) emit s->activated();
}

ResponseWindow *window(Form1 &f) {
    return qobject_cast<ResponseWindow *>(f.responseWindow.data());
}

// The Planck-like criterion with the given intervals in percent, at the start-up zero levels.
[[nodiscard]] bool planckLikeSetup(Form1 &f) {
    f.Option4->setChecked(true);
    return typeInto(f, "Text45", QStringLiteral("1")) && typeInto(f, "Text46", QStringLiteral("0,1")) &&
           typeInto(f, "Text47", QStringLiteral("1")) && typeInto(f, "Text48", QStringLiteral("1"));
}

// A plan run that shows no message.
[[nodiscard]] bool runPlanQuietly(Form1 &f) {
    MessageCatcher catcher;
    if (!click(f, "Command2")) return false;
    if (!catcher.texts().isEmpty()) qWarning("%s", qPrintable(catcher.texts().join(u'|')));
    return catcher.texts().isEmpty();
}

// The analysis window after a quiet Planck-like plan run, opened from the criterion plot's menu.
ResponseWindow *analysisOfPlanckLikeRun(Form1 &f) {
    if (!planckLikeSetup(f) || !runPlanQuietly(f)) return nullptr;
    menuEntry(f)->trigger();
    return window(f);
}

// The percent error of the zero-level integral that the run leaves in Text8 against Text7.
double centreCriterion(Form1 &f) {
    const double esum = parseReal(f.Text8->text()).value();
    const double sigma = parseReal(f.Text7->text()).value();
    return std::abs(esum - sigma) * 100 / sigma;
}

double cell(QTableWidget *t, int row, int column) {
    QTableWidgetItem *item = t->item(row, column);
    if (!item) return NAN;
    bool ok = false;
    const double v = QLocale().toDouble(item->text(), &ok);
    return ok ? v : NAN;
}

// Six significant digits shown: agreement to a few parts in a million.
bool shown(double value, double expected) {
    return std::abs(value - expected) <= 5e-6 * std::abs(expected) + 1e-300;
}

std::map<QString, QString> boxTexts(Form1 &f) {
    std::map<QString, QString> texts;
    for (QLineEdit *e : f.findChildren<QLineEdit *>())
        texts[e->objectName()] = e->text();
    return texts;
}

} // namespace

class ResponseWindowTest : public QObject {
    Q_OBJECT
  private slots:
    void init() { locale_ = std::make_unique<LocaleScope>(commaLocale()); }
    void cleanup() { locale_.reset(); }

    void beforeAnyRun();
    void tablesShowTheAnalysis();
    void followsEveryPlanRun();
    void tuningStepWithPlanckLikeCriterion();
    void everyControlExplainsItself();
    void zoomScalesTheFont();
    void measuredFromAPlanFile_data();
    void measuredFromAPlanFile();
    void surfaceReadout();
    void dockBesideTheLayout_data();
    void dockBesideTheLayout();

  private:
    std::unique_ptr<LocaleScope> locale_;
};

void ResponseWindowTest::beforeAnyRun() {
    auto f = newForm();
    QVERIFY(menuEntry(*f));
    QVERIFY(f->Picture2->actions().contains(menuEntry(*f)));
    MessageCatcher catcher;
    pressF2(*f);
    menuEntry(*f)->trigger();
    QCOMPARE(catcher.texts(), (QStringList{kNoFit, kNoFit}));
    QVERIFY(f->responseWindow);
    QVERIFY(f->responseWindow->isHidden());
}

void ResponseWindowTest::tablesShowTheAnalysis() {
    auto f = newForm();
    ResponseWindow *w = analysisOfPlanckLikeRun(*f);
    QVERIFY(w);
    QVERIFY(!w->isHidden());
    QCOMPARE(w->windowTitle(), QStringLiteral("Анализ поверхности отклика"));
    QVERIFY(w->holdBox[3]->isChecked()); // the temperature, held by default
    w->holdBox[3]->setChecked(false);

    // The analysis works on a copy of the run as the main window holds it, fitted anew.
    const rsm::PlanRunData &run = w->run();
    QCOMPARE(int(run.coded.size()), 24);
    QCOMPARE(run.starArm, 1.0);
    for (int j = 0; j < 15; ++j)
        QCOMPARE(run.displayed[j], f->b[j].value());
    double rss = 0;
    for (int u = 1; u <= 24; ++u) {
        const double e = f->doe.response[u].value() - rsm::predict(run.b, run.coded[u - 1]);
        rss += e * e;
    }
    const rsm::FitQuality q = rsm::fitQuality(run);
    QVERIFY(near(q.rss, rss, 1e-12));
    QCOMPARE(w->qualityTable->item(0, 0)->text(), QStringLiteral("24"));
    QVERIFY(shown(cell(w->qualityTable, 1, 0), q.rss));
    QVERIFY(shown(cell(w->qualityTable, 3, 0), q.rSquared));
    QVERIFY(shown(cell(w->qualityTable, 4, 0), q.adjustedRSquared));
    QVERIFY(shown(cell(w->qualityTable, 5, 0), q.residualSd));
    QCOMPARE(w->qualityTable->item(6, 0)->text(), QStringLiteral("9"));
    QVERIFY(w->qualityTable->item(7, 0)->text().contains(QStringLiteral("вычислены, а не измерены")));
    QVERIFY(w->qualityTable->item(1, 0)->text().contains(u',') ||
            !w->qualityTable->item(1, 0)->text().contains(u'.'));
    QVERIFY(w->fitNote->text().contains(QStringLiteral("наименьших квадратов")));

    const rsm::CanonicalForm c = rsm::canonicalForm(run, {});
    for (int i = 0; i < 4; ++i) {
        QVERIFY(shown(cell(w->matrixTable, i, 0), run.b[1 + i]));
        QVERIFY(shown(cell(w->matrixTable, i, 1 + i), run.b[11 + i]));
        QVERIFY(shown(cell(w->eigenTable, i, 0), c.eigenvalues[i]));
        for (int j = 0; j < 4; ++j)
            QVERIFY(shown(cell(w->eigenTable, i, 1 + j), c.eigenvectors[i][j]));
    }
    QVERIFY(shown(cell(w->matrixTable, 0, 3), run.b[6] / 2)); // x1·x3
    QVERIFY(w->natureLabel->text().contains(rsm::natureName(c.nature)));
    if (c.stationaryExists)
        for (int i = 0; i < 4; ++i) {
            QVERIFY(shown(cell(w->stationaryTable, i, 0), c.stationaryCoded[i]));
            QVERIFY(shown(cell(w->stationaryTable, i, 1), c.stationaryNatural[i]));
        }

    const auto path = rsm::ridgePath(run, {}, rsm::pathRadii(1));
    QCOMPARE(w->pathTable->rowCount(), 5);
    QCOMPARE(w->pathTable->columnCount(), 11);
    for (int r = 0; r < 5; ++r) {
        QVERIFY(shown(cell(w->pathTable, r, 0), path[r].radius));
        for (int i = 0; i < 4; ++i) {
            QVERIFY(shown(cell(w->pathTable, r, 1 + i), path[r].coded[i]));
            QVERIFY(shown(cell(w->pathTable, r, 5 + i), path[r].natural[i]));
        }
        QVERIFY(shown(cell(w->pathTable, r, 9), path[r].predicted));
    }

    // Holding k1 redoes the analysis over k2..k4.
    w->holdBox[0]->setChecked(true);
    QCOMPARE(w->eigenTable->rowCount(), 3);
    QCOMPARE(w->eigenTable->item(0, 1)->text(), QStringLiteral("—"));
    for (int r = 0; r < w->pathTable->rowCount(); ++r)
        QCOMPARE(cell(w->pathTable, r, 1), 0.0);

    // F2 hides the dock and shows the same one again.
    pressF2(*f);
    QVERIFY(w->isHidden());
    pressF2(*f);
    QVERIFY(!w->isHidden());
    QCOMPARE(window(*f), w);
}

void ResponseWindowTest::followsEveryPlanRun() {
    auto f = newForm();
    QVERIFY(runPlanQuietly(*f)); // Y(u) = u, the D-optimal plan
    pressF2(*f);
    ResponseWindow *w = window(*f);
    QVERIFY(w);
    QCOMPARE(w->run().response.size(), size_t(24));
    QCOMPARE(w->qualityTable->rowCount(), 8); // no centre runs: no pure error
    // Y(u) = u: the same nature and stationary point as from the displayed coefficients (no cross
    // terms: xi = −bi / 2bii), to the rounding of the plan's constants.
    QVERIFY2(w->natureLabel->text().startsWith(QStringLiteral("Характер: максимум")),
             qPrintable(w->natureLabel->text()));
    for (int i = 0; i < 4; ++i) {
        const double expected = -f->b[1 + i].value() / (2 * f->b[11 + i].value());
        QVERIFY2(std::abs(cell(w->stationaryTable, i, 0) - expected) <
                     2e-3 * std::max(1.0, std::abs(expected)),
                 qPrintable(QString::number(expected)));
    }

    // The uniform-rotatable plan repeats its centre run seven times.
    f->Option14->setChecked(true);
    QVERIFY(runPlanQuietly(*f));
    QCOMPARE(w->run().response.size(), size_t(31));
    QCOMPARE(w->run().starArm, 2.0);
    const rsm::FitQuality q = rsm::fitQuality(w->run());
    QVERIFY(q.hasPureError);
    QCOMPARE(q.pureErrorDf, 6);
    // Computed responses: no F ratio, and why.
    QCOMPARE(w->qualityTable->rowCount(), 8);
    for (int r = 0; r < w->qualityTable->rowCount(); ++r)
        QVERIFY(!w->qualityTable->verticalHeaderItem(r)->text().contains(
            QStringLiteral("F-отношение неадекватности")));
    QVERIFY(w->qualityTable->item(7, 0)->text().contains(QStringLiteral("экспериментальной ошибки нет")));
    QCOMPARE(w->pathTable->rowCount(), 9);

    // A re-run through VScroll1 is a plan run too.
    QSignalSpy runs(f.get(), &Form1::planRun);
    f->Option3->setChecked(true);
    f->VScroll1->setValue(f->VScroll1->value() + 10);
    QCOMPARE(runs.size(), 1);
    QCOMPARE(w->run().displayed[0], f->b[0].value());
    QVERIFY(near(w->run().b[0], 5700.0 * 5700.0, 1e-12)); // the test formula, fitted exactly
    QVERIFY(w->run().response[0] > 1e7);                  // the test formula, no longer the run number

    // A run that stops with a message is not followed, nor mixed with the last complete one.
    f->Option13->setChecked(true); // rotatable: 26 runs, of which the failed run lays out none
    QVERIFY(typeInto(*f, "Text45", QStringLiteral("x")));
    QStringList messages = clickAndCatch(*f, "Command2");
    QCOMPARE(messages, QStringList{QStringLiteral("Введите правильно данные")});
    QCOMPARE(runs.size(), 1);
    QCOMPARE(w->run().response.size(), size_t(31));
    QCOMPARE(w->qualityTable->item(0, 0)->text(), QStringLiteral("31"));
    QVERIFY2(w->runLabel->text().contains(QStringLiteral("не выполнен")), qPrintable(w->runLabel->text()));
    QVERIFY(w->transferButton->isEnabled());
    w->transferButton->click(); // writes from the complete run only
    const rsm::Suggestion s = w->suggestion();
    const QLineEdit *zeros[] = {f->Text41, f->Text42, f->Text43, f->Text44};
    for (int i = 0; i < 4; ++i)
        QCOMPARE(zeros[i]->text(), formatReal(Real(rsm::sevenDigits(s.natural[i]))));
}

void ResponseWindowTest::tuningStepWithPlanckLikeCriterion() {
    auto f = newForm();
    QVERIFY(planckLikeSetup(*f));
    QVERIFY(runPlanQuietly(*f));
    const double first = centreCriterion(*f);
    QVERIFY2(std::abs(first - 7.75) < 0.01, qPrintable(QString::number(first)));

    pressF2(*f);
    ResponseWindow *w = window(*f);
    QVERIFY(w);
    w->holdBox[0]->setChecked(true);
    QVERIFY(w->holdBox[3]->isChecked());
    const rsm::Suggestion s = w->suggestion();
    QCOMPARE(int(s.source), int(rsm::SuggestionSource::deviationZero));
    QVERIFY(s.predicted < w->run().centreCriterion);
    QVERIFY(near(w->run().centreCriterion, first, 1e-9)); // measured: the zero-level integral
    QVERIFY(w->centreLabel->text().contains(QStringLiteral("измерено")));

    auto before = boxTexts(*f);
    w->transferButton->click();
    auto after = boxTexts(*f);
    QCOMPARE(after.size(), before.size());
    double step = 0;
    for (double x : s.coded)
        step += x * x;
    step = std::sqrt(step);
    for (const auto &[name, text] : before) {
        if (name == u"Text42" || name == u"Text43") {
            QVERIFY2(after[name] != text, qPrintable(name));
            const int i = name.right(1).toInt() - 1;
            QCOMPARE(after[name], formatReal(Real(rsm::sevenDigits(s.natural[i]))));
            QCOMPARE(f->findChild<QLineEdit *>(name)->cursorPosition(), 0); // leading digits in view
        } else if (name == u"Text46" || name == u"Text47") {
            // The intervals of the free factors narrow when the step is shorter than 1.
            const double old = parseReal(text).value(), now = parseReal(after[name]).value();
            QVERIFY(now <= old);
            if (step < 1)
                QVERIFY(near(now, std::max(std::min(old, 0.01), std::min(old, 2 * step * old)), 1e-6));
        } else {
            QVERIFY2(after[name] == text, qPrintable(name)); // k1 and k4 held, nothing else touched
        }
    }
    QVERIFY(w->changesLabel->text().startsWith(QStringLiteral("Записано")));
    QCOMPARE(f->Text8->text(), before[QStringLiteral("Text8")]); // nothing was run

    QVERIFY(runPlanQuietly(*f));
    const double second = centreCriterion(*f);
    qInfo("criterion at the centre: %.4f %% at start-up, %.4f %% after one step", first, second);
    QVERIFY2(second < 0.1, qPrintable(QString::number(second)));
}

void ResponseWindowTest::everyControlExplainsItself() {
    auto f = newForm();
    QVERIFY(runPlanQuietly(*f));
    pressF2(*f);
    ResponseWindow *w = window(*f);
    QVERIFY(w);
    QVERIFY(!w->helpLabel->text().isEmpty());
    QVERIFY(w->helpLabel->isHidden()); // folded until asked
    w->helpButton->click();
    QVERIFY(!w->helpLabel->isHidden());
    QCOMPARE(w->helpButton->text(), QStringLiteral("Что это значит?"));
    QWidgetList controls{w->transferButton, w->restoreButton,   w->natureLabel, w->suggestionLabel,
                         w->centreLabel,    w->runLabel,        w->contour,     w->contourX,
                         w->contourY,       w->contourQuantity, w->helpButton};
    for (QCheckBox *box : w->holdBox)
        controls << box;
    for (QTableWidget *t : w->findChildren<QTableWidget *>())
        controls << t;
    QCOMPARE(controls.size(), 21);
    for (QWidget *c : controls) {
        QVERIFY2(!c->toolTip().isEmpty(), qPrintable(c->objectName()));
        // A screen reader hears a name and the tip, never a bare "combo box" or "table".
        QAccessibleInterface *reader = QAccessible::queryAccessibleInterface(c);
        QVERIFY2(reader && !reader->text(QAccessible::Name).isEmpty(), qPrintable(c->objectName()));
        QCOMPARE(reader->text(QAccessible::Description), c->toolTip());
    }
    QCOMPARE(w->holdBox[2]->text(), QStringLiteral("фиксировать k3"));
    QCOMPARE(w->transferButton->text(), QStringLiteral("Перенести нулевые уровни"));
}

void ResponseWindowTest::zoomScalesTheFont() {
    auto f = newForm();
    QVERIFY(runPlanQuietly(*f));
    pressF2(*f);
    ResponseWindow *w = window(*f);
    QVERIFY(w);
    const int base = QFontInfo(w->pathTable->font()).pixelSize();
    const int height = w->pathTable->height();
    w->setZoom(2);
    QCOMPARE(QFontInfo(w->pathTable->font()).pixelSize(), 2 * base);
    QVERIFY(w->pathTable->height() > height * 3 / 2);
    w->setZoom(1);
    QCOMPARE(QFontInfo(w->pathTable->font()).pixelSize(), base);

    // A zoom of the main window's own font carries over.
    QFont large = f->font();
    large.setPixelSize(3 * large.pixelSize());
    f->setFont(large);
    QCOMPARE(QFontInfo(w->pathTable->font()).pixelSize(), 3 * base);
    QVERIFY(w->pathTable->height() > height * 2);
}

void ResponseWindowTest::measuredFromAPlanFile_data() {
    QTest::addColumn<int>("centre"); // the responses of the two centre runs; 0: every response 7
    QTest::addColumn<int>("slope");  // b1
    QTest::addColumn<QString>("nature");
    QTest::addColumn<bool>("transfer");
    QTest::newRow("exact bowl + 1000") << 1000 << 2 << QStringLiteral("минимум") << true;
    QTest::newRow("the centre is the best") << 990 << 0 << QStringLiteral("минимум") << false;
    QTest::newRow("all equal") << 0 << 0 << QString() << false;
}

// Responses read from a plan file on the rotatable plan: a bowl 1000 + b1·x1 + Σ i·xi² (whole
// numbers at the plan's points), its centre measured lower than anything the model predicts, or no
// spread at all.
void ResponseWindowTest::measuredFromAPlanFile() {
    QFETCH(int, centre);
    QFETCH(int, slope);
    QFETCH(QString, nature);
    QFETCH(bool, transfer);
    auto f = newForm();
    f->Option13->setChecked(true);
    f->Option2->setChecked(true);
    QVERIFY(typeInto(*f, "Text12", QStringLiteral("i27")));
    DoeState d; // the plan's points, laid out by the core as the run will
    fillPlanColumns(d);
    d.plan = planSetup(PlanType::rotatable);
    buildDesignMatrix(d);
    QByteArray content;
    for (int u = 1; u <= 26; ++u) {
        double y = 1000 + slope * d.designMatrix[1][u].value();
        for (int i = 1; i <= 4; ++i)
            y += i * d.designMatrix[i][u].value() * d.designMatrix[i][u].value();
        if (u > 24) y = centre == 990 ? centre + 2 * u - 51 : centre; // 989 and 991: some pure error
        if (centre == 0) y = 7;
        content += QByteArray::number(u) + ',' + QByteArray::number(qRound(y)) + "\r\n";
    }
    const QString path =
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("Vornik_plani27.dat"));
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(content);
    }
    const bool ran = runPlanQuietly(*f);
    QFile::remove(path);
    QVERIFY(ran);
    pressF2(*f);
    ResponseWindow *w = window(*f);
    QVERIFY(w && !w->isHidden());
    QCOMPARE(int(w->run().coded.size()), 26);
    QVERIFY2(nature.isEmpty() ? !w->natureLabel->text().startsWith(QStringLiteral("Характер:"))
                              : w->natureLabel->text().startsWith(QStringLiteral("Характер: ") + nature),
             qPrintable(w->natureLabel->text()));
    QVERIFY2(w->transferButton->isEnabled() == transfer,
             qPrintable(w->suggestionLabel->text() + w->centreLabel->text()));
    if (centre == 1000) {
        QCOMPARE(w->qualityTable->item(3, 0)->text(), QStringLiteral("1")); // R²
        const rsm::Suggestion s = w->suggestion();
        QCOMPARE(int(s.source), int(rsm::SuggestionSource::stationaryPoint));
        QVERIFY(std::abs(s.coded[0] + 1) < 1e-9 && std::abs(s.predicted - 999) < 1e-9);
        QVERIFY(w->fitNote->text().contains(QStringLiteral("округлёнными константами")));
        QCOMPARE(w->qualityTable->item(7, 0)->text(), QStringLiteral("0")); // equal centre runs
    }
    if (centre == 990) { // the fit passes through the centre, its lowest point
        QCOMPARE(w->suggestionLabel->text(), kCentreIsBest + u'.');
        QVERIFY(w->qualityTable->verticalHeaderItem(11)->text().startsWith(QStringLiteral("F-отношение")));
        // The quadratic takes up the centre's dip: no lack of fit against the pure error 2.
        QCOMPARE(w->qualityTable->item(7, 0)->text(), QStringLiteral("2"));
        QCOMPARE(w->qualityTable->verticalHeaderItem(11)->text(),
                 QStringLiteral("F-отношение неадекватности F(10; 1)"));
        QVERIFY(std::abs(cell(w->qualityTable, 11, 0)) < 1e-9);
        QCOMPARE(cell(w->qualityTable, 12, 0), 1.0);                     // its p-value
        QVERIFY(std::abs(cell(w->qualityTable, 13, 0) - 241.88) < 0.01); // the tabulated 5 % point
    }
    if (centre == 0) QVERIFY(w->natureLabel->text().contains(QStringLiteral("не несут сведений")));
    QVERIFY(!w->contour->grab().isNull()); // a flat surface draws too: one band, no isolines
    // Pressed anyway: nothing is written.
    const QString before = f->Text41->text();
    if (!transfer) {
        w->transferButton->click();
        QCOMPARE(f->Text41->text(), before);
    }
}

void ResponseWindowTest::surfaceReadout() {
    auto f = newForm();
    ResponseWindow *w = analysisOfPlanckLikeRun(*f);
    QVERIFY(w);
    w->resize(500, 900);
    w->tabs->setCurrentIndex(0);
    w->contour->resize(400, 400);
    QCOMPARE(w->contourX->currentText(), QStringLiteral("k2"));
    QCOMPARE(w->contourY->currentText(), QStringLiteral("k3"));
    QCOMPARE(w->contourQuantity->count(), 2); // the criterion and D
    for (int quantity : {0, 1}) {
        w->contourQuantity->setCurrentIndex(quantity);
        rsm::TermVector b = quantity == 0 ? w->run().b : w->run().bDeviation;
        if (quantity == 1) b[0] = w->run().centreDeviation; // D through the measured centre
        QVERIFY(w->contour->data().zeroLine == (quantity == 1));
        const QPoint at(260, 150);
        QMouseEvent move(QEvent::MouseMove, QPointF(at), w->contour->mapToGlobal(QPointF(at)), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(w->contour, &move);
        const QString text = w->contourReadout->text();
        const rsm::Vec4 x = w->contour->codedAt(QPointF(at));
        QCOMPARE(x[0], 0.0);
        QCOMPARE(x[3], 0.0);
        QVERIFY2(text.endsWith(QStringLiteral("= ") + rsmNumber(rsm::predict(b, x))), qPrintable(text));
        QVERIFY(text.startsWith(QStringLiteral("x2 = ") + rsmNumber(x[1])));
    }
    // The picture as its files get it.
    QImage image;
    QVERIFY(image.loadFromData(contourPicture(*w->contour, PictureFormat::png), "PNG"));
    QCOMPARE(image.size(), w->contour->size() * 2);
    QVERIFY(image.pixel(image.width() / 2, image.height() / 3) != QColor(Qt::white).rgb()); // a band
    QVERIFY(contourPicture(*w->contour, PictureFormat::svg).contains("<svg"));
    QVERIFY(contourPicture(*w->contour, PictureFormat::pdf).startsWith("%PDF"));
}

void ResponseWindowTest::dockBesideTheLayout_data() {
    QTest::addColumn<QSize>("client");
    QTest::addColumn<bool>("docked");
    QTest::newRow("1366 × 749: floating") << QSize(1366, 749) << false;
    QTest::newRow("1920 × 1061: docked") << QSize(1920, 1061) << true;
}

void ResponseWindowTest::dockBesideTheLayout() {
    QFETCH(QSize, client);
    QFETCH(bool, docked);
    auto f = newForm();
    f->show();
    f->resize(client);
    QTRY_COMPARE(f->size(), client);
    QCoreApplication::processEvents();
    const double alone = f->zoom->factor();
    ResponseWindow *w = analysisOfPlanckLikeRun(*f);
    QVERIFY(w);
    QTRY_VERIFY(w->isVisible());
    QCoreApplication::processEvents();
    QCOMPARE(!w->isFloating(), docked);
    if (docked) {
        const QRect layout(f->centralWidget()->mapTo(f.get(), QPoint(0, 0)),
                           f->centralWidget()->childrenRect().size());
        QVERIFY2(
            !layout.intersects(w->geometry()),
            qPrintable(
                QStringLiteral("layout %1 wide, dock at %2").arg(layout.right()).arg(w->geometry().left())));
        QVERIFY2(std::abs(f->zoom->factor() - alone) <= 0.02 * alone,
                 qPrintable(QStringLiteral("%1 against %2").arg(f->zoom->factor()).arg(alone)));
        QVERIFY(w->width() >= 380);
    } else {
        // Over the main window, as high as it is (a pixel of frame either way).
        const QRect room = f->geometry().adjusted(-2, -2, 2, 2);
        QVERIFY2(room.contains(w->geometry()),
                 qPrintable(
                     QStringLiteral("%1,%2 %3×%4").arg(w->x()).arg(w->y()).arg(w->width()).arg(w->height())));
    }
    // The actions in view without scrolling.
    QWidgetList actions{w->transferButton, w->restoreButton, w->tabs->tabBar(), w->suggestionLabel};
    for (QCheckBox *box : w->holdBox)
        actions << box;
    for (QWidget *a : actions) {
        const QRect place(a->mapTo(w, QPoint(0, 0)), a->size());
        QVERIFY2(a->isVisible() && w->rect().contains(place),
                 qPrintable(QStringLiteral("%1 at %2,%3 %4×%5 in %6×%7")
                                .arg(a->objectName())
                                .arg(place.x())
                                .arg(place.y())
                                .arg(place.width())
                                .arg(place.height())
                                .arg(w->width())
                                .arg(w->height())));
    }
}

QTEST_MAIN(ResponseWindowTest)
#include "test_response_window.moc"
