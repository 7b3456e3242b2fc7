/*
 * Keeps drawing operations as a flat list, with points and texts in separate arrays that the
 * operations refer to by index. Consecutive points of one colour share one operation while runOpen
 * is set, so a step that changes the end of the list has to clear it.
 */
#include "plot/plot_record.h"

void PlotRecord::start(float left, float top, float right, float bottom) {
    ops.clear();
    xs.clear();
    ys.clear();
    texts.clear();
    base = QImage();
    Op scale;
    scale.kind = Op::Scale;
    scale.a = left, scale.b = top, scale.c = right, scale.d = bottom;
    ops.push_back(scale);
    runOpen = false;
}

void PlotRecord::openRun(QRgb rgb) {
    Op op;
    op.kind = Op::Points;
    op.rgb = rgb;
    op.first = int32_t(xs.size());
    ops.push_back(op);
    runOpen = true;
}

void PlotRecord::keepText(float x, float y, const QString &text) {
    Op op;
    op.kind = Op::Text;
    op.a = x, op.b = y;
    op.first = int32_t(texts.size());
    keepOp(op);
    texts.push_back(text);
}

void PlotRecord::cutBackTo(size_t opCount, size_t pointCount, qsizetype textCount) {
    ops.resize(opCount);
    xs.resize(pointCount);
    ys.resize(pointCount);
    texts.resize(std::min(textCount, texts.size()));
    // The next point now opens a new run instead of extending whatever operation is left at the
    // end.
    runOpen = false;
}

bool PlotRecord::marksSince(size_t firstOp, QRgb rgb, std::vector<float> &outXs,
                            std::vector<float> &outYs) const {
    bool joined = false;
    for (size_t i = std::min(firstOp, ops.size()); i < ops.size(); ++i) {
        const Op &op = ops[i];
        if (op.rgb != rgb) continue;
        if (op.kind == Op::Points) {
            outXs.insert(outXs.end(), xs.begin() + op.first, xs.begin() + op.first + op.count);
            outYs.insert(outYs.end(), ys.begin() + op.first, ys.begin() + op.first + op.count);
            joined = true;
        } else if (op.kind == Op::Circle) {
            outXs.push_back(op.a);
            outYs.push_back(op.b);
        } else if (op.kind == Op::Line && !outXs.empty()) {
            // A line counts only if it ends exactly on the last mark collected: a circle at (2,
            // 3), then a line to (2, 3).
            joined |= op.c == outXs.back() && op.d == outYs.back();
        }
    }
    return joined;
}
