/*
 * Builds the analysis dock and keeps it in step with the main window through two signals and an
 * event filter. A complete run is copied into run_ at once, while its fit is left until the model
 * is asked for. The hold boxes themselves store which factors are fixed: held() reads them and
 * suggestion() passes them on, so ticking one takes effect without a new run. While the dock is
 * hidden, runs are recorded but not drawn; becoming visible calls showAnalysis. The font is
 * computed from the main window's font and the layout's zoom, and the tables are sized again after
 * each change of either.
 */
#include "doe/response_window.h"

#include "doe/contour_plot.h"
#include "doe/response_tables.h"
#include "plot/scaled_font.h"
#include "ui/box_readers.h"
#include "ui/main_window.h"
#include "ui/zoom.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace {

// The names in angle brackets repeat the captions of transferButton and restoreButton, so a
// caption changed there must be changed here too. The brackets and the blank lines between
// paragraphs show as typed because the label made by wrapped() is plain text.
const QString kHelp = QStringLiteral(
    "Окно показывает, что говорит квадратичная модель последнего завершённого плана о поверхности "
    "критерия. Модель подгоняется к откликам опытов методом наименьших квадратов. Качество "
    "аппроксимации: RSS, R², остаточное стандартное отклонение; F-критерий неадекватности — только "
    "для измеренных откликов (из файла) с повторными опытами в центре: у вычисленных откликов нет "
    "экспериментальной ошибки. Каноническая форма: матрица B квадратичной части, её собственные "
    "значения (кривизна) и векторы (направления), стационарная точка xs = −½·B⁻¹·b. Характер "
    "поверхности решают знаки собственных значений с точностью подгонки; «гребень» — где "
    "собственное значение, равное нулю в пределах этой точности или малое, уводит стационарную "
    "точку из области плана. Гребневый анализ — точки наименьшего предсказанного критерия на "
    "сферах радиуса R вокруг центра (в кодированных единицах).\n\n"
    "Критерий Планка-подобной формулы |E − σT⁴|/σT⁴·100 не бывает отрицательным: его минимум — "
    "излом (V), который квадратичная модель не описывает. Поэтому анализ подгоняет ещё и "
    "отклонение со знаком D = (E − σT⁴)/σT⁴·100 и ищет нуль D, ближайший к центру, вдоль "
    "градиента D. k4 — температура T: она входит в цель σT⁴, и её «настройка» сдвигает цель, а не "
    "формулу; поэтому k4 по умолчанию фиксирован.\n\n"
    "Цикл настройки: выполните план, нажмите <Перенести нулевые уровни> (нулевые уровни "
    "переходят в предложенную точку, интервалы сужаются, если шаг короче 1) и выполните план снова. "
    "Когда модель не видит точки лучше измеренного центра, уменьшите интервалы варьирования. "
    "<Вернуть лучшие> возвращает нулевые уровни и интервалы лучшего цикла из истории.");

QLabel *wrapped(const char *name, const QString &tip) {
    auto *label = new QLabel;
    label->setObjectName(QString::fromLatin1(name));
    label->setWordWrap(true);
    // With automatic detection Qt could take text such as the <...> button names in kHelp for HTML
    // tags and drop them.
    label->setTextFormat(Qt::PlainText);
    label->setToolTip(tip);
    // The Ignored width keeps a long text from forcing the dock wider: the label takes the width
    // it is given and wraps within it.
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    return label;
}

QGroupBox *group(const QString &title, QWidget *content) {
    auto *box = new QGroupBox(title);
    auto *layout = new QVBoxLayout(box);
    // Left alignment leaves the content at its own width instead of stretching it across the box.
    layout->addWidget(content, 0, Qt::AlignLeft);
    return box;
}

QComboBox *factorChoice(const char *name, int chosen) {
    auto *box = new QComboBox;
    box->setObjectName(QString::fromLatin1(name));
    for (int i = 1; i <= rsm::kFactors; ++i)
        box->addItem(QStringLiteral("k%1").arg(i));
    // chosen is an index from 0 while the captions count from 1, so 1 selects k2. It is set before
    // a caller connects the box, so no slot runs for the initial choice.
    box->setCurrentIndex(chosen);
    return box;
}

} // namespace

// The main window is the Qt parent and is also kept as form_, so it has to outlive the dock's use
// of it. The widgets are built first, then the signals connected, then the zoom applied and the
// accessible names given; showAnalysis comes last because it needs all of these in place.
ResponseWindow::ResponseWindow(MainWindow &f)
    : QDockWidget(kResponseWindowTitle, &f), form_(f), baseFont_(f.font()) {
    // QMainWindow::saveState and restoreState identify a dock by its object name.
    setObjectName(QStringLiteral("ResponseWindow"));
    setAllowedAreas(Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea);
    auto *content = new QWidget;
    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(buildActions());
    tabs = new QTabWidget;
    tabs->setObjectName(QStringLiteral("analysisTabs"));
    tabs->addTab(buildContourTab(), QStringLiteral("Поверхность"));
    historyTable = newRsmTable(QStringLiteral("historyTable"),
                               QStringLiteral("Циклы настройки с запуска программы: нулевые уровни, "
                                              "интервалы и измеренный критерий в центре"));
    // The history is a tab of its own, outside the scroll area of the other tables, so it needs
    // its own scroll bars as cycles are added.
    historyTable->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    historyTable->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    tabs->addTab(historyTable, QStringLiteral("История"));
    tabs->addTab(buildTablesTab(), QStringLiteral("Подробности"));
    layout->addWidget(tabs, 1);
    setWidget(content);

    // runPlan emits exactly one of these two signals each time: planRun when every step succeeded,
    // planRunFailed when one of them stopped.
    connect(&f, &MainWindow::planRun, this, &ResponseWindow::takePlanRun);
    connect(&f, &MainWindow::planRunFailed, this, &ResponseWindow::notePlanRunFailed);
    // Runs that arrive while the dock is hidden are not drawn by takePlanRun, so the analysis is
    // brought up to date here.
    connect(this, &QDockWidget::visibilityChanged, this, [this](bool shown) {
        if (shown) showAnalysis();
    });
    // A change of the main window's font arrives as an event and not as a signal, hence the
    // filter.
    f.installEventFilter(this);
    // The layout's zoom sets the central widget's font, not the window's: it is followed here, once.
    if (f.zoom) connect(f.zoom, &LayoutZoom::zoomChanged, this, &ResponseWindow::setZoom);
    // Later zooms come through the signal; this applies the one already in force, or 1 when there
    // is no zoom object.
    setZoom(f.zoom ? f.zoom->factor() : 1);
    nameForReaders();
    showAnalysis();
}

// A screen reader names a button by its caption; the dock's other controls by what they hold,
// and each describes itself by its tooltip.
void ResponseWindow::nameForReaders() {
    contourX->setAccessibleName(QStringLiteral("Фактор по горизонтали"));
    contourY->setAccessibleName(QStringLiteral("Фактор по вертикали"));
    contourQuantity->setAccessibleName(QStringLiteral("Величина на рисунке"));
    contour->setAccessibleName(QStringLiteral("Поверхность отклика"));
    historyTable->setAccessibleName(QStringLiteral("История циклов"));
    // The search goes through all descendants of the dock's content, so it must run after
    // setWidget. Texts set by hand are kept, and a tooltip changed later does not update the
    // description copied here.
    for (QWidget *w : widget()->findChildren<QWidget *>()) {
        if (w->accessibleDescription().isEmpty()) w->setAccessibleDescription(w->toolTip());
        // A table is named by its tooltip up to the first colon and space: "Гребневый анализ:
        // точки…" gives "Гребневый анализ". A tooltip without that separator becomes the name
        // whole.
        if (w->accessibleName().isEmpty() && qobject_cast<QTableWidget *>(w))
            w->setAccessibleName(w->toolTip().section(QStringLiteral(": "), 0, 0));
    }
}

QWidget *ResponseWindow::buildActions() {
    runLabel = wrapped("runLabel", QStringLiteral("Какой план анализируется и когда он выполнен"));
    centreLabel = wrapped("centreLabel", QStringLiteral("Критерий в центре плана: измеренный и по модели, "
                                                        "и предсказанный в предложенной точке"));
    natureLabel = wrapped("natureLabel", QStringLiteral("Характер поверхности по собственным значениям B и "
                                                        "стационарная точка"));
    auto *holds = new QGridLayout;
    // holdBox counts from 0 and the factors from 1, so holdBox[3] is k4. Two boxes share a row:
    // k3, with i = 2, goes to row 1, column 0.
    for (int i = 0; i < rsm::kFactors; ++i) {
        const QString k = QStringLiteral("k%1").arg(i + 1);
        holdBox[i] = new QCheckBox(QStringLiteral("фиксировать ") + k);
        holdBox[i]->setObjectName(QStringLiteral("hold%1").arg(i + 1));
        holdBox[i]->setToolTip(QStringLiteral("Оставить %1 на нулевом уровне: анализ, путь и перенос "
                                              "идут по остальным факторам")
                                   .arg(k));
        // toggled also fires when code ticks the box, not just the user; takePlanRun blocks the
        // signal for that reason.
        connect(holdBox[i], &QCheckBox::toggled, this, &ResponseWindow::showAnalysis);
        holds->addWidget(holdBox[i], i / 2, i % 2);
    }
    holdReason = wrapped("holdReason", QStringLiteral("Почему k4 фиксирован по умолчанию"));
    holdReason->setText(kTemperatureReason);
    suggestionLabel = wrapped("suggestionLabel", QStringLiteral("Откуда берутся нулевые уровни, которые "
                                                                "запишет кнопка"));
    transferButton = new QPushButton(QStringLiteral("Перенести нулевые уровни"));
    transferButton->setObjectName(QStringLiteral("transferButton"));
    transferButton->setToolTip(QStringLiteral("Записать предложенные нулевые уровни в поля k1…k4 главного "
                                              "окна и сузить интервалы; план не выполняется"));
    connect(transferButton, &QPushButton::clicked, this, &ResponseWindow::transferZeroLevels);
    restoreButton = new QPushButton(QStringLiteral("Вернуть лучшие"));
    restoreButton->setObjectName(QStringLiteral("restoreButton"));
    restoreButton->setToolTip(QStringLiteral("Записать нулевые уровни и интервалы лучшего цикла истории"));
    connect(restoreButton, &QPushButton::clicked, this, &ResponseWindow::restoreBest);
    changesLabel = wrapped("changesLabel", QStringLiteral("Что записала последняя кнопка"));

    auto *box = new QWidget;
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    for (QWidget *w : {runLabel, centreLabel, natureLabel})
        layout->addWidget(w);
    layout->addLayout(holds);
    layout->addWidget(holdReason);
    layout->addWidget(suggestionLabel);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(transferButton);
    buttons->addWidget(restoreButton);
    layout->addLayout(buttons);
    layout->addWidget(changesLabel);
    return box;
}

QWidget *ResponseWindow::buildContourTab() {
    // The picture starts with k2 across and k3 up, since the indexes count from 0.
    contourX = factorChoice("contourX", 1);
    contourY = factorChoice("contourY", 2);
    contourQuantity = new QComboBox;
    contourQuantity->setObjectName(QStringLiteral("contourQuantity"));
    contourQuantity->setToolTip(QStringLiteral("Что показывает рисунок: критерий или отклонение D"));
    contourX->setToolTip(QStringLiteral("Фактор по горизонтали; остальные на нулевых уровнях"));
    contourY->setToolTip(QStringLiteral("Фактор по вертикали"));
    contour = new ContourPlot;
    contour->setToolTip(QStringLiteral("Модель над парой факторов (кодированные единицы): полосы и изолинии, "
                                       "опыты плана, центр (+), предложенная точка (◆), гребневый путь"));
    contourReadout = wrapped("contourReadout", QStringLiteral("Значение модели под мышью"));
    connect(contour, &ContourPlot::readout, contourReadout, &QLabel::setText);
    // Connected after factorChoice has set the initial indexes, so showContour is not called while
    // the tab is still being built.
    for (QComboBox *c : {contourX, contourY, contourQuantity})
        connect(c, &QComboBox::currentIndexChanged, this, &ResponseWindow::showContour);
    auto *row = new QHBoxLayout;
    row->addWidget(contourX);
    row->addWidget(new QLabel(QStringLiteral("×")));
    row->addWidget(contourY);
    row->addWidget(contourQuantity, 1);
    auto *tab = new QWidget;
    auto *layout = new QVBoxLayout(tab);
    layout->addLayout(row);
    layout->addWidget(contour, 1);
    layout->addWidget(contourReadout);
    return tab;
}

QWidget *ResponseWindow::buildTablesTab() {
    helpButton = new QToolButton;
    helpButton->setObjectName(QStringLiteral("helpButton"));
    helpButton->setText(QStringLiteral("Что это значит?"));
    helpButton->setCheckable(true);
    helpButton->setToolTip(QStringLiteral("Показать или скрыть объяснение"));
    helpLabel = wrapped("helpLabel", QStringLiteral("Что показывает окно"));
    helpLabel->setText(kHelp);
    // Matches the button, which starts unchecked; from then on toggled alone keeps the two in
    // step.
    helpLabel->setVisible(false);
    connect(helpButton, &QToolButton::toggled, helpLabel, &QWidget::setVisible);
    fitNote = wrapped("fitNote", QStringLiteral("Чем подогнана модель анализа"));
    qualityTable = newRsmTable(QStringLiteral("qualityTable"),
                               QStringLiteral("Насколько уравнение регрессии описывает опыты плана"));
    matrixTable = newRsmTable(QStringLiteral("matrixTable"),
                              QStringLiteral("Линейные коэффициенты b1…b4 и матрица B квадратичной части"));
    eigenTable = newRsmTable(QStringLiteral("eigenTable"),
                             QStringLiteral("Собственные значения B (кривизна) и собственные векторы "
                                            "(направления) по незафиксированным факторам"));
    stationaryTable = newRsmTable(QStringLiteral("stationaryTable"),
                                  QStringLiteral("Стационарная точка xs = −½·B⁻¹·b в кодированных и "
                                                 "натуральных единицах"));
    pathTable = newRsmTable(QStringLiteral("pathTable"),
                            QStringLiteral("Гребневый анализ: точки наименьшего предсказанного критерия Y "
                                           "на сферах радиуса R вокруг центра плана"));
    auto *inner = new QWidget;
    auto *layout = new QVBoxLayout(inner);
    layout->addWidget(helpButton, 0, Qt::AlignLeft);
    layout->addWidget(helpLabel);
    layout->addWidget(fitNote);
    layout->addWidget(group(QStringLiteral("Качество аппроксимации"), qualityTable));
    layout->addWidget(group(QStringLiteral("Стационарная точка"), stationaryTable));
    layout->addWidget(group(QStringLiteral("Матрица B и коэффициенты b"), matrixTable));
    layout->addWidget(group(QStringLiteral("Каноническая форма"), eigenTable));
    layout->addWidget(group(QStringLiteral("Гребневый анализ от центра плана"), pathTable));
    // The stretch takes up spare height, so the groups stay together at the top.
    layout->addStretch(1);
    auto *scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("tablesScroll"));
    scroll->setWidget(inner);
    // The inner widget follows the width of the scroll area, which gives the wrapped labels their
    // width. It scrolls when the tables need more room.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    return scroll;
}

bool ResponseWindow::eventFilter(QObject *watched, QEvent *event) {
    // The new font is scaled by the zoom already in force. The event is only observed: it goes on
    // to the base class, so the main window still handles it.
    if (watched == &form_ && event->type() == QEvent::FontChange) {
        baseFont_ = form_.font();
        setZoom(zoom_);
    }
    return QDockWidget::eventFilter(watched, event);
}

void ResponseWindow::setZoom(double s) {
    // The factor is remembered for eventFilter. Scaling starts from baseFont_ each time, so
    // factors do not multiply: 1.5 followed by 2 gives twice the base size, not three times.
    zoom_ = s;
    setFont(scaledFont(baseFont_, s));
    // Cell sizes depend on the font, so this has to follow setFont.
    fitTables();
}

rsm::HeldFactors ResponseWindow::held() const {
    rsm::HeldFactors h{};
    for (int i = 0; i < rsm::kFactors; ++i)
        h[i] = holdBox[i]->isChecked();
    return h;
}

rsm::Suggestion ResponseWindow::suggestion() const {
    // The fit must come before the suggestion, which is worked out from it. run_ is mutable so
    // that this const method can fill it in.
    rsm::fitPlanRun(run_);
    return rsm::suggestZeroLevels(run_, held());
}

void ResponseWindow::takePlanRun() {
    // The signal comes after runPlan's closing criterion, which writes Esum and sigmaT4 for the
    // zero levels. Before that step, a Planck-like plan leaves there the values of its last run.
    const rsm::ResponseKind kind = responseSource(form_);
    // The fit waits until the analysis is shown: most runs are made with the dock closed.
    run_ = rsm::planRunTables(form_.doe, form_.b, kind, form_.Esum.value(), form_.sigmaT4.value());
    hasRun_ = true;
    runTime_ = QDateTime::currentDateTime();
    // A complete run cancels the note of an earlier failure.
    failedAt_.reset();
    // The temperature is held for the Planck-like source unless the user lets it go.
    const bool planckLike = kind == rsm::ResponseKind::planckLike;
    // k4 is ticked only when the source changes to the Planck-like one. If the user unticks it,
    // further Planck-like runs leave it so; a run from another source clears the flag, and the
    // next Planck-like run ticks k4 again.
    if (planckLike && !planckLikeHolds_) {
        // Without the blocker the tick would call showAnalysis at once, before addCycle and even
        // with the dock hidden.
        const QSignalBlocker quiet(holdBox[3]);
        holdBox[3]->setChecked(true);
    }
    planckLikeHolds_ = planckLike;
    addCycle();
    // isHidden tells whether the dock itself was hidden, so one that is merely covered or in a
    // minimized window is still updated.
    if (!isHidden()) showAnalysis();
}

void ResponseWindow::notePlanRunFailed() {
    // run_ and hasRun_ stay untouched, so the last complete run remains available; only the time
    // of the failure is added.
    failedAt_ = QDateTime::currentDateTime();
    if (!isHidden()) showAnalysis();
}

void ResponseWindow::fitTables() {
    for (QTableWidget *t : {qualityTable, matrixTable, eigenTable, stationaryTable, pathTable})
        if (t) fitTableSize(t);
    // The history scrolls by itself, so only its column widths are fitted, not the size of the
    // whole table.
    if (historyTable) historyTable->resizeColumnsToContents();
}
