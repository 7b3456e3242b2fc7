#include "about/form2.h"

#include "about/help_text.h"
#include "plot/message_box.h"
#include "ui/main_window.h"
#include "ui/tooltips.h"
#include "ui/zoom.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>

#include <cmath>

namespace {
// Positions and sizes are given in 1/1440 inch, 15 to a pixel.
QRect rectOf(int left, int top, int width, int height) {
    auto px = [](int twips) { return (twips + 7) / 15; };
    return QRect(px(left), px(top), px(width), px(height));
}
} // namespace

Form2::Form2() {
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(QStringLiteral("About"));
    setAttribute(Qt::WA_DeleteOnClose);
    setGeometry(rectOf(4320, 1035, 6345, 3495));

    // Fixed places, as in the main window, zoomed as a whole with the window.
    Text1 = new QPlainTextEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setGeometry(rectOf(0, 0, 6315, 2895));
    Text1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Text1->setLineWrapMode(QPlainTextEdit::WidgetWidth);

    Command1 = new QPushButton(QStringLiteral("Закрыть"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setGeometry(rectOf(5040, 3150, 1215, 300));
    connect(Command1, &QPushButton::clicked, this, &QWidget::close);

    zoom = new LayoutZoom(this, size());

    // Load: the text replaces whatever the box held and opens at its first line.
    Text1->setPlainText(helpText());
    Text1->moveCursor(QTextCursor::Start);
    Text1->verticalScrollBar()->setValue(0);
}

void showAbout(MainWindow &f) {
    const bool opening = !f.form2;
    const double s = f.zoom ? f.zoom->factor() : 1.0;
    if (opening) {
        auto *about = new Form2;
        applyTooltips(*about);
        about->setFont(f.font());
        // Over a zoomed layout it opens at the layout's zoom, over the layout (at zoom 1 in its
        // own place). Rounded up, so that its own zoom comes out the layout's.
        if (s > 1) about->resize(int(std::ceil(about->width() * s)), int(std::ceil(about->height() * s)));
        f.form2 = about;
    }
    f.form2->show();
    if (opening && s > 1) centreOverLayout(*f.form2, &f);
    f.form2->raise();
    f.form2->activateWindow();
}
