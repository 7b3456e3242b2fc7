#include "ui/trap.h"

#include "ui/zoom.h"

#include <QMessageBox>

namespace {
bool gBoxOpen = false;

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

void showError(QWidget *parent, const QString &text, const QString &informative) {
    if (gBoxOpen) return;
    ProgramMessageBox box(QMessageBox::NoIcon, QStringLiteral("Vornik"), text, QMessageBox::Ok, parent);
    if (!informative.isEmpty()) box.setInformativeText(informative);
    struct Open {
        Open() { gBoxOpen = true; }
        ~Open() { gBoxOpen = false; }
    } open;
    box.exec();
}
