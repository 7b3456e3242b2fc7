// The window "Анализ поверхности отклика" over the real main window: opening, its tables against
// the analysis, following the plan runs, and a tuning step with the Planck-like criterion.
#include "core/number_text.h"
#include "doe/response_window.h"
#include "test_support.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QShortcut>
#include <QSignalSpy>
#include <QTableWidget>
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
    void opensBesideTheCriterionPlot();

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
    QVERIFY(!f->responseWindow);
}

void ResponseWindowTest::tablesShowTheAnalysis() {
    auto f = newForm();
    ResponseWindow *w = analysisOfPlanckLikeRun(*f);
    QVERIFY(w);
    QVERIFY(w->isVisible());
    QCOMPARE(w->windowTitle(), QStringLiteral("Анализ поверхности отклика"));

    // The analysis works on the run as the main window holds it.
    const rsm::PlanRunData run = rsm::planRunData(f->doe, f->b);
    QCOMPARE(int(run.coded.size()), 24);
    QCOMPARE(run.starArm, 1.0);
    double rss = 0;
    for (int u = 1; u <= 24; ++u) {
        const double e = f->doe.response[u].value() - f->doe.predictedY[u].value();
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
    QVERIFY(w->qualityTable->item(1, 0)->text().contains(u',') ||
            !w->qualityTable->item(1, 0)->text().contains(u'.'));

    const rsm::CanonicalForm c = rsm::canonicalForm(run, {});
    for (int i = 0; i < 4; ++i) {
        QVERIFY(shown(cell(w->matrixTable, i, 0), f->b[1 + i].value()));
        QVERIFY(shown(cell(w->matrixTable, i, 1 + i), f->b[11 + i].value()));
        QVERIFY(shown(cell(w->eigenTable, i, 0), c.eigenvalues[i]));
        for (int j = 0; j < 4; ++j)
            QVERIFY(shown(cell(w->eigenTable, i, 1 + j), c.eigenvectors[i][j]));
    }
    QVERIFY(shown(cell(w->matrixTable, 0, 3), f->b[6].value() / 2)); // x1·x3
    QVERIFY(w->natureLabel->text().contains(rsm::natureName(c.nature)));
    if (c.stationaryExists)
        for (int i = 0; i < 4; ++i) {
            QVERIFY(shown(cell(w->stationaryTable, i, 0), c.stationaryCoded[i]));
            QVERIFY(shown(cell(w->stationaryTable, i, 1), c.stationaryNatural[i]));
        }

    const auto path = rsm::ridgePath(run, {}, rsm::pathRadii(1));
    QCOMPARE(w->pathTable->rowCount(), 5);
    QCOMPARE(w->pathTable->columnCount(), 10);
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

    // A second request brings the same window forward.
    pressF2(*f);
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

    // The uniform-rotatable plan repeats its centre run seven times.
    f->Option14->setChecked(true);
    QVERIFY(runPlanQuietly(*f));
    QCOMPARE(w->run().response.size(), size_t(31));
    QCOMPARE(w->run().starArm, 2.0);
    const rsm::FitQuality q = rsm::fitQuality(w->run());
    QVERIFY(q.hasPureError);
    QCOMPARE(q.pureErrorDf, 6);
    QCOMPARE(w->qualityTable->rowCount(), 12);
    QVERIFY(shown(cell(w->qualityTable, 7, 0), q.pureErrorSS));
    QCOMPARE(w->pathTable->rowCount(), 9);

    // A re-run through VScroll1 is a plan run too.
    QSignalSpy runs(f.get(), &Form1::planRun);
    f->Option3->setChecked(true);
    f->VScroll1->setValue(f->VScroll1->value() + 10);
    QCOMPARE(runs.size(), 1);
    QCOMPARE(w->run().b[0], f->b[0].value());
    QVERIFY(w->run().response[0] > 1e7); // the test formula, no longer the run number

    // A run that stops with a message is not followed.
    QVERIFY(typeInto(*f, "Text41", QStringLiteral("x")));
    QStringList messages = clickAndCatch(*f, "Command2");
    QCOMPARE(messages, QStringList{QStringLiteral("Введите правильно данные")});
    QCOMPARE(runs.size(), 1);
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
    const rsm::Suggestion s = rsm::suggestZeroLevels(w->run(), w->held());
    for (const rsm::HeldFactors &h : {rsm::HeldFactors{}, w->held()}) {
        const rsm::CanonicalForm c = rsm::canonicalForm(w->run(), h);
        QString lambdas;
        for (double l : c.eigenvalues)
            lambdas += QString::number(l, 'g', 4) + u' ';
        qInfo("k1 %s: %s, eigenvalues %s", h[0] ? "held" : "free", qPrintable(rsm::natureName(c.nature)),
              qPrintable(lambdas));
    }

    auto before = boxTexts(*f);
    w->transferButton->click();
    auto after = boxTexts(*f);
    QCOMPARE(after.size(), before.size());
    for (const auto &[name, text] : before) {
        if (name == u"Text42" || name == u"Text43" || name == u"Text44") {
            QVERIFY2(after[name] != text, qPrintable(name));
            const int i = name.right(1).toInt() - 1;
            QCOMPARE(after[name], formatReal(Real(s.natural[i])));
            QCOMPARE(f->findChild<QLineEdit *>(name)->cursorPosition(), 0); // leading digits in view
        } else {
            QVERIFY2(after[name] == text, qPrintable(name)); // k1 held, nothing else touched
        }
    }
    QCOMPARE(f->Text8->text(), before[QStringLiteral("Text8")]); // nothing was run

    QVERIFY(runPlanQuietly(*f));
    const double second = centreCriterion(*f);
    qInfo("criterion at the centre: %.4f %% at start-up, %.4f %% after one step (%s)", first, second,
          s.source == rsm::SuggestionSource::stationaryPoint ? "stationary point" : "path at R = 1");
    QVERIFY2(second < 1, qPrintable(QString::number(second)));
    QVERIFY(second < first);
}

void ResponseWindowTest::everyControlExplainsItself() {
    auto f = newForm();
    QVERIFY(runPlanQuietly(*f));
    pressF2(*f);
    ResponseWindow *w = window(*f);
    QVERIFY(w);
    QVERIFY(!w->helpLabel->text().isEmpty());
    QWidgetList controls{w->transferButton, w->natureLabel, w->suggestionLabel};
    for (QCheckBox *box : w->holdBox)
        controls << box;
    for (QTableWidget *t : w->findChildren<QTableWidget *>())
        controls << t;
    QCOMPARE(controls.size(), 12);
    for (QWidget *c : controls)
        QVERIFY2(!c->toolTip().isEmpty(), qPrintable(c->objectName()));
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

void ResponseWindowTest::opensBesideTheCriterionPlot() {
    auto f = newForm();
    ResponseWindow *w = analysisOfPlanckLikeRun(*f);
    QVERIFY(w);
    const QRect room = f->screen()->availableGeometry();
    const QRect placed(w->pos(), w->size());
    QVERIFY2(room.contains(placed), qPrintable(QStringLiteral("%1,%2 %3x%4")
                                                   .arg(placed.x())
                                                   .arg(placed.y())
                                                   .arg(placed.width())
                                                   .arg(placed.height())));
    // Where the screen has room right of the criterion plot, the plot and the zero levels stay in
    // view; the wide run (a screen of 1600 × 1200) must have that room.
    const int left = f->Picture1->mapToGlobal(QPoint(0, 0)).x();
    const bool besideFits = left + w->width() <= room.right() + 1;
    if (qgetenv("QT_SCALE_FACTOR") == "0.5") QVERIFY(besideFits);
    if (besideFits) {
        QCOMPARE(placed.left(), left);
        // The main plot begins where the plan button ends: a pixel's overlap of rounding at most.
        for (QWidget *kept : QWidgetList{f->Picture2, f->Text41, f->Text44, f->Command2})
            QVERIFY2(placed.intersected(QRect(kept->mapToGlobal(QPoint(0, 0)), kept->size())).width() <= 1,
                     qPrintable(kept->objectName()));
    }
}

QTEST_MAIN(ResponseWindowTest)
#include "test_response_window.moc"
