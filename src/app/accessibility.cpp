/*
 * Sets the Tab order of the main window and gives its controls the names a screen reader speaks.
 * Widgets are looked up by object name, so both entry points need the finished layout. Naming must
 * also follow applyTooltips, because a scroll bar takes its name from its tooltip. The plots'
 * descriptions are joined from their legends and renewed by signals whenever an entry is added or
 * the plot is cleared.
 */
#include "app/accessibility.h"

#include "app/captions.h"
#include "app/form1.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollBar>

namespace {
const char *const kReadingOrder[] = {
    // Left half.
    "Picture2", "VScroll2", "HScroll1", "Option5", "Option6", "Option10", "Option11", "Text41", "Text45",
    "Text42", "Text46", "Text43", "Text47", "Text44", "Text48", "Option1", "Option2", "Option3", "Option4",
    "Command4", "Check2", "Option12", "Option13", "Option14", "Option15", "Command2",
    // Right half, row by row.
    "Picture1", "VScroll1", "Command7", "Text2", "Text9", "Text3", "Command1", "Text4", "Command13",
    "Option8", "Option7", "Text7", "Command3", "Command11", "Text8", "Command10", "Text26", "Check4",
    "Text39", "Text40", "Text6", "Command9", "Text16", "Command5", "Check1", "Command6", "Text1", "Command8",
    "Text5", "Command12", "Text12", "Command14", "Command16"};

QString shownText(const QString &caption) {
    return caption.trimmed(); // the blanks around a caption are not seen
}

// A scroll bar has no caption: it is named by what it moves, the first words of its tooltip.
QString barName(const QScrollBar &bar) {
    const QString tip = bar.toolTip();
    const qsizetype end = tip.indexOf(QRegularExpression(QStringLiteral("[:,]")));
    // With no colon or comma (-1), or with one as the first character (0), the whole tooltip
    // becomes the name.
    return end > 0 ? tip.left(end) : tip;
}

void describePlot(PlotSurface &plot) {
    plot.setAccessibleDescription(plot.legendEntries().join(QStringLiteral("; ")));
}
} // namespace

void setReadingOrder(Form1 &f) {
    QWidget *before = nullptr;
    for (const char *name : kReadingOrder) {
        auto *w = f.findChild<QWidget *>(QString::fromLatin1(name));
        // A name not found is skipped and the chain goes on from the last widget found, so its
        // neighbours are still joined.
        if (!w) continue;
        if (before) QWidget::setTabOrder(before, w);
        before = w;
    }
}

void nameControls(Form1 &f) {
    for (auto *button : f.findChildren<QAbstractButton *>())
        button->setAccessibleName(shownText(button->text()));
    // Replaces the names the loop above took from these buttons' own texts. The lookups are not
    // tested for null, so every name in the table must exist in the layout.
    for (const CaptionOf &c : kOptionCaptions)
        f.findChild<QRadioButton *>(QString::fromLatin1(c.option))
            ->setAccessibleName(shownText(f.findChild<QLabel *>(QString::fromLatin1(c.label))->text()));
    for (const BoxCaption &c : kBoxCaptions) {
        QStringList texts;
        // A null second label is left out: Text41 is named "k1", Text45 "k1 +/-".
        for (const char *label : c.labels)
            if (label) texts.push_back(shownText(f.findChild<QLabel *>(QString::fromLatin1(label))->text()));
        f.findChild<QLineEdit *>(QString::fromLatin1(c.box))->setAccessibleName(texts.join(u' '));
    }
    for (QScrollBar *bar : {f.VScroll1, f.VScroll2, f.HScroll1})
        bar->setAccessibleName(barName(*bar));
    f.Picture1->setAccessibleName(kMainPlotName);
    f.Picture2->setAccessibleName(kCriterionPlotName);
    for (PlotSurface *plot : {f.Picture1, f.Picture2}) {
        describePlot(*plot);
        QObject::connect(plot, &PlotSurface::legendEntryAdded, plot, [plot] { describePlot(*plot); });
        QObject::connect(plot, &PlotSurface::cleared, plot, [plot] { describePlot(*plot); });
    }
}
