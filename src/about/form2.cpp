#include "about/form2.h"

#include "app/form1.h"

void showAbout(Form1 &) {}
