// The built-in user manual shown in the About window.
#pragma once

#include <QString>

// Sixteen paragraphs, each opened by its indent of blanks and closed by two CR LF pairs; the
// regression equation inside the second paragraph stands on three lines of its own.
QString helpText();
