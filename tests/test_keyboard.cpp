// The window from the keyboard and through a screen reader: the plots take the focus and open
// their menus by key, their commands have keys, the Tab order follows the reading order, the
// scroll bars step by key, and every control is named by its caption.
#include "app/accessibility.h"
#include "app/lesson.h"
#include "plot/picture_menu.h"
#include "test_support.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPrintDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QtTest>

#include <functional>

namespace {

std::unique_ptr<Form1> shownForm() {
    auto f = newForm();
    f->show();
    QApplication::setActiveWindow(f.get());
    if (!QTest::qWaitForWindowActive(f.get())) qWarning("the window did not become active");
    return f;
}

// The title of the window (a popup menu or a modal dialog) that `press` opens, which is closed.
QString opened(const std::function<void()> &press) {
    QString seen;
    QTimer::singleShot(0, qApp, [&] {
        QWidget *w = QApplication::activePopupWidget();
        if (!w) w = QApplication::activeModalWidget();
        if (!w) return;
        if (auto *menu = qobject_cast<QMenu *>(w))
            for (QAction *a : menu->actions())
                seen += a->text() + u'|';
        else
            seen = QString::fromLatin1(w->metaObject()->className()) + u':' + w->windowTitle();
        w->close();
    });
    press();
    QCoreApplication::processEvents();
    return seen;
}

// The keyboard focus on the widget, its window active (a popup that closed may have left none).
[[nodiscard]] bool focusOn(QWidget *w, Qt::FocusReason reason = Qt::OtherFocusReason) {
    QApplication::setActiveWindow(w->window());
    w->setFocus(reason);
    return QTest::qWaitFor([w] { return w->hasFocus(); });
}

QString accessibleText(QWidget *w, QAccessible::Text kind) {
    QAccessibleInterface *face = QAccessible::queryAccessibleInterface(w);
    return face ? face->text(kind) : QString();
}

// The caption before a box: of the labels on its row (their middle within its height) that begin
// left of it, the nearest.
QString captionBefore(Form1 &f, const QLineEdit &box) {
    const QRect b = box.geometry();
    const QLabel *best = nullptr;
    for (QLabel *label : f.centralWidget()->findChildren<QLabel *>(Qt::FindDirectChildrenOnly)) {
        const QRect l = label->geometry();
        const bool row = l.center().y() >= b.top() && l.center().y() <= b.bottom();
        if (row && l.left() < b.left() && (!best || l.left() > best->geometry().left())) best = label;
    }
    return best ? best->text().trimmed() : QString();
}

} // namespace

class KeyboardTest : public QObject {
    Q_OBJECT
  private slots:
    void plotsOpenTheirMenusByKey();
    void plotCommandsHaveKeys();
    void tabFollowsTheReadingOrder();
    void scrollBarsStepByKey();
    void controlsAreNamedByTheirCaptions();
};

void KeyboardTest::plotsOpenTheirMenusByKey() {
    auto f = shownForm();
    for (PlotSurface *plot : {f->Picture1, f->Picture2}) {
        QCOMPARE(plot->focusPolicy(), Qt::StrongFocus);
        QVERIFY(focusOn(plot));
        const QString menu = opened([&] { QTest::keyClick(plot, Qt::Key_F10, Qt::ShiftModifier); });
        QVERIFY2(menu.startsWith(kSavePictureText + u'|' + kPrintPictureText + u'|' + kCopyPictureText),
                 qPrintable(menu));
        if (!QGuiApplication::platformName().contains(QLatin1String("xcb"))) // there it comes as below
            QCOMPARE(opened([&] { QTest::keyClick(plot, Qt::Key_Menu); }), menu);
        // The menu key, as the window system hands it over: a context menu asked for by keyboard.
        QCOMPARE(opened([&] {
                     QContextMenuEvent event(QContextMenuEvent::Keyboard, QPoint(0, 0),
                                             plot->mapToGlobal(QPoint(0, 0)));
                     QApplication::sendEvent(plot, &event);
                 }),
                 menu);
    }
    // The focus shows once the keyboard moved it: the ring in the highlight colour over the border.
    QVERIFY(focusOn(f->Command5, Qt::MouseFocusReason));
    QVERIFY(focusOn(f->Picture1, Qt::MouseFocusReason));
    const QColor ring = f->Picture1->palette().color(QPalette::Highlight);
    QVERIFY(f->Picture1->grab().toImage().pixelColor(f->Picture1->width() / 2, 0) != ring);
    QVERIFY(focusOn(f->Command2));
    QTest::keyClick(f->Command2, Qt::Key_Tab); // the run, then the main plot
    QVERIFY(f->Picture1->hasFocus());
    const QImage shot = f->Picture1->grab().toImage();
    QCOMPARE(shot.pixelColor(shot.width() / 2, 0), ring);
    QCOMPARE(shot.pixelColor(shot.width() / 2, 1), ring);
    QCOMPARE(shot.pixelColor(0, shot.height() / 2), ring);
    QTest::keyClick(f->Picture1, Qt::Key_Tab);
    QVERIFY(!f->Picture1->hasFocus());
    QVERIFY(f->Picture1->grab().toImage().pixelColor(shot.width() / 2, 0) != ring);
}

void KeyboardTest::plotCommandsHaveKeys() {
    auto f = shownForm();
    QVERIFY(click(*f, "Command1")); // a Planck curve, for the data
    QVERIFY(focusOn(f->Picture1));
    QCOMPARE(opened([&] { QTest::keyClick(f->Picture1, Qt::Key_S, Qt::ControlModifier); }),
             QStringLiteral("QFileDialog:") + kSavePictureText.chopped(1));
    QVERIFY(focusOn(f->Picture1)); // back from the dialog
    QCOMPARE(
        opened([&] { QTest::keyClick(f->Picture1, Qt::Key_D, Qt::ControlModifier | Qt::ShiftModifier); }),
        QStringLiteral("QFileDialog:") + kSaveDataText.chopped(1));
    // Ctrl+Shift+S saves the lesson, also from a plot.
    QVERIFY(focusOn(f->Picture1));
    QCOMPARE(
        opened([&] { QTest::keyClick(f->Picture1, Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier); }),
        QStringLiteral("QFileDialog:") + kSaveLessonText.chopped(1));
    QVERIFY(focusOn(f->Picture1));
    QCOMPARE(opened([&] { QTest::keyClick(f->Picture1, Qt::Key_P, Qt::ControlModifier); }),
             QStringLiteral("QPrintDialog:") + kPrintPictureText.chopped(1));
    QGuiApplication::clipboard()->clear();
    QVERIFY(focusOn(f->Picture2));
    QTest::keyClick(f->Picture2, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->image().size(), f->Picture2->image().size());
    // The keys belong to the plot with the focus: in a box Ctrl+C copies text, no picture.
    QGuiApplication::clipboard()->clear();
    QVERIFY(focusOn(f->Text44));
    f->Text44->selectAll();
    QTest::keyClick(f->Text44, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), f->Text44->text());
    QVERIFY(QGuiApplication::clipboard()->image().isNull());
}

void KeyboardTest::tabFollowsTheReadingOrder() {
    auto f = shownForm();
    QVERIFY(focusOn(f->Text41));
    QStringList visited{f->Text41->objectName()};
    for (int i = 0; i < 60; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited << QApplication::focusWidget()->objectName();
    }
    // The boxes of k1..k4, each with its interval, then the response source, the plan type and the
    // run; the option buttons of a frame are one stop (the arrows move within it).
    const QStringList left{"Text41", "Text45",  "Text42",   "Text46", "Text43",  "Text47",  "Text44",
                           "Text48", "Option*", "Command4", "Check2", "Option*", "Command2"};
    for (qsizetype i = 0; i < left.size(); ++i)
        QVERIFY2(left[i].endsWith(u'*') ? visited[i].startsWith(left[i].chopped(1)) : visited[i] == left[i],
                 qPrintable(visited.join(u' ')));
    QVERIFY(f->Frame3->isAncestorOf(f->findChild<QWidget *>(visited[8])));
    QVERIFY(f->Frame5->isAncestorOf(f->findChild<QWidget *>(visited[11])));
    // Then the right half, the main plot first and the bottom row last.
    QCOMPARE(visited.mid(left.size(), 3), (QStringList{"Picture1", "VScroll1", "Command7"}));
    QVERIFY(visited.indexOf(QStringLiteral("Text12")) > visited.indexOf(QStringLiteral("Text26")));
}

void KeyboardTest::scrollBarsStepByKey() {
    auto f = shownForm();
    MessageCatcher catcher; // the small plot's bars ask for a plan run first
    for (QScrollBar *bar : {f->VScroll2, f->HScroll1, f->VScroll1}) {
        QCOMPARE(bar->focusPolicy(), Qt::StrongFocus);
        QVERIFY(focusOn(bar));
        const int start = bar->value();
        const Qt::Key more = bar->orientation() == Qt::Vertical ? Qt::Key_Down : Qt::Key_Right;
        QTest::keyClick(bar, more);
        QCOMPARE(bar->value(), start + 1);
        QTest::keyClick(bar, Qt::Key_PageDown);
        QCOMPARE(bar->value(), start + 2);
        QTest::keyClick(bar, Qt::Key_PageUp);
        QTest::keyClick(bar, more == Qt::Key_Down ? Qt::Key_Up : Qt::Key_Left);
        QCOMPARE(bar->value(), start);
    }
}

void KeyboardTest::controlsAreNamedByTheirCaptions() {
    auto f = newForm();
    for (QWidget *w : f->centralWidget()->findChildren<QWidget *>()) {
        if (!qobject_cast<QLineEdit *>(w) && !qobject_cast<QAbstractButton *>(w) &&
            !qobject_cast<QScrollBar *>(w) && !qobject_cast<PlotSurface *>(w))
            continue;
        QVERIFY2(!accessibleText(w, QAccessible::Name).isEmpty(), qPrintable(w->objectName()));
        if (auto *button = qobject_cast<QAbstractButton *>(w);
            button && !button->text().isEmpty() && button->objectName() != QLatin1String("Option3"))
            QCOMPARE(accessibleText(w, QAccessible::Name), button->text().trimmed());
        if (auto *box = qobject_cast<QLineEdit *>(w)) {
            // Ending in the caption before it; a box whose caption is a continuation ("* 10^",
            // "+/-") is named with the caption of its quantity before that.
            QVERIFY2(accessibleText(w, QAccessible::Name).endsWith(captionBefore(*f, *box)),
                     qPrintable(accessibleText(w, QAccessible::Name)));
            QVERIFY2(!accessibleText(w, QAccessible::Description).isEmpty(), qPrintable(w->objectName()));
            QCOMPARE(accessibleText(w, QAccessible::Description), box->toolTip());
        }
    }
    QCOMPARE(accessibleText(f->Text44, QAccessible::Name), QStringLiteral("k4 ( T )"));
    QCOMPARE(accessibleText(f->Text2, QAccessible::Name), QStringLiteral("Mr (v)="));
    QCOMPARE(accessibleText(f->Text9, QAccessible::Name), QStringLiteral("Mr (v)= * 10^"));
    QCOMPARE(accessibleText(f->Text45, QAccessible::Name), QStringLiteral("k1 +/-"));
    // The narrow option buttons of the response source by the formulas beside them.
    QCOMPARE(accessibleText(f->Option1, QAccessible::Name), QStringLiteral("Y(u)=u"));
    QCOMPARE(accessibleText(f->Option3, QAccessible::Name), QStringLiteral("Y(u)=k1+k2*k3+k4^2"));
    QCOMPARE(accessibleText(f->VScroll1, QAccessible::Name),
             QStringLiteral("Сдвиг правого графика по вертикали"));

    // The plots: their names, and what they show now.
    QCOMPARE(accessibleText(f->Picture1, QAccessible::Name), kMainPlotName);
    QCOMPARE(accessibleText(f->Picture2, QAccessible::Name), kCriterionPlotName);
    QVERIFY(accessibleText(f->Picture1, QAccessible::Description).isEmpty());
    QVERIFY(click(*f, "Command1"));
    const QString planck = accessibleText(f->Picture1, QAccessible::Description);
    QCOMPARE(planck, f->Picture1->legendEntries().join(QStringLiteral("; ")));
    QVERIFY(planck.contains(QStringLiteral("T = 5700")));
    QVERIFY(click(*f, "Command5"));
    QVERIFY(accessibleText(f->Picture1, QAccessible::Description).isEmpty());
}

QTEST_MAIN(KeyboardTest)
#include "test_keyboard.moc"
