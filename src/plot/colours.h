#pragma once

#include <QColor>

// The two colours of the grids; RGB(1, 0, 0) is black to the eye and also draws axes and curves.
inline const QColor kGridGrey(200, 200, 200);
inline const QColor kAxisBlack(1, 0, 0);
