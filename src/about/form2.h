// The About window: the built-in user manual in a scrollable, editable box and a close button.
#pragma once

#include <QWidget>

class LayoutZoom;
class MainWindow;
class QPlainTextEdit;
class QPushButton;

class Form2 : public QWidget {
    Q_OBJECT
  public:
    // A top-level window of its own (no parent), so that it outlives the main window; it is
    // destroyed when closed. The help text is built here, each time the window is loaded.
    Form2();

    QPlainTextEdit *Text1 = nullptr;
    QPushButton *Command1 = nullptr;
    LayoutZoom *zoom = nullptr;
};

// "About": loads the window (building its text) unless it is open, then brings it to the front.
void showAbout(MainWindow &f);
