// Each command driven through the real window offscreen, beside its bare arithmetic.
#include "app/data_file.h"
#include "app/form1.h"
#include "bare.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QRadioButton>
#include <QScrollBar>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <functional>
#include <memory>

namespace {

int unexpectedBoxes = 0;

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

std::unique_ptr<Form1> preparedForm(const std::function<void(Form1 &)> &prepare, QSize client = {}) {
    auto f = std::make_unique<Form1>();
    f->show();
    if (!client.isEmpty()) f->resize(client); // the layout zooms to fill it
    prepare(*f);
    QCoreApplication::processEvents();
    return f;
}

void registerBare(const char *name, std::function<double()> bareArithmetic) {
    benchmark::RegisterBenchmark((std::string("bare/") + name).c_str(), [=](benchmark::State &state) {
        for (auto _ : state)
            benchmark::DoNotOptimize(bareArithmetic());
    })->Unit(benchmark::kMillisecond);
}

// The command: its button clicked, then the repaint the user sees.
void registerCommand(const char *name, std::function<void(Form1 &)> prepare, const char *button,
                     std::function<double()> bareArithmetic) {
    benchmark::RegisterBenchmark((std::string("cmd/") + name).c_str(), [=](benchmark::State &state) {
        auto f = preparedForm(prepare);
        auto *b = f->findChild<QAbstractButton *>(QString::fromLatin1(button));
        for (auto _ : state) {
            b->click();
            QCoreApplication::processEvents();
            benchmark::DoNotOptimize(f->Esum.value());
        }
    })->Unit(benchmark::kMillisecond);
    registerBare(name, bareArithmetic);
}

// A redraw: one step of a scroll bar after the command ran once.
void registerRedraw(const char *name, std::function<void(Form1 &)> prepare, const char *button,
                    QScrollBar *Form1::*bar, int a, int b, std::function<double()> bareArithmetic,
                    QSize client = {}) {
    benchmark::RegisterBenchmark((std::string("cmd/") + name).c_str(), [=](benchmark::State &state) {
        auto f = preparedForm(prepare, client);
        f->findChild<QAbstractButton *>(QString::fromLatin1(button))->click();
        QCoreApplication::processEvents();
        QScrollBar *scroll = (*f).*bar;
        bool flip = false;
        for (auto _ : state) {
            scroll->setValue((flip = !flip) ? b : a);
            QCoreApplication::processEvents();
            benchmark::DoNotOptimize(f->Esum.value());
        }
    })->Unit(benchmark::kMillisecond);
    registerBare(name, bareArithmetic);
}

void type(Form1 &f, const char *box, const char *text) {
    f.findChild<QLineEdit *>(QString::fromLatin1(box))->setText(QString::fromLatin1(text));
}
void select(Form1 &f, const char *control) {
    f.findChild<QAbstractButton *>(QString::fromLatin1(control))->setChecked(true);
}

void writeGraphFile() {
    QFile file(dataFilePath(kGraphPrefix, QStringLiteral("bench")));
    if (!file.open(QIODevice::WriteOnly)) return;
    QByteArray text = "5700 55 1\r\n";
    for (int i = 1; i <= 55; ++i)
        text +=
            QByteArray::number(i) + " " + QByteArray::number(i) + "E13 " + QByteArray::number(i) + "E-9\r\n";
    file.write(text);
}

void registerAll(bool screen4k) {
    constexpr double T = 5700, Mv = 1e14, ML = 0.5e-6, Mr = 1e-8;
    auto planckBoxes = [](bool wavelength, bool file) {
        return [=](Form1 &f) {
            type(f, "Text40", "10001");
            select(f, "Check2");
            if (wavelength) select(f, "Option7");
            if (file) {
                type(f, "Text12", "bench");
                type(f, "Text39", "40");
                select(f, "Check1");
            }
        };
    };
    auto uniformPlanck = [](Form1 &f) {
        select(f, "Option14");
        select(f, "Option4");
        type(f, "Text40", "10001");
    };
    if (screen4k) {
        // A 3840 x 2160 screen at 200 %: the window's 1920 x 1080 client at a pixel ratio of 2.
        const QSize client(1920, 1080);
        registerRedraw(
            "redraw-planck-4k", planckBoxes(false, false), "Command1", &Form1::VScroll1, 120, 121,
            [] { return bare::planckFrequency(10001, T, Mv, true); }, client);
        registerRedraw(
            "redraw-plan-uniform-planck-4k", uniformPlanck, "Command2", &Form1::VScroll1, 120, 121,
            [] { return bare::planRun(2, true, 10001, Mv, false); }, client);
        return;
    }
    registerCommand("planck-frequency", planckBoxes(false, false), "Command1",
                    [] { return bare::planckFrequency(10001, T, Mv, true); });
    registerCommand("planck-wavelength", planckBoxes(true, false), "Command1",
                    [] { return bare::planckWavelength(10001, T, ML, true); });
    registerCommand("planck-frequency-file", planckBoxes(false, true), "Command1",
                    [] { return bare::planckFrequency(10001, T, Mv, true); });
    registerCommand(
        "analog", [](Form1 &f) { type(f, "Text40", "10001"); }, "Command4",
        [] { return bare::analog(10001, Mv, 4.626e-50, 3, 4.8e-11, 5700, false); });

    auto points = [](Form1 &f) { type(f, "Text40", "32767"); };
    registerCommand("boltzmann", points, "Command7", [] { return bare::boltzmann(32767, T, Mv); });
    registerCommand("maxwell", points, "Command8", [] { return bare::maxwell(32767, T, 20000, 1.67e-27); });
    registerCommand("normal", points, "Command9", [] { return bare::normal(32767, Mv, 0.5, 3); });
    registerCommand("rayleigh", points, "Command11", [] { return bare::rayleigh(32767, Mv); });
    registerCommand("hv-boltzmann", points, "Command13", [] { return bare::hvBoltzmann(32767, T, Mv, Mr); });
    registerCommand("normal-product", points, "Command3",
                    [] { return bare::normalProduct(32767, T, Mv, Mr, 0.5, 3); });
    registerCommand("maxwell-product", points, "Command10",
                    [] { return bare::maxwellProduct(32767, T, Mv, Mr, 20000, 1.67e-27); });

    auto boxDefault = [](Form1 &) {};
    registerCommand("plan-uniform-planck", uniformPlanck, "Command2",
                    [] { return bare::planRun(2, true, 10001, Mv, false); });
    registerCommand("plan-box-default", boxDefault, "Command2",
                    [] { return bare::planRun(3, false, 5000, Mv, false); });
    registerCommand(
        "bohr", [](Form1 &f) { type(f, "Text2", "2"), type(f, "Text9", "-10"); }, "Command12",
        [] { return bare::bohr(2e-10, Mv); });
    registerCommand(
        "graph-55", [](Form1 &f) { type(f, "Text12", "bench"); }, "Command6", [] { return bare::graph(55); });

    registerRedraw("redraw-planck", planckBoxes(false, false), "Command1", &Form1::VScroll1, 120, 121,
                   [] { return bare::planckFrequency(10001, T, Mv, true); });
    registerRedraw("redraw-plan-uniform-planck", uniformPlanck, "Command2", &Form1::VScroll1, 120, 121,
                   [] { return bare::planRun(2, true, 10001, Mv, false); });
    registerRedraw("redraw-plan-box-default", boxDefault, "Command2", &Form1::VScroll1, 120, 121,
                   [] { return bare::planRun(3, false, 5000, Mv, false); });
    registerRedraw("redraw-criterion", boxDefault, "Command2", &Form1::HScroll1, 20, 21, [] { return 0.0; });
}

} // namespace

int main(int argc, char **argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    answerMessageBoxes();
    writeGraphFile();
    // Run with QT_SCALE_FACTOR=2, the process measures the redraws on a 4K screen instead.
    registerAll(app.devicePixelRatio() > 1.5);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    QFile::remove(dataFilePath(kGraphPrefix, QStringLiteral("bench")));
    QFile::remove(dataFilePath(kOutPrefix, QStringLiteral("bench")));
    if (unexpectedBoxes) std::fprintf(stderr, "%d unexpected message boxes\n", unexpectedBoxes);
    return unexpectedBoxes ? 1 : 0;
}
