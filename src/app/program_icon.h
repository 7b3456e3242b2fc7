// The program's icon (a Planck curve over a grid), for every window of the program.
#pragma once

#include <QIcon>

QIcon programIcon();
