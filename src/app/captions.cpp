#include "app/captions.h"

#include "app/form1.h"

#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QRadioButton>

namespace {
class CaptionClicks : public QObject {
  public:
    CaptionClicks(QLabel &label, QRadioButton &option) : QObject(&label), option_(option) {
        label.installEventFilter(this);
    }

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (event->type() != QEvent::MouseButtonRelease) return false;
        const auto *mouse = static_cast<QMouseEvent *>(event);
        const auto *label = static_cast<QWidget *>(watched);
        // A release over the caption, as a click on a button is a release over it.
        if (mouse->button() == Qt::LeftButton && label->rect().contains(mouse->position().toPoint()) &&
            option_.isEnabled())
            option_.click(); // the button's own path: checked, then its clicked signal
        return false;
    }

  private:
    QRadioButton &option_;
};
} // namespace

void connectCaptions(Form1 &f) {
    for (const CaptionOf &c : kOptionCaptions) {
        auto *label = f.findChild<QLabel *>(QString::fromLatin1(c.label));
        auto *option = f.findChild<QRadioButton *>(QString::fromLatin1(c.option));
        new CaptionClicks(*label, *option);
    }
}
