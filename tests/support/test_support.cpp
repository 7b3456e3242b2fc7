#include "test_support.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QtTest>

#include <cmath>

MessageCatcher::MessageCatcher() {
    connect(&timer_, &QTimer::timeout, this, &MessageCatcher::poll);
    timer_.start(5);
}

void MessageCatcher::poll() {
    auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
    if (!box) return;
    boxes.push_back({box->windowTitle(), box->text(), int(box->buttons().size())});
    if (QAbstractButton *ok = box->button(QMessageBox::Ok))
        ok->click();
    else
        box->reject();
}

QStringList MessageCatcher::texts() const {
    QStringList out;
    for (const Box &b : boxes)
        out << b.text;
    return out;
}

PlotRecorder::PlotRecorder(PlotSurface *s) {
    connect(s, &PlotSurface::scaleSet, this, [this](double l, double t, double r, double b) {
        scales.push_back(QRectF(QPointF(l, t), QPointF(r, b)));
    });
    connect(s, &PlotSurface::cleared, this, [this] { ++clears; });
    connect(s, &PlotSurface::lineDrawn, this, [this](QPointF a, QPointF b, QColor c) {
        lines.push_back({a, b, c});
    });
    connect(s, &PlotSurface::circleDrawn, this, [this](QPointF c, double r, QColor col) {
        circles.push_back({c, r, col});
    });
    connect(s, &PlotSurface::pointPlotted, this, [this](QPointF p, QColor c) { points.push_back({p, c}); });
    connect(s, &PlotSurface::textPrinted, this, [this](QPointF p, QString t) { texts.push_back({p, t}); });
}

void PlotRecorder::reset() {
    scales.clear();
    clears = 0;
    lines.clear();
    circles.clear();
    points.clear();
    texts.clear();
}

std::unique_ptr<Form1> newForm() {
    return std::make_unique<Form1>();
}

void typeInto(Form1 &f, const char *box, const QString &text) {
    auto *edit = f.findChild<QLineEdit *>(QString::fromLatin1(box));
    QVERIFY2(edit, box);
    edit->setText(text);
}

void click(Form1 &f, const char *button) {
    auto *b = f.findChild<QAbstractButton *>(QString::fromLatin1(button));
    QVERIFY2(b, button);
    b->click();
}

QStringList clickAndCatch(Form1 &f, const char *button) {
    MessageCatcher catcher;
    click(f, button);
    return catcher.texts();
}

bool near(double a, double b, double relative) {
    return std::abs(a - b) <= relative * std::max(std::abs(a), std::abs(b));
}

QAction *menuAction(PlotSurface &s, const QString &text) {
    for (QAction *a : s.actions())
        if (a->text() == text) return a;
    return nullptr;
}

QImage rgb32(const QImage &image) {
    return image.convertToFormat(QImage::Format_RGB32);
}
