#include "doe/response_window.h"

#include "core/number_text.h"
#include "doe/criterion_plot.h"
#include "plot/plot_surface.h"
#include "plot/scaled_font.h"
#include "ui/main_window.h"
#include "ui/trap.h"
#include "ui/zoom.h"

#include <QCheckBox>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

const QString kHelp = QStringLiteral(
    "Окно показывает, что говорит уравнение регрессии последнего плана эксперимента о поверхности "
    "критерия. Качество аппроксимации: остаточная сумма квадратов, R², остаточное стандартное "
    "отклонение, а при повторных опытах в центре плана — чистая ошибка и F-отношение неадекватности. "
    "Каноническая форма: матрица B квадратичной части (b11…b14 на диагонали, половины b5…b10 вне её), "
    "её собственные значения и векторы, стационарная точка xs = −½·B⁻¹·b и её характер. Путь "
    "наискорейшего спуска — точки наименьшего предсказанного критерия на сферах радиуса R вокруг "
    "центра плана (в кодированных единицах). В цикле настройки выполните план, нажмите "
    "<Перенести нулевые уровни> и выполните план снова; повторяйте, пока критерий в центре не станет "
    "малым. Если поверхность — гребень (одно собственное значение почти 0), у критерия бесконечно "
    "много решений вдоль гребня (так связаны k1 и k3): стационарная точка уходит далеко или её нет, "
    "поэтому один из факторов гребня нужно зафиксировать — отметьте <фиксировать k1>, и анализ пойдёт "
    "по остальным факторам.");

// At least four significant digits in the locale's form; "—" where a figure is undefined.
QString number(double x) {
    if (!std::isfinite(x)) return QStringLiteral("—");
    if (x == 0) return QStringLiteral("0");
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale.toString(x, 'G', 6);
}

QTableWidget *newTable(const QString &name, const QString &tip) {
    auto *t = new QTableWidget;
    t->setObjectName(name);
    t->setToolTip(tip);
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->setSelectionMode(QAbstractItemView::ContiguousSelection);
    t->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    t->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    t->setWordWrap(false);
    return t;
}

void setShape(QTableWidget *t, const QStringList &rows, const QStringList &columns) {
    t->clearContents();
    t->setRowCount(int(rows.size()));
    t->setColumnCount(int(columns.size()));
    t->setVerticalHeaderLabels(rows);
    t->setHorizontalHeaderLabels(columns);
}

void setCell(QTableWidget *t, int row, int column, const QString &text) {
    auto *item = new QTableWidgetItem(text);
    item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    t->setItem(row, column, item);
}

QGroupBox *group(const QString &title, QWidget *content, QWidget *below = nullptr) {
    auto *box = new QGroupBox(title);
    auto *layout = new QVBoxLayout(box);
    layout->addWidget(content, 0, Qt::AlignLeft);
    if (below) layout->addWidget(below);
    layout->addStretch(1);
    return box;
}

QStringList factorNames(const char *prefix) {
    QStringList names;
    for (int i = 1; i <= rsm::kFactors; ++i)
        names << QString::fromLatin1(prefix) + QString::number(i);
    return names;
}

} // namespace

ResponseWindow::ResponseWindow(MainWindow &f) : QWidget(&f, Qt::Window), form_(f), baseFont_(f.font()) {
    setObjectName(QStringLiteral("ResponseWindow"));
    setWindowTitle(kResponseWindowTitle);
    setAttribute(Qt::WA_DeleteOnClose);

    helpLabel = new QLabel(kHelp);
    helpLabel->setObjectName(QStringLiteral("helpLabel"));
    helpLabel->setWordWrap(true);
    helpLabel->setTextFormat(Qt::PlainText);

    qualityTable = newTable(QStringLiteral("qualityTable"),
                            QStringLiteral("Насколько уравнение регрессии описывает опыты плана"));
    matrixTable = newTable(QStringLiteral("matrixTable"),
                           QStringLiteral("Линейные коэффициенты b1…b4 и матрица B квадратичной части"));
    eigenTable = newTable(QStringLiteral("eigenTable"),
                          QStringLiteral("Собственные значения B (кривизна) и собственные векторы "
                                         "(направления) по незафиксированным факторам"));
    stationaryTable = newTable(QStringLiteral("stationaryTable"),
                               QStringLiteral("Стационарная точка xs = −½·B⁻¹·b в кодированных и "
                                              "натуральных единицах"));
    pathTable = newTable(QStringLiteral("pathTable"),
                         QStringLiteral("Точки наименьшего предсказанного критерия Y на сферах радиуса "
                                        "R вокруг центра плана"));
    natureLabel = new QLabel;
    natureLabel->setObjectName(QStringLiteral("natureLabel"));
    natureLabel->setWordWrap(true);
    natureLabel->setToolTip(QStringLiteral("Характер поверхности по собственным значениям B и "
                                           "предсказанный критерий в стационарной точке"));

    auto *holdRow = new QHBoxLayout;
    for (int i = 0; i < rsm::kFactors; ++i) {
        const QString k = QStringLiteral("k%1").arg(i + 1);
        holdBox[i] = new QCheckBox(QStringLiteral("фиксировать ") + k);
        holdBox[i]->setObjectName(QStringLiteral("hold%1").arg(i + 1));
        holdBox[i]->setToolTip(QStringLiteral("Оставить %1 на нулевом уровне: анализ, путь и перенос "
                                              "идут по остальным факторам")
                                   .arg(k));
        connect(holdBox[i], &QCheckBox::toggled, this, &ResponseWindow::showAnalysis);
        holdRow->addWidget(holdBox[i]);
    }
    holdRow->addStretch(1);

    suggestionLabel = new QLabel;
    suggestionLabel->setObjectName(QStringLiteral("suggestionLabel"));
    suggestionLabel->setWordWrap(true);
    suggestionLabel->setToolTip(QStringLiteral("Откуда берутся нулевые уровни, которые запишет кнопка"));
    transferButton = new QPushButton(QStringLiteral("Перенести нулевые уровни"));
    transferButton->setObjectName(QStringLiteral("transferButton"));
    transferButton->setToolTip(QStringLiteral("Записать предложенные нулевые уровни в поля k1…k4 главного "
                                              "окна; план не выполняется"));
    connect(transferButton, &QPushButton::clicked, this, &ResponseWindow::transferZeroLevels);
    auto *transferRow = new QHBoxLayout;
    transferRow->addWidget(suggestionLabel, 1);
    transferRow->addWidget(transferButton);

    auto *content = new QWidget;
    auto *layout = new QVBoxLayout(content);
    layout->addWidget(helpLabel);
    auto *top = new QHBoxLayout;
    top->addWidget(group(QStringLiteral("Качество аппроксимации"), qualityTable), 3);
    top->addWidget(group(QStringLiteral("Стационарная точка"), stationaryTable, natureLabel), 2);
    layout->addLayout(top);
    auto *middle = new QHBoxLayout;
    middle->addWidget(group(QStringLiteral("Матрица B и коэффициенты b"), matrixTable), 1);
    middle->addWidget(group(QStringLiteral("Каноническая форма"), eigenTable), 1);
    layout->addLayout(middle);
    layout->addWidget(group(QStringLiteral("Путь наискорейшего спуска от центра плана"), pathTable));
    layout->addLayout(holdRow);
    layout->addLayout(transferRow);
    layout->addStretch(1);

    // Too small a window scrolls as a whole instead of squeezing the tables.
    auto *scroll = new QScrollArea;
    scroll->setWidget(content);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(scroll);

    connect(&f, &MainWindow::planRun, this, &ResponseWindow::takePlanRun);
    f.installEventFilter(this);
    // The layout's zoom sets the central widget's font, not the window's: it is followed here, once.
    if (f.zoom) connect(f.zoom, &LayoutZoom::zoomChanged, this, &ResponseWindow::setZoom);
    setZoom(f.zoom ? f.zoom->factor() : 1);
    takePlanRun();
    // Everything in view at first where the screen allows it. The layouts of a window not yet
    // shown still hold the hints from before the tables were filled.
    for (QLayout *l : findChildren<QLayout *>())
        l->invalidate();
    QSize size = content->sizeHint() + QSize(style()->pixelMetric(QStyle::PM_ScrollBarExtent), 0);
    if (const QScreen *s = f.screen()) size = size.boundedTo(s->availableGeometry().size() * 9 / 10);
    resize(size);
}

bool ResponseWindow::eventFilter(QObject *watched, QEvent *event) {
    if (watched == &form_ && event->type() == QEvent::FontChange) {
        baseFont_ = form_.font();
        setZoom(zoom_);
    }
    return QWidget::eventFilter(watched, event);
}

void ResponseWindow::setZoom(double s) {
    zoom_ = s;
    setFont(scaledFont(baseFont_, s));
    fitTables();
}

rsm::HeldFactors ResponseWindow::held() const {
    rsm::HeldFactors h{};
    for (int i = 0; i < rsm::kFactors; ++i)
        h[i] = holdBox[i]->isChecked();
    return h;
}

void ResponseWindow::takePlanRun() {
    run_ = rsm::planRunData(form_.doe, form_.b);
    showAnalysis();
}

void ResponseWindow::showAnalysis() {
    const rsm::FitQuality q = rsm::fitQuality(run_);
    const rsm::HeldFactors h = held();
    const rsm::CanonicalForm c = rsm::canonicalForm(run_, h);
    const std::vector<rsm::PathPoint> path = rsm::ridgePath(run_, h, rsm::pathRadii(run_.starArm));
    const rsm::Suggestion s = rsm::suggestZeroLevels(run_, h);

    QStringList rows{QStringLiteral("Число опытов N"),
                     QStringLiteral("Остаточная сумма квадратов RSS = Σ(Y − Yр)²"),
                     QStringLiteral("Общая сумма квадратов TSS = Σ(Y − Yср)²"),
                     QStringLiteral("R² = 1 − RSS/TSS"),
                     QStringLiteral("Скорректированный R² (15 членов)"),
                     QStringLiteral("Остаточное стандартное отклонение"),
                     QStringLiteral("Степени свободы остатка N − 15")};
    QStringList values{QString::number(q.runs),
                       number(q.rss),
                       number(q.tss),
                       number(q.rSquared),
                       number(q.adjustedRSquared),
                       number(q.residualSd),
                       QString::number(q.residualDf)};
    if (q.hasPureError) {
        rows << QStringLiteral("Чистая ошибка (%1 опытов в центре)").arg(q.centreRuns)
             << QStringLiteral("Степени свободы чистой ошибки")
             << QStringLiteral("Сумма квадратов неадекватности")
             << QStringLiteral("Степени свободы неадекватности")
             << QStringLiteral("F-отношение неадекватности F(%1; %2)").arg(q.lackOfFitDf).arg(q.pureErrorDf);
        values << number(q.pureErrorSS) << QString::number(q.pureErrorDf) << number(q.lackOfFitSS)
               << QString::number(q.lackOfFitDf)
               << (std::isfinite(q.lackOfFitF) ? number(q.lackOfFitF)
                                               : QStringLiteral("не определено: чистая ошибка 0"));
    } else {
        rows << QStringLiteral("Чистая ошибка");
        values << QStringLiteral("нет повторных опытов в центре плана");
    }
    setShape(qualityTable, rows, {QStringLiteral("Значение")});
    for (int r = 0; r < int(values.size()); ++r)
        setCell(qualityTable, r, 0, values[r]);

    const QStringList x = factorNames("x"), k = factorNames("k");
    setShape(matrixTable, x, QStringList{QStringLiteral("b")} + x);
    for (int i = 0; i < rsm::kFactors; ++i) {
        setCell(matrixTable, i, 0, number(c.linear[i]));
        for (int j = 0; j < rsm::kFactors; ++j)
            setCell(matrixTable, i, 1 + j, number(c.B[i][j]));
    }

    QStringList lambdaRows;
    for (int e = 1; e <= c.freeCount; ++e)
        lambdaRows << QStringLiteral("λ%1").arg(e);
    setShape(eigenTable, lambdaRows, QStringList{QStringLiteral("λ")} + x);
    for (int e = 0; e < c.freeCount; ++e) {
        setCell(eigenTable, e, 0, number(c.eigenvalues[e]));
        for (int j = 0; j < rsm::kFactors; ++j)
            setCell(eigenTable, e, 1 + j, h[j] ? QStringLiteral("—") : number(c.eigenvectors[e][j]));
    }

    setShape(stationaryTable, k, {QStringLiteral("x кодир."), QStringLiteral("k натур.")});
    for (int i = 0; i < rsm::kFactors; ++i) {
        setCell(stationaryTable, i, 0,
                c.stationaryExists ? number(c.stationaryCoded[i]) : QStringLiteral("—"));
        setCell(stationaryTable, i, 1,
                c.stationaryExists ? number(c.stationaryNatural[i]) : QStringLiteral("—"));
    }
    QString nature = QStringLiteral("Характер: ") + rsm::natureName(c.nature);
    if (c.stationaryExists)
        nature += QStringLiteral("; критерий в стационарной точке Y = ") + number(c.stationaryPredicted);
    else
        nature += QStringLiteral("; стационарной точки нет: критерий вдоль гребня не перестаёт убывать");
    natureLabel->setText(nature);

    setShape(pathTable, QStringList(qsizetype(path.size()), QString()),
             QStringList{QStringLiteral("R")} + x + k + QStringList{QStringLiteral("Y")});
    pathTable->verticalHeader()->hide();
    for (int r = 0; r < int(path.size()); ++r) {
        const rsm::PathPoint &p = path[r];
        setCell(pathTable, r, 0, number(p.radius));
        for (int i = 0; i < rsm::kFactors; ++i) {
            setCell(pathTable, r, 1 + i, number(p.coded[i]));
            setCell(pathTable, r, 5 + i, number(p.natural[i]));
        }
        setCell(pathTable, r, 9, number(p.predicted));
    }

    suggestionLabel->setText(s.source == rsm::SuggestionSource::stationaryPoint
                                 ? QStringLiteral("Будет перенесена стационарная точка (минимум внутри "
                                                  "звёздного плеча).")
                                 : QStringLiteral("Будет перенесена точка пути при R = 1."));
    fitTables();
}

void ResponseWindow::transferZeroLevels() {
    const rsm::HeldFactors h = held();
    const rsm::Suggestion s = rsm::suggestZeroLevels(run_, h);
    QLineEdit *const boxes[rsm::kFactors] = {form_.Text41, form_.Text42, form_.Text43, form_.Text44};
    for (double v : s.natural)
        if (!std::isfinite(v)) {
            showError(this, kInputError);
            return;
        }
    for (int i = 0; i < rsm::kFactors; ++i) {
        if (h[i]) continue;
        boxes[i]->setText(formatReal(Real(s.natural[i])));
        boxes[i]->setCursorPosition(0); // a long number shows its leading digits, not its exponent only
    }
}

void ResponseWindow::fitTables() {
    // Each table as large as its cells, so that only the window as a whole scrolls.
    for (QTableWidget *t : {qualityTable, matrixTable, eigenTable, stationaryTable, pathTable}) {
        if (!t) continue;
        t->resizeColumnsToContents();
        t->resizeRowsToContents();
        const int frame = 2 * t->frameWidth();
        int height = t->horizontalHeader()->sizeHint().height() + frame;
        for (int r = 0; r < t->rowCount(); ++r)
            height += t->rowHeight(r);
        int width = (t->verticalHeader()->isHidden() ? 0 : t->verticalHeader()->sizeHint().width()) + frame;
        for (int col = 0; col < t->columnCount(); ++col)
            width += t->columnWidth(col);
        t->setFixedSize(width, height);
    }
}

namespace {

// Over the main plot, from its left edge down from the window's top: the criterion plot, the zero
// levels and the plan button stay in view for the tuning cycle. Kept on the screen as far as it goes.
void placeBesideCriterionPlot(QWidget &window, const MainWindow &f) {
    QPoint at(f.Picture1->mapToGlobal(QPoint(0, 0)).x(), f.mapToGlobal(QPoint(0, 0)).y());
    if (const QScreen *s = f.screen()) {
        const QRect room = s->availableGeometry();
        at.setX(std::max(room.left(), std::min(at.x(), room.right() + 1 - window.width())));
        at.setY(std::max(room.top(), std::min(at.y(), room.bottom() + 1 - window.height())));
    }
    window.move(at);
}

} // namespace

void showResponseWindow(MainWindow &f) {
    if (f.criterionSpan == Real(0)) {
        showError(&f, kNoRegression);
        return;
    }
    if (!f.responseWindow) {
        f.responseWindow = new ResponseWindow(f);
        placeBesideCriterionPlot(*f.responseWindow, f);
    }
    f.responseWindow->show();
    f.responseWindow->raise();
    f.responseWindow->activateWindow();
}
