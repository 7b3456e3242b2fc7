/*
 * Sets the plot's text position first, since printText takes no coordinates; plotNumber turns a
 * number into text beforehand.
 */
#include "plot/text_on_plot.h"

#include "core/number_text.h"
#include "plot/plot_surface.h"

void writeText(PlotSurface &plot, Real x, Real y, const QString &text) {
    plot.setTextPosition(toSingle(x), toSingle(y));
    plot.printText(text);
}

void writeNumber(PlotSurface &plot, Real x, Real y, Real number) {
    writeText(plot, x, y, plotNumber(number));
}
