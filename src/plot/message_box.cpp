/*
 * Shows the program's modal boxes one at a time, centred over the controls of the parent's main
 * window. showError and askYesNo refuse while the open flag is set; otherwise showBox counts the
 * box, sets the flag and runs it until it is answered. The flag and counter are plain globals
 * shared by all callers.
 */
#include "plot/message_box.h"

#include <QMainWindow>
#include <QMessageBox>
#include <QScreen>

#include <algorithm>

QRect layoutArea(const QWidget *window) {
    // Starts from the top-level window, so any widget inside the main window will do.
    const auto *main = window ? qobject_cast<const QMainWindow *>(window->window()) : nullptr;
    const QWidget *central = main ? main->centralWidget() : nullptr;
    if (!central) return QRect();
    const QRect area = central->childrenRect() & central->rect();
    if (area.isEmpty()) return QRect();
    return QRect(central->mapToGlobal(area.topLeft()), area.size());
}

void centreOverLayout(QWidget &window, const QWidget *parent) {
    const QRect area = layoutArea(parent);
    if (area.isEmpty()) return;
    // The frame's size includes the title bar and borders, which must stay on the screen too.
    QRect frame(QPoint(), window.frameGeometry().size());
    frame.moveCenter(area.center());
    if (const QScreen *screen = parent->screen()) {
        const QRect available = screen->availableGeometry();
        // Right and bottom come first, so that left and top win for a window larger than the
        // screen: one 2000 wide on a screen from 0 to 1919 moves to left -80, then back to 0.
        frame.moveRight(std::min(frame.right(), available.right()));
        frame.moveBottom(std::min(frame.bottom(), available.bottom()));
        frame.moveLeft(std::max(frame.left(), available.left()));
        frame.moveTop(std::max(frame.top(), available.top()));
    }
    window.move(frame.topLeft());
}

namespace {
bool gBoxOpen = false;
int gBoxesShown = 0;

// Centred over the layout rather than over the middle of a window much wider than it.
class ProgramMessageBox : public QMessageBox {
  public:
    using QMessageBox::QMessageBox;

  protected:
    void showEvent(QShowEvent *event) override {
        QMessageBox::showEvent(event); // gives the box its final size
        // Without a parent the layout area is empty and the box keeps the place Qt gave it.
        centreOverLayout(*this, parentWidget());
    }
};
} // namespace

bool messageBoxOpen() {
    return gBoxOpen;
}

int messageBoxesShown() {
    return gBoxesShown;
}

namespace {
int showBox(QWidget *parent, const QString &text, const QString &informative,
            QMessageBox::StandardButtons buttons, QMessageBox::StandardButton defaultButton) {
    ++gBoxesShown;
    ProgramMessageBox box(QMessageBox::NoIcon, QStringLiteral("Vornik"), text, buttons, parent);
    if (!informative.isEmpty()) box.setInformativeText(informative);
    box.setDefaultButton(defaultButton);
    // The destructor clears the flag however exec is left, an exception included; a flag left set
    // would block every later box.
    struct Open {
        Open() { gBoxOpen = true; }
        ~Open() { gBoxOpen = false; }
    } open;
    return box.exec();
}
} // namespace

void showError(QWidget *parent, const QString &text, const QString &informative) {
    // exec runs its own event loop, so an event handled there can call this again.
    if (gBoxOpen) return;
    showBox(parent, text, informative, QMessageBox::Ok, QMessageBox::Ok);
}

bool askYesNo(QWidget *parent, const QString &text, const QString &informative) {
    // A refused question reads as "no", so callers must not take false for an answer given by the
    // user.
    if (gBoxOpen) return false;
    return showBox(parent, text, informative, QMessageBox::Yes | QMessageBox::No, QMessageBox::No) ==
           QMessageBox::Yes;
}
