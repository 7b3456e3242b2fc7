/*
 * Shows the program's modal message boxes, one at a time. showError and askYesNo test gBoxOpen
 * before going through showBox, which raises that flag while exec() runs. exec() keeps processing
 * events, so another command can ask for a box meanwhile; that request is dropped, and a dropped
 * question counts as No.
 */
#include "ui/trap.h"

#include "ui/zoom.h"

#include <QMessageBox>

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
    // Requests turned away by the callers' gBoxOpen test never get here, so they are not counted.
    ++gBoxesShown;
    ProgramMessageBox box(QMessageBox::NoIcon, QStringLiteral("Vornik"), text, buttons, parent);
    if (!informative.isEmpty()) box.setInformativeText(informative);
    box.setDefaultButton(defaultButton);
    // The destructor lowers the flag on every way out of exec(), an exception included; otherwise
    // later boxes would be suppressed.
    struct Open {
        Open() { gBoxOpen = true; }
        ~Open() { gBoxOpen = false; }
    } open;
    return box.exec();
}
} // namespace

void showError(QWidget *parent, const QString &text, const QString &informative) {
    if (gBoxOpen) return;
    showBox(parent, text, informative, QMessageBox::Ok, QMessageBox::Ok);
}

bool askYesNo(QWidget *parent, const QString &text, const QString &informative) {
    if (gBoxOpen) return false;
    return showBox(parent, text, informative, QMessageBox::Yes | QMessageBox::No, QMessageBox::No) ==
           QMessageBox::Yes;
}
