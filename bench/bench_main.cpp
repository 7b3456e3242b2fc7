// Each command driven through the real window offscreen, beside its floor (the same values at the
// limit: floors.h for the arithmetic, replay.h for the drawing and the file). The rows are one table
// of cases; before anything is timed, every row's floor is checked against what its command showed.
#include "app/form1.h"
#include "core/data_file.h"
#include "floors.h"
#include "plot/plot_surface.h"
#include "replay.h"
#include "screen.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QScrollBar>
#include <QTimer>
#include <QWheelEvent>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>

namespace {

int unexpectedBoxes = 0, failedFloors = 0;
// The rows' screen floors: windows, so they go before the application does.
std::vector<std::unique_ptr<Screen>> screens;

// Any message box here means a benchmark input is wrong: count it and close it.
void answerMessageBoxes() {
    auto *timer = new QTimer(qApp);
    QObject::connect(timer, &QTimer::timeout, [] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            ++unexpectedBoxes;
            std::fprintf(stderr, "unexpected message: %s\n", qPrintable(box->text()));
            box->accept();
        }
    });
    timer->start(20);
}

// Counts the paint events of the plot surfaces.
class PaintCounter : public QObject {
  public:
    int count[2] = {0, 0};
    PlotSurface *surfaces[2];
    explicit PaintCounter(Form1 &f)
        : surfaces{f.findChild<PlotSurface *>(QStringLiteral("Picture1")),
                   f.findChild<PlotSurface *>(QStringLiteral("Picture2"))} {
        for (PlotSurface *s : surfaces)
            s->installEventFilter(this);
    }
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (event->type() == QEvent::Paint) count[watched == surfaces[1]] += 1;
        return false;
    }
};

// The events a click leaves until every surface it drew on has been painted on the screen.
// Returns the rounds of the event loop it took (0 when a surface was never painted).
int showResult(PaintCounter &paints, const bool touched[2]) {
    const int before[2] = {paints.count[0], paints.count[1]};
    for (int round = 1; round <= 8; ++round) {
        QCoreApplication::processEvents();
        if ((!touched[0] || paints.count[0] > before[0]) && (!touched[1] || paints.count[1] > before[1]))
            return round;
    }
    return 0;
}

using Action = std::function<void(Form1 &)>;
// What is timed: found in the window once, then done again and again.
using Step = std::function<std::function<void()>(Form1 &)>;

void type(Form1 &f, const char *box, const char *text) {
    f.findChild<QLineEdit *>(QString::fromLatin1(box))->setText(QString::fromLatin1(text));
}
void select(Form1 &f, const char *control) {
    f.findChild<QAbstractButton *>(QString::fromLatin1(control))->setChecked(true);
}
Step click(const char *button) {
    return [=](Form1 &f) {
        QAbstractButton *b = f.findChild<QAbstractButton *>(QString::fromLatin1(button));
        return [b] { b->click(); };
    };
}
// One step of a scroll bar, back and forth between a and b (b first).
Step scroll(const char *bar, int a, int b) {
    return [=](Form1 &f) {
        QScrollBar *s = f.findChild<QScrollBar *>(QString::fromLatin1(bar));
        return [=] { s->setValue(s->value() == b ? a : b); };
    };
}

QString outPath() {
    return dataFilePath(kOutPrefix, QStringLiteral("bench"));
}

// The floor of a row: its arithmetic, and which of the command's outputs that gives.
struct Floor {
    std::function<void(floors::Out &)> arithmetic;
    std::vector<const char *> boxes = {}; // the boxes whose numbers Out::boxes gives
    double column = NAN;                  // the x of Picture1's text column that Out::column gives
};

double number(QString text) {
    return text.replace(QLatin1Char(','), QLatin1Char('.')).trimmed().toDouble();
}
double relative(double a, double b, double scale) {
    return a == b ? 0 : std::abs(a - b) / scale;
}

// Compares the floor's values with what the command showed; prints one line, false on a mismatch.
bool checkFloor(const char *name, const Floor &floor, const Recording &r, Form1 &f) {
    floors::Out out;
    floor.arithmetic(out);
    bool ok = out.x.size() == r.marks.size();
    double worstMark = 0;
    int exact = 0;
    for (size_t j = 0; ok && j < r.marks.size(); ++j) {
        const double dx = relative(out.x[j], r.marks[j].x(), std::max(1e-30, std::abs(r.marks[j].x())));
        const double dy = relative(out.y[j], r.marks[j].y(), std::max(1e-30, std::abs(r.marks[j].y())));
        worstMark = std::max({worstMark, dx, dy});
        exact += dx == 0 && dy == 0;
    }
    ok &= worstMark <= 5e-7; // two units in the last place of a float
    double worstValue = 0;
    for (size_t k = 0; k < floor.boxes.size(); ++k) {
        const double shown = number(f.findChild<QLineEdit *>(QString::fromLatin1(floor.boxes[k]))->text());
        worstValue = std::max(worstValue, relative(out.boxes.at(k), shown, std::abs(shown)));
    }
    if (!std::isnan(floor.column)) {
        std::vector<double> shown;
        const SurfaceRecording &p = r.surfaces[0];
        for (size_t t = 0; t < p.textAt.size(); ++t)
            if (p.textAt[t].x() == floor.column) shown.push_back(number(p.textValues[t]));
        double largest = 0;
        for (double v : shown)
            largest = std::max(largest, std::abs(v));
        ok &= shown.size() == out.column.size();
        for (size_t k = 0; ok && k < shown.size(); ++k)
            worstValue = std::max(worstValue, relative(out.column[k], shown[k], largest));
    }
    ok &= worstValue <= 1e-12;
    std::fprintf(
        stderr,
        "%-28s floor %s: %zu of %zu marks, %d bit for bit, worst %.1e; numbers worst %.1e; %zu records; "
        "Picture1 %dx%d device pixels, pen %d\n",
        name, ok ? "agrees" : "DIFFERS", out.x.size(), r.marks.size(), exact, worstMark, worstValue,
        r.records.size(), r.surfaces[0].size.width(), r.surfaces[0].size.height(), r.surfaces[0].pen);
    return ok;
}

// One row: `act` (a click, a scroll step) timed with its repaint, after `before` ran once; its
// floor: the arithmetic, the replay of what `act` drew and wrote, and the screen floor of what it
// showed (the widgets a second `act` changed, as a click done again changes them).
// `client`, when given, is the window's client size, which the layout zooms to fill.
void registerRow(const std::string &name, Action prepare, Action before, Step act, Floor floor,
                 QSize client) {
    auto start = [=] {
        auto f = std::make_unique<Form1>();
        f->show();
        if (!client.isEmpty()) f->resize(client);
        prepare(*f);
        QCoreApplication::processEvents();
        before(*f);
        QCoreApplication::processEvents();
        return f;
    };
    // What `act` draws and appends, recorded once, and the floor checked against it.
    std::shared_ptr<Replay> replay, painter;
    Screen *screen = nullptr;
    bool touched[2];
    {
        auto f = start();
        PaintCounter paints(*f);
        Recorder recorder({paints.surfaces[0], paints.surfaces[1]}, outPath());
        const std::function<void()> step = act(*f);
        step();
        Recording r = recorder.stop();
        for (int k = 0; k < 2; ++k)
            touched[k] = !r.surfaces[k].empty();
        const int rounds = showResult(paints, touched);
        if (rounds != 1)
            std::fprintf(stderr, "%s: repainted after %d rounds of events\n", name.c_str(), rounds);
        if (!checkFloor(name.c_str(), floor, r, *f)) ++failedFloors;
        const QString floorFile = dataFilePath(kOutPrefix, QStringLiteral("bench-floor"));
        painter = std::make_shared<Replay>(r, floorFile, true);
        replay = std::make_shared<Replay>(std::move(r), floorFile);
        // The floor draws the very picture of the command.
        replay->run();
        ShownPlots plots;
        for (int k = 0; k < 2; ++k) {
            if (!touched[k]) continue;
            plots.emplace_back(paints.surfaces[k], &replay->image(k));
            if (replay->image(k) != paints.surfaces[k]->image()) {
                std::fprintf(stderr, "%s: the floor draws another picture on %s\n", name.c_str(),
                             qPrintable(paints.surfaces[k]->objectName()));
                ++failedFloors;
            }
        }
        const std::vector<WidgetLook> was = looksOf(*f);
        PaintWatch painted(*f);
        step();
        showResult(paints, touched);
        const std::vector<WidgetLook> is = looksOf(*f);
        screen = screens.emplace_back(std::make_unique<Screen>(*f, was, is, plots)).get();
        const QStringList unchanged = painted.unchanged(was, is, plots);
        std::fprintf(stderr, "%-28s screen floor: %s; painted unchanged: %s\n", name.c_str(),
                     qPrintable(screen->summary()),
                     unchanged.isEmpty() ? "none" : qPrintable(unchanged.join(QLatin1Char(' '))));
    }
    const bool p1 = touched[0], p2 = touched[1];
    benchmark::RegisterBenchmark(("cmd/" + name).c_str(), [=](benchmark::State &state) {
        auto f = start();
        PaintCounter paints(*f);
        const bool which[2] = {p1, p2};
        const std::function<void()> step = act(*f);
        for (auto _ : state) {
            step();
            if (!showResult(paints, which)) {
                state.SkipWithError("no repaint");
                break;
            }
        }
    })->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("floor/" + name).c_str(), [=](benchmark::State &state) {
        floors::Out out;
        for (auto _ : state) {
            floor.arithmetic(out);
            replay->run();
            if (!screen->step()) {
                state.SkipWithError("no repaint");
                break;
            }
            benchmark::DoNotOptimize(out.x.data());
        }
    })->Unit(benchmark::kMillisecond);
    // Its parts alone, to show where the floor's time goes.
    benchmark::RegisterBenchmark(("floor-arithmetic/" + name).c_str(), [=](benchmark::State &state) {
        floors::Out out;
        for (auto _ : state) {
            floor.arithmetic(out);
            benchmark::DoNotOptimize(out.x.data());
        }
    })->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("floor-drawing/" + name).c_str(), [=](benchmark::State &state) {
        for (auto _ : state)
            replay->run();
    })->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("floor-screen/" + name).c_str(), [=](benchmark::State &state) {
        for (auto _ : state)
            if (!screen->step()) {
                state.SkipWithError("no repaint");
                break;
            }
    })->Unit(benchmark::kMillisecond);
    // For reference: the drawing with QPainter's own points, lines and circles.
    benchmark::RegisterBenchmark(("floor-painter/" + name).c_str(), [=](benchmark::State &state) {
        for (auto _ : state)
            painter->run();
    })->Unit(benchmark::kMillisecond);
}

// A row of the table: the boxes set first, the command's button, and the floor. A command row
// times the click; a redraw row clicks once and times one step of `bar` between `from` and `to`.
struct Row {
    std::string name;
    Action prepare;
    const char *button;
    Floor floor;
    const char *bar = nullptr;
    int from = 0, to = 0;
};

void registerTableRow(const Row &row, QSize client) {
    if (!row.bar) {
        registerRow(
            row.name, row.prepare, [](Form1 &) {}, click(row.button), row.floor, client);
        return;
    }
    const char *button = row.button;
    registerRow(
        row.name, row.prepare, [=](Form1 &f) { click(button)(f)(); }, scroll(row.bar, row.from, row.to),
        row.floor, client);
}

QString graphPath() {
    return dataFilePath(kGraphPrefix, QStringLiteral("bench"));
}

void writeGraphFile() {
    QFile file(graphPath());
    if (!file.open(QIODevice::WriteOnly)) return;
    QByteArray text = "5700 55 1\r\n";
    for (int i = 1; i <= 55; ++i)
        text +=
            QByteArray::number(i) + " " + QByteArray::number(i) + "E13 " + QByteArray::number(i) + "E-9\r\n";
    file.write(text);
}

// A live step: the wheel over "k4 ( T )" after the Planck command, 5700 K and 5800 K in turn, each
// step taking the previous one's curve off, drawing the curve with its overlays and repainting.
// Timed against its limit, not a floor: the picture holds the button's curve too.
void registerLiveStep(const std::string &name, Action prepare, QSize client) {
    benchmark::RegisterBenchmark(("live/" + name).c_str(), [=](benchmark::State &state) {
        auto f = std::make_unique<Form1>();
        f->show();
        f->resize(client);
        prepare(*f);
        QCoreApplication::processEvents();
        click("Command1") (*f)();
        QCoreApplication::processEvents();
        PaintCounter paints(*f);
        const bool which[2] = {true, false};
        QLineEdit *box = f->Text44;
        const QPointF at(box->width() / 2.0, box->height() / 2.0);
        int delta = 120;
        for (auto _ : state) {
            QWheelEvent wheel(at, box->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                              Qt::NoModifier, Qt::NoScrollPhase, false);
            QCoreApplication::sendEvent(box, &wheel);
            delta = -delta;
            if (!showResult(paints, which)) {
                state.SkipWithError("no repaint");
                break;
            }
        }
    })->Unit(benchmark::kMillisecond);
}

// A text-heavy plot: `loads` loaded graph tables, each printing its 55 rows down the plot.
std::function<void(Form1 &)> graphsLoaded(int loads) {
    return [=](Form1 &f) {
        type(f, "Text12", "bench");
        QAbstractButton *load = f.findChild<QAbstractButton *>(QStringLiteral("Command6"));
        for (int k = 0; k < loads; ++k)
            load->click();
    };
}

// Texts all different, as many as the record holds operations, all over Picture1.
void distinctTexts(Form1 &f) {
    PlotSurface *p = f.findChild<PlotSurface *>(QStringLiteral("Picture1"));
    for (int i = 0; i < int(PlotRecord::kMaxOps) - 100; ++i) {
        p->setTextPosition(float(i % 7) * 2, float(i % 23) / 2);
        p->printText(QString::number(i * 7919) + QStringLiteral(" E") + QString::number(i));
    }
}

// The window resized from another client to this one, timed with the repaint of Picture1: the
// whole record drawn again. The way back is not timed unless `both` (then each way is one step).
void registerResize(const std::string &name, QSize client, QSize other, Action fill, bool both) {
    benchmark::RegisterBenchmark(("zoom/" + name).c_str(), [=](benchmark::State &state) {
        auto f = std::make_unique<Form1>();
        f->show();
        f->resize(client);
        fill(*f);
        QCoreApplication::processEvents();
        PaintCounter paints(*f);
        const bool which[2] = {true, false};
        auto resize = [&](QSize size) {
            f->resize(size);
            if (showResult(paints, which)) return true;
            state.SkipWithError("no repaint");
            return false;
        };
        for (auto _ : state) {
            if (both) {
                if (!resize(f->size() == client ? other : client)) break;
                continue;
            }
            state.PauseTiming();
            const bool back = resize(other);
            state.ResumeTiming();
            if (!back || !resize(client)) break;
        }
    })->Unit(benchmark::kMillisecond);
}

// The text-heavy redraws (50 graph tables, the zoom one step or two smaller and back) at a 1080p,
// 4K and 8K client, and (QT_SCALE_FACTOR=2) at a 4K client at a pixel ratio of 2; a record at its
// bound of operations resized from 1080p to 8K: 394 graph tables of 165 operations, 65010 of
// 65536, and as many different texts.
void registerZoomRows(bool screen4k) {
    auto redraw = [](const std::string &name, QSize client) {
        registerResize("redraw-graphs-" + name, client, client - QSize(0, 16), graphsLoaded(50), true);
    };
    if (screen4k) {
        redraw("4k-scale2", QSize(3840, 2160));
        return;
    }
    redraw("1080p", QSize(1920, 1080));
    redraw("4k", QSize(3840, 2160));
    redraw("8k", QSize(7680, 4320));
    const QSize k8(7680, 4320), hd(1920, 1080);
    registerResize("resize-bound-graphs-8k", k8, hd, graphsLoaded(394), false);
    registerResize("resize-bound-texts-8k", k8, hd, distinctTexts, false);
}

// The table of cases: every command at its limit (10001 points of a Planck-type curve, 32767 of a
// distribution), the plan runs, and the redraws by the scroll bars.
std::vector<Row> benchRows() {
    constexpr double T = 5700, Mv = 1e14, ML = 0.5e-6, Mr = 1e-8;
    // "N точек" 40 writes 42 of the curve's points; 20002 writes every one of them.
    auto planckBoxes = [](bool wavelength, bool file, const char *written = "40") {
        return [=](Form1 &f) {
            type(f, "Text40", "10001");
            select(f, "Check2");
            if (wavelength) select(f, "Option7");
            if (file) {
                type(f, "Text12", "bench");
                type(f, "Text39", written);
                select(f, "Check1");
            }
        };
    };
    auto planck = [](bool wavelength) {
        const floors::Planck p{10001, T, wavelength ? ML : Mv, Mr, wavelength, true};
        return Floor{[=](floors::Out &o) { floors::planck(p, o); }, {"Text8", "Text7"}};
    };
    auto uniformPlanck = [](Form1 &f) {
        select(f, "Option14");
        select(f, "Option4");
        type(f, "Text40", "10001");
    };
    const floors::Plan uniform{true, true, 10001, Mv, 20}, box{false, false, 5000, Mv, 20};
    auto plan = [](floors::Plan p) {
        return Floor{[=](floors::Out &o) { floors::plan(p, o); }, {"Text8", "Text7"}, 16};
    };
    const floors::Analog analog{10001, Mv, Mr, 4.626e-50, 3, 4.8e-11, 5700, false};
    constexpr int N = 32767;
    auto points = [](Form1 &f) { type(f, "Text40", "32767"); };
    auto curve = [](std::function<void(floors::Out &)> arithmetic) { return Floor{arithmetic, {"Text26"}}; };
    auto product = [](int second) {
        const floors::Product p{N, second, T, Mv, Mr, 0.5, 3, 20000, 1.67e-27, false};
        return Floor{[=](floors::Out &o) { floors::product(p, o); }, {"Text26"}};
    };
    auto boxDefault = [](Form1 &) {};
    floors::Plan afterBox = box;
    afterBox.errorSetting = 21;
    const floors::Criterion criterion = floors::criterionAfter(afterBox);
    const std::string graph = QFile::encodeName(graphPath()).toStdString();
    return {
        {"planck-frequency", planckBoxes(false, false), "Command1", planck(false)},
        {"planck-wavelength", planckBoxes(true, false), "Command1", planck(true)},
        {"planck-frequency-file", planckBoxes(false, true), "Command1", planck(false)},
        {"planck-frequency-file-all", planckBoxes(false, true, "20002"), "Command1", planck(false)},
        {"analog",
         [](Form1 &f) { type(f, "Text40", "10001"); },
         "Command4",
         {[=](floors::Out &o) { floors::analog(analog, o); }, {"Text8", "Text7"}}},
        {"boltzmann", points, "Command7", curve([](floors::Out &o) { floors::boltzmann(N, T, Mv, o); })},
        {"maxwell", points, "Command8",
         curve([](floors::Out &o) { floors::maxwell(N, T, 20000, 1.67e-27, o); })},
        {"normal", points, "Command9", curve([](floors::Out &o) { floors::normal(N, Mv, 0.5, 3, o); })},
        {"rayleigh", points, "Command11", curve([](floors::Out &o) { floors::rayleigh(N, Mv, o); })},
        {"hv-boltzmann", points, "Command13", product(0)},
        {"normal-product", points, "Command3", product(1)},
        {"maxwell-product", points, "Command10", product(2)},
        {"plan-uniform-planck", uniformPlanck, "Command2", plan(uniform)},
        {"plan-box-default", boxDefault, "Command2", plan(box)},
        {"bohr",
         [](Form1 &f) { type(f, "Text2", "2"), type(f, "Text9", "-10"); },
         "Command12",
         {[](floors::Out &o) { floors::bohr(2e-10, Mv, o); }}},
        {"graph-55",
         [](Form1 &f) { type(f, "Text12", "bench"); },
         "Command6",
         {[=](floors::Out &o) { floors::graph(graph, o); }, {"Text26"}}},
        {"redraw-planck", planckBoxes(false, false), "Command1", planck(false), "VScroll1", 120, 121},
        {"redraw-plan-uniform-planck", uniformPlanck, "Command2", plan(uniform), "VScroll1", 120, 121},
        {"redraw-plan-box-default", boxDefault, "Command2", plan(box), "VScroll1", 120, 121},
        {"redraw-criterion",
         boxDefault,
         "Command2",
         {[=](floors::Out &o) { floors::criterion(criterion, o); }},
         "HScroll1",
         20,
         21},
    };
}

// At 200 % only the two heaviest redraws, on a 3840 x 2160 screen: the window's 1920 x 1080 client at
// a pixel ratio of 2; the live step and the zoom's rows at both.
void registerAll(bool screen4k) {
    registerZoomRows(screen4k);
    const QSize hd(1920, 1080);
    for (const Row &row : benchRows()) {
        if (row.name == "planck-frequency")
            registerLiveStep(screen4k ? "live-step-planck-4k" : "live-step-planck-1080p", row.prepare, hd);
        if (!screen4k) {
            registerTableRow(row, {});
        } else if (row.name == "redraw-planck" || row.name == "redraw-plan-uniform-planck") {
            Row at4k = row;
            at4k.name += "-4k";
            registerTableRow(at4k, hd);
        }
    }
}

} // namespace

int main(int argc, char **argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // The offscreen platform says this for every window it shows.
    static const QtMessageHandler qtHandler = qInstallMessageHandler(nullptr);
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &context, const QString &text) {
        if (!text.contains(QLatin1String("propagateSizeHints"))) qtHandler(type, context, text);
    });
    QApplication app(argc, argv);
    answerMessageBoxes();
    writeGraphFile();
    // Run with QT_SCALE_FACTOR=2, the process measures the redraws on a 4K screen instead.
    registerAll(app.devicePixelRatio() > 1.5);
    if (failedFloors) {
        std::fprintf(stderr, "%d floors do not give their command's values\n", failedFloors);
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    screens.clear();
    QFile::remove(graphPath());
    QFile::remove(outPath());
    if (unexpectedBoxes) std::fprintf(stderr, "%d unexpected message boxes\n", unexpectedBoxes);
    return unexpectedBoxes ? 1 : 0;
}
