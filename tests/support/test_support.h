// Shared support of the test programs: a fresh window, typing and clicking by object name,
// a recorder of a plot surface's operations and a catcher of message boxes.
#pragma once

#include "app/form1.h"
#include "locale_scope.h"
#include "plot_recorder.h"

#include <QColor>
#include <QImage>
#include <QLocale>
#include <QObject>
#include <QPointF>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>
#include <QVector>

#include <functional>
#include <memory>

class QAction;

// The message boxes shown while it lives: each is recorded and answered with OK.
class MessageCatcher : public QObject {
    Q_OBJECT
  public:
    struct Box {
        QString title;
        QString text;
        int buttons = 0;
        QString informative;
        QRect geometry; // on the screen, as shown
    };
    MessageCatcher();
    QVector<Box> boxes;
    QStringList texts() const;

  private:
    void poll();
    QTimer timer_;
};

// The user at a save dialog while it lives: picks the name filter (when given), types the name in
// the folder and presses the dialog's button as the user does; answers the question whether to
// replace a file with `replace`; presses OK on every other box, noting it. A dialog still open
// after that is cancelled, as a user gives up.
class DialogUser : public QObject {
    Q_OBJECT
  public:
    DialogUser(QString folder, QString typed, QString filter = {});
    bool replace = true;
    std::function<void()> beforePressing; // after typing, before the button is pressed
    bool typedIn = false;
    QStringList questions;
    QVector<MessageCatcher::Box> boxes;

  private:
    void act();
    QString folder_, typed_, filter_;
    QTimer timer_;
};

// A freshly started main window.
std::unique_ptr<Form1> newForm();

// Both return false, with a warning naming it, when the window has no such control: use them as
// QVERIFY(typeInto(...)), so that a step that did not happen stops the test there.
[[nodiscard]] bool typeInto(Form1 &f, const char *box, const QString &text);
[[nodiscard]] bool click(Form1 &f, const char *button);
// Clicks and returns the texts of the message boxes the click showed (a missing button gives a
// text that no message has, so a comparison fails).
QStringList clickAndCatch(Form1 &f, const char *button);
// The surface's context-menu command of that text, or null.
QAction *menuAction(PlotSurface &s, const QString &text);
// A whole file's bytes (empty when it cannot be read), and a file written with exactly these.
QByteArray readBytes(const QString &path);
[[nodiscard]] bool writeBytes(const QString &path, const QByteArray &bytes);
// The image in RGB32, so that images of different formats compare by their pixels.
QImage rgb32(const QImage &image);

// A tiny tmpfs of that size ("32k") in a temporary folder, in a mount namespace of this process's
// own (it needs root); unmounted again at the end. skipReason() says why there is none.
class TinyFileSystem {
  public:
    explicit TinyFileSystem(const char *size);
    ~TinyFileSystem();
    QString skipReason() const { return skip_; }
    QString path() const { return dir_.path(); }
    QString filePath(const QString &name) const { return dir_.filePath(name); }
    // Fills it up with the files "filler" and "rest", to the last byte; empty() removes them.
    bool fill();
    void empty();

  private:
    QTemporaryDir dir_;
    QByteArray mounted_;
    QString skip_;
};

// True when a and b agree to the relative tolerance.
bool near(double a, double b, double relative);
