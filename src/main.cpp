/*
 * Starts Qt, sets the translation and icon before building the form, then runs until exit; the
 * form is heap-allocated because it deletes itself on close.
 */
#include "app/form1.h"
#include "app/lesson.h"
#include "app/program_icon.h"
#include "app/translation.h"

#include <QApplication>

int main(int argc, char *argv[]) {
    QApplication app(argc, argv);
    installQtTranslation(app);
    QApplication::setWindowIcon(programIcon()); // the About window too
    Form1 *form = new Form1;
    form->setAttribute(Qt::WA_DeleteOnClose);
    form->showMaximized();
    openLessonFromArguments(*form, QApplication::arguments()); // vornik5 FILE.v5lesson
    return app.exec();
}
