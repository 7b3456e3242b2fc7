// The fixed layout of the main window. Positions and sizes are in 1/1440 inch, 15 to a pixel.
#include "app/form1.h"

#include "plot/picture_menu.h"
#include "ui/zoom.h"
#include "ui/zoom_style.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>

namespace {

// Rounds non-negative values to the nearest pixel: adding 7 before the division sends a remainder
// of 8 or more up. 255 gives 262 / 15 = 17, and 200 (13.3 pixels) gives 207 / 15 = 13.
int px(int twips) {
    return (twips + 7) / 15;
}
// Each number is rounded by itself, so a right edge can miss the rounded sum by a pixel: VScroll2
// at 2060, 200 wide, ends at 137 + 13 = 150, while 2260 alone would give 151.
QRect rectOf(int left, int top, int width, int height) {
    return QRect(px(left), px(top), px(width), px(height));
}

// Option buttons and check boxes as narrow as 495 units (33 pixels) must still show "k1":
// a tighter gap between the indicator and the caption (zoomed with the rest).
class CompactStyle : public ZoomStyle {
  public:
    int pixelMetric(PixelMetric metric, const QStyleOption *option, const QWidget *widget) const override {
        if (metric == PM_RadioButtonLabelSpacing || metric == PM_CheckBoxLabelSpacing) return scaled(2);
        return ZoomStyle::pixelMetric(metric, option, widget);
    }
};

// One style object shared by the option buttons and check boxes. QWidget::setStyle does not take
// ownership, so the application object is made its parent and deletes it; the first call therefore
// needs the QApplication to exist.
QStyle *compactStyle() {
    static CompactStyle *style = [] {
        auto *s = new CompactStyle;
        s->setParent(qApp);
        return s;
    }();
    return style;
}

// Qt's horizontal scroll bar steps its inverted controls the wrong way for the arrow keys (right
// lowers the value): here right and left step up and down, as the track and its arrows do.
class ScrollBar : public QScrollBar {
  public:
    using QScrollBar::QScrollBar;

  protected:
    void keyPressEvent(QKeyEvent *event) override {
        const bool sideways = event->key() == Qt::Key_Left || event->key() == Qt::Key_Right;
        if (orientation() == Qt::Horizontal && sideways && event->modifiers() == Qt::NoModifier) {
            // triggerAction moves by the single step and keeps the value in range. The return
            // skips the base class, which would step again in its own direction; arrows with a
            // modifier and vertical bars still go there.
            triggerAction(event->key() == Qt::Key_Right ? SliderSingleStepAdd : SliderSingleStepSub);
            return;
        }
        QScrollBar::keyPressEvent(event);
    }
};

// The object name is what findChild looks up for the axis labels, captions, Tab order and
// accessible names, so a name changed in the layout must change in those tables too. The widget
// comes back in its own type, ready for a typed field.
template <typename W> W *place(W *w, const char *name, QRect geometry) {
    w->setObjectName(QString::fromLatin1(name));
    w->setGeometry(geometry);
    return w;
}

// Makes the controls as children of one root widget, which owns them through Qt's parent link. The
// builder itself keeps a plain pointer and can go once the layout is done.
class Builder {
  public:
    explicit Builder(QWidget *root) : root_(root) {}

    QLabel *label(const char *name, int l, int t, int w, int h, const QString &caption,
                  QWidget *in = nullptr) {
        auto *label = place(new QLabel(caption, in ? in : root_), name, rectOf(l, t, w, h));
        label->setTextFormat(Qt::PlainText);
        return label;
    }
    QLineEdit *text(const char *name, int l, int t, int w, int h, const QString &initial = {}) {
        return place(new QLineEdit(initial, root_), name, rectOf(l, t, w, h));
    }
    QPushButton *button(const char *name, int l, int t, int w, int h, const QString &caption) {
        return place(new QPushButton(caption, root_), name, rectOf(l, t, w, h));
    }
    QCheckBox *check(const char *name, int l, int t, int w, int h, const QString &caption) {
        auto *box = place(new QCheckBox(caption, root_), name, rectOf(l, t, w, h));
        box->setStyle(compactStyle());
        return box;
    }
    QGroupBox *frame(const char *name, int l, int t, int w, int h, const QString &caption) {
        return place(new QGroupBox(caption, root_), name, rectOf(l, t, w, h));
    }
    // The button is a child of its frame, so its position counts from the frame's corner: Option6
    // at top 240 in Frame4 at top 3360 lands at 16 + 224 = 240 pixels. Qt makes option buttons
    // with the same parent exclude one another, so each frame is one independent choice.
    QRadioButton *option(QGroupBox *frame, const char *name, int l, int t, int w, int h,
                         const QString &caption) {
        auto *button = place(new QRadioButton(caption, frame), name, rectOf(l, t, w, h));
        button->setStyle(compactStyle());
        return button;
    }
    QScrollBar *scroll(const char *name, Qt::Orientation o, int l, int t, int w, int h, int min, int max,
                       int value) {
        auto *bar = place(new ScrollBar(o, root_), name, rectOf(l, t, w, h));
        // The range must come before the value, since setValue clamps to the current range: with
        // Qt's default of 0 to 99, VScroll1's 120 would become 99. connectCommands runs later, so
        // setting the value here redraws nothing.
        bar->setRange(min, max);
        bar->setValue(value);
        bar->setSingleStep(1);
        bar->setPageStep(1);
        bar->setTracking(true);
        bar->setFocusPolicy(Qt::StrongFocus); // in the Tab order, stepping with the arrows and pages
        return bar;
    }
    PlotSurface *plot(const char *name, int l, int t, int w, int h) {
        const QRect g = rectOf(l, t, w, h);
        // The drawing size is 4 pixels less each way than the outer geometry: Picture1 is 613 by
        // 361 pixels outside and 609 by 357 for drawing. The name goes to the constructor, so
        // place is not used.
        auto *surface = new PlotSurface(QString::fromLatin1(name), g.size() - QSize(4, 4), root_);
        surface->setGeometry(g);
        return surface;
    }

  private:
    QWidget *root_;
};

// The plot surfaces and their scroll bars.
void buildPlots(MainWindow &f, Builder &ui) {
    f.Picture2 = ui.plot("Picture2", 0, 0, 2055, 2775);
    f.VScroll2 = ui.scroll("VScroll2", Qt::Vertical, 2060, 0, 200, 2775, 0, 100, 50);
    f.Label67 = ui.label("Label67", 0, 2880, 2415, 255, QStringLiteral("Mошибки=ед/см"));
    f.HScroll1 = ui.scroll("HScroll1", Qt::Horizontal, 0, 3120, 2295, 200, 1, 100, 20);
    f.Picture1 = ui.plot("Picture1", 2520, 60, 9200, 5415);
    addCurveMenu(*f.Picture1);
    // redrawLastPlot divides the value by 10, so the bar covers offsets 0 to 24 in tenths. The
    // start value 120 means offset 12 and has to agree with the mainOffsetY that startUp sets, or
    // the first movement of the bar would make the grid jump.
    f.VScroll1 = ui.scroll("VScroll1", Qt::Vertical, 11720, 120, 200, 5415, 0, 240, 120);
}

// The axis numbers and title of the main plot.
void buildAxisLabels(Builder &ui) {
    // AxisLabels reads these eleven places by name and puts them back whenever the offset is 12,
    // so the uneven rows show as written. At other offsets it uses just their heights and right
    // edges, which agree: 152 + 17 and 160 + 9 both give 169 pixels.
    ui.label("Label62", 2280, 360, 255, 255, QStringLiteral("11"));
    ui.label("Label61", 2280, 840, 255, 255, QStringLiteral("10"));
    ui.label("Label48", 2400, 1320, 135, 255, QStringLiteral("9"));
    ui.label("Label5", 2400, 1800, 135, 255, QStringLiteral("8"));
    ui.label("Label38", 2400, 2280, 135, 255, QStringLiteral("7"));
    ui.label("Label6", 2400, 2640, 135, 255, QStringLiteral("6"));
    ui.label("Label39", 2400, 3240, 135, 255, QStringLiteral("5"));
    ui.label("Label7", 2400, 3600, 135, 255, QStringLiteral("4"));
    ui.label("Label40", 2400, 3960, 135, 255, QStringLiteral("3"));
    ui.label("Label8", 2400, 4440, 135, 255, QStringLiteral("2"));
    ui.label("Label41", 2400, 4920, 135, 255, QStringLiteral("1"));
    ui.label("Label9", 2640, 5520, 255, 255, QStringLiteral("0"));
    ui.label("Label10", 3360, 5520, 135, 255, QStringLiteral("2"));
    ui.label("Label11", 4320, 5520, 255, 255, QStringLiteral("4"));
    ui.label("Label12", 5280, 5520, 135, 255, QStringLiteral("6"));
    ui.label("Label13", 6240, 5520, 255, 255, QStringLiteral("8"));
    ui.label("Label42", 7080, 5520, 255, 255, QStringLiteral("10"));
    ui.label("Label43", 8040, 5520, 255, 255, QStringLiteral("12"));
    ui.label("Label45", 9000, 5520, 255, 255, QStringLiteral("14"));
    ui.label("Label44", 9960, 5520, 255, 255, QStringLiteral("16"));
    ui.label("Label14", 10440, 5520, 1335, 255, QStringLiteral("v/Mv (L/ML), см"));
}

// The design of experiments: the factors, the response sources, the plan types.
void buildPlanPanel(MainWindow &f, Builder &ui) {
    f.Frame4 = ui.frame("Frame4", 0, 3360, 2295, 495, QStringLiteral("коэффициент"));
    f.Option5 = ui.option(f.Frame4, "Option5", 100, 240, 495, 195, QStringLiteral("k1"));
    f.Option6 = ui.option(f.Frame4, "Option6", 660, 240, 495, 195, QStringLiteral("k2"));
    f.Option10 = ui.option(f.Frame4, "Option10", 1220, 240, 495, 195, QStringLiteral("k3"));
    f.Option11 = ui.option(f.Frame4, "Option11", 1760, 240, 495, 195, QStringLiteral("k4"));
    // setChecked emits no clicked signal, which is what the factor buttons are connected to, so
    // this choice starts no drawing. Option15 is chosen below in the same way; Option1 and Option8
    // follow in startUp.
    f.Option5->setChecked(true);
    // Each factor has a row with its value and its interval in percent: Text41 goes with Text45,
    // and so on to Text44 with Text48. The boxes are built empty and filled by startUp; k1 starts
    // at 4.626e-50 with 10 %.
    ui.label("Label68", 0, 3960, 255, 255, QStringLiteral("k1"));
    f.Text41 = ui.text("Text41", 240, 3960, 1335, 285);
    ui.label("Label72", 1560, 3960, 255, 255, QStringLiteral("+/-"));
    f.Text45 = ui.text("Text45", 1800, 3960, 375, 285);
    ui.label("Label1", 2160, 3960, 255, 255, QStringLiteral("%"));
    ui.label("Label69", 0, 4320, 255, 255, QStringLiteral("k2"));
    f.Text42 = ui.text("Text42", 240, 4320, 1335, 285);
    ui.label("Label73", 1560, 4320, 255, 255, QStringLiteral("+/-"));
    f.Text46 = ui.text("Text46", 1800, 4320, 375, 285);
    ui.label("Label76", 2160, 4320, 255, 255, QStringLiteral("%"));
    ui.label("Label70", 0, 4680, 255, 255, QStringLiteral("k3"));
    f.Text43 = ui.text("Text43", 240, 4680, 1335, 285);
    ui.label("Label74", 1560, 4680, 255, 255, QStringLiteral("+/-"));
    f.Text47 = ui.text("Text47", 1800, 4680, 375, 285);
    ui.label("Label77", 2160, 4680, 255, 255, QStringLiteral("%"));
    // The longer caption pushes the box right to 600, and its width drops to 975 so that it still
    // ends at 1575 like the three above (240 + 1335).
    ui.label("Label71", 0, 5040, 615, 255, QStringLiteral("k4 ( T )"));
    f.Text44 = ui.text("Text44", 600, 5040, 975, 285);
    ui.label("Label75", 1560, 5040, 255, 255, QStringLiteral("+/-"));
    f.Text48 = ui.text("Text48", 1800, 5040, 375, 285);
    ui.label("Label78", 2160, 5040, 255, 255, QStringLiteral("%"));
    f.Command2 = ui.button("Command2", 0, 5400, 2535, 255, QStringLiteral("Выполнить план эксперимента"));
    // The frame is just 33 pixels wide, so the option captions stand outside it as labels of the
    // root. connectCaptions passes clicks on them to the buttons and nameControls reads their
    // texts. Both find the four pairs through kOptionCaptions, so a control renamed here must be
    // renamed there.
    f.Frame3 = ui.frame("Frame3", 0, 5640, 495, 1095, QString());
    f.Option1 = ui.option(f.Frame3, "Option1", 120, 120, 255, 255, QString());
    f.Option2 = ui.option(f.Frame3, "Option2", 120, 360, 255, 255, QString());
    f.Option3 = ui.option(f.Frame3, "Option3", 120, 600, 255, 195, QStringLiteral("Option3"));
    f.Option4 = ui.option(f.Frame3, "Option4", 120, 840, 255, 195, QString());
    ui.label("Label59", 600, 5760, 495, 255, QStringLiteral("Y(u)=u"));
    ui.label("Label30", 600, 6000, 855, 255, QStringLiteral("Из файла"));
    ui.label("Label60", 600, 6240, 1575, 255, QStringLiteral("Y(u)=k1+k2*k3+k4^2"));
    ui.label("Label80", 600, 6480, 2535, 255, QStringLiteral("Y(u)= k1 * v^k2 / exp( k3 * v / k4)"));
    f.Command4 =
        ui.button("Command4", 1440, 5760, 2895, 255, QStringLiteral("построить график по k1,k2,k3,k4"));
    f.Check2 = ui.check("Check2", 3240, 6480, 1815, 195, QStringLiteral("с -1 в знаменателе"));
    f.Frame5 = ui.frame("Frame5", 0, 6840, 2295, 1215, QStringLiteral("план эксперимента"));
    f.Option12 = ui.option(f.Frame5, "Option12", 60, 240, 2055, 195, QStringLiteral("ортогональный"));
    f.Option13 = ui.option(f.Frame5, "Option13", 60, 480, 1560, 195, QStringLiteral("рототабельный"));
    f.Option14 = ui.option(f.Frame5, "Option14", 60, 720, 2175, 195, QStringLiteral("униформрототабельный"));
    f.Option15 = ui.option(f.Frame5, "Option15", 60, 960, 2055, 195, QStringLiteral("D оптимальный Бокса "));
    f.Option15->setChecked(true);
}

// The curve commands and their boxes below the main plot.
void buildCurvePanel(MainWindow &f, Builder &ui) {
    f.Command7 = ui.button("Command7", 4440, 5760, 2295, 255, QStringLiteral("Распределение Больцмана"));
    ui.label("Label2", 6840, 5760, 615, 255, QStringLiteral("Mr (v)="));
    f.Text2 = ui.text("Text2", 7320, 5760, 375, 285);
    ui.label("Label15", 7680, 5760, 495, 255, QStringLiteral("* 10^"));
    f.Text9 = ui.text("Text9", 8160, 5760, 375, 285);
    ui.label("Label16", 8530, 5760, 1320, 255, QStringLiteral("((Вт/м^2)/Гц)/см"));
    ui.label("Label3", 9960, 5760, 375, 255, QStringLiteral("Mv ="));
    f.Text3 = ui.text("Text3", 10320, 5760, 495, 285);
    ui.label("Label65", 10800, 5760, 1095, 255, QStringLiteral("*10^12, Гц/см"));
    f.Command1 = ui.button("Command1", 2640, 6120, 3975, 255,
                           QStringLiteral("Распределение Планка = Релей * h * v * Больцман"));
    ui.label("Label79", 6840, 6120, 2895, 255, QStringLiteral("Mr (L)= Mr(v) *10^21 ((Вт/м^2)/м)/см"));
    ui.label("Label50", 9960, 6120, 375, 255, QStringLiteral("ML="));
    f.Text4 = ui.text("Text4", 10320, 6120, 495, 285);
    ui.label("Label46", 10800, 6120, 1095, 255, QStringLiteral("*10^--6, м/см"));
    f.Command13 = ui.button("Command13", 5160, 6480, 1455, 255, QStringLiteral("h * v * Больцман"));
    f.Frame2 = ui.frame("Frame2", 7440, 6360, 1215, 765, QStringLiteral("Излучение"));
    f.Option8 = ui.option(f.Frame2, "Option8", 60, 240, 975, 195, QStringLiteral("герцы, v"));
    f.Option7 = ui.option(f.Frame2, "Option7", 60, 480, 1035, 195, QStringLiteral("метры, L"));
    ui.label("Label22", 8880, 6480, 975, 255, QStringLiteral("sigma * T^4="));
    // This text shows until something writes to the box: startUp fills the other boxes but leaves
    // Text7, Text8 and Text26 as they are built.
    f.Text7 = ui.text("Text7", 9840, 6480, 1935, 285, QStringLiteral("Text7"));
    f.Command3 =
        ui.button("Command3", 2400, 6840, 2580, 255, QStringLiteral("Нормальное * h * v * Больцман"));
    f.Command11 = ui.button("Command11", 5160, 6840, 1815, 255, QStringLiteral("Распределение Релея"));
    ui.label("Label23", 8760, 6840, 1095, 255, QStringLiteral(" E( rv(i) *dv(i))="));
    f.Text8 = ui.text("Text8", 9840, 6840, 1935, 285, QStringLiteral("Text8"));
    f.Command10 = ui.button("Command10", 2400, 7200, 2535, 255, QStringLiteral("Максвел * h * v * Больцман"));
    ui.label("Label57", 5160, 7200, 495, 255, QStringLiteral("MP(x)="));
    f.Text26 = ui.text("Text26", 5640, 7200, 1815, 285, QStringLiteral("Text26"));
    f.Check4 = ui.check("Check4", 7560, 7200, 1335, 195, QStringLiteral("Задать MP(x)"));
    ui.label("Label63", 9120, 7200, 615, 255, QStringLiteral("N точек"));
    f.Text39 = ui.text("Text39", 9720, 7200, 375, 285);
    ui.label("Label66", 10200, 7200, 495, 255, QStringLiteral("iMax="));
    f.Text40 = ui.text("Text40", 10680, 7200, 615, 285);
    ui.label("Label18", 11280, 7200, 495, 255, QStringLiteral(" точек"));
    ui.label("Label64", 2400, 7560, 975, 255, QStringLiteral("sigma = msr /"));
    f.Text6 = ui.text("Text6", 3360, 7560, 375, 285);
    f.Command9 = ui.button("Command9", 3840, 7560, 2295, 255, QStringLiteral("нормальное распределение"));
    ui.label("Label17", 6240, 7560, 375, 255, QStringLiteral("msr="));
    f.Text16 = ui.text("Text16", 6600, 7560, 615, 285);
    ui.label("Label19", 7200, 7560, 615, 255, QStringLiteral(" * vmax"));
    f.Command5 = ui.button("Command5", 7800, 7560, 1455, 255, QStringLiteral("Очистить график"));
    f.Check1 = ui.check("Check1", 9320, 7600, 855, 195, QStringLiteral("Запись "));
    f.Command6 = ui.button("Command6", 10200, 7560, 1575, 305, QStringLiteral("Загрузить график"));
    ui.label("Label20", 2400, 7920, 855, 255, QStringLiteral("Vmax, м/с="));
    f.Text1 = ui.text("Text1", 3360, 7920, 735, 285);
    f.Command8 = ui.button("Command8", 4200, 7920, 2295, 255, QStringLiteral("Распределение Максвела"));
    ui.label("Label58", 6600, 7920, 495, 255, QStringLiteral("m0, кг"));
    f.Text5 = ui.text("Text5", 7080, 7920, 975, 285);
    f.Command12 = ui.button("Command12", 8160, 7920, 975, 255, QStringLiteral("R = f(v), f(L)"));
    ui.label("Label25", 9360, 7920, 495, 255, QStringLiteral("File №"));
    f.Text12 = ui.text("Text12", 9840, 7920, 375, 285);
    f.Command14 = ui.button("Command14", 10320, 7920, 615, 305, QStringLiteral("About"));
    // connectCommands ties this button straight to close, without the wrapper of the other
    // commands, so a click is neither noted in the lesson log nor dropped while a message box is
    // open.
    f.Command16 = ui.button("Command16", 11040, 7920, 735, 305, QStringLiteral("Выход"));
}

} // namespace

// Runs once in the constructor, before startUp and connectCommands, which use the control pointers
// set here without testing them.
void Form1::buildLayout() {
    auto *root = new QWidget(this);
    root->setObjectName(QStringLiteral("clientArea"));
    // This is 795 by 566 pixels: VScroll1 ends at 11720 + 200 = 11920 and the status line at 8235
    // + 255 = 8490. A control moved past either edge needs the extent raised with it.
    root->setMinimumSize(px(11920), px(8490)); // the controls, then the status line
    setCentralWidget(root);
    // The layout's extent must not force the window larger: a smaller one shows it cut.
    layout()->setSizeConstraint(QLayout::SetNoConstraint);
    Builder ui(root);

    buildPlots(*this, ui);
    buildAxisLabels(ui);
    buildPlanPanel(*this, ui);
    buildCurvePanel(*this, ui);

    // The status line: the point under the mouse on either plot.
    Readout = ui.label("Readout", 0, 8235, 8760, 255, QString());
    // Starts where Readout ends and runs to the layout's right edge (8760 + 3160 = 11920), so the
    // two texts share the line without overlapping.
    Criterion = ui.label("Criterion", 8760, 8235, 3160, 255, QString());
    Criterion->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    // Made last, when the controls stand at their unzoomed places. It must be set before this
    // method returns, since the constructor connects to zoomChanged right afterwards.
    zoom = new LayoutZoom(root);
}
