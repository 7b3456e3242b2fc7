/*
 * Drives the program's window from test code the way a user would and handles what it opens.
 * Controls are found by object name, and a press runs the program's own handlers. A modal box or
 * dialog can hold that press in a nested event loop, so the two helpers that answer them work from
 * repeating timers, which keep firing inside that loop. They must therefore exist before the press
 * that opens the box. The rest compares numbers and images, moves whole files, and provides a
 * small file system that can be filled up.
 */
#include "test_support.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QtTest>

#include <cmath>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>
#include <utility>

MessageCatcher::MessageCatcher() {
    connect(&timer_, &QTimer::timeout, this, &MessageCatcher::poll);
    timer_.start(5);
}

void MessageCatcher::poll() {
    auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
    if (!box) return;
    boxes.push_back({box->windowTitle(), box->text(), int(box->buttons().size()), box->informativeText(),
                     box->frameGeometry()});
    // Recorded above first, because answering closes the box. One without an OK button is
    // rejected, so the waiting caller still gets control back.
    if (QAbstractButton *ok = box->button(QMessageBox::Ok))
        ok->click();
    else
        box->reject();
}

DialogUser::DialogUser(QString folder, QString typed, QString filter)
    : folder_(std::move(folder)), typed_(std::move(typed)), filter_(std::move(filter)) {
    connect(&timer_, &QTimer::timeout, this, &DialogUser::act);
    timer_.start(10);
}

// Each tick handles the active modal widget. A box offering Yes counts as a question and goes to
// questions, not to boxes.
void DialogUser::act() {
    QWidget *modal = QApplication::activeModalWidget();
    if (auto *box = qobject_cast<QMessageBox *>(modal)) {
        if (QAbstractButton *yes = box->button(QMessageBox::Yes)) {
            questions << box->text();
            (replace ? yes : box->button(QMessageBox::No))->click();
            return;
        }
        boxes.push_back({box->windowTitle(), box->text(), int(box->buttons().size()), box->informativeText(),
                         box->frameGeometry()});
        box->button(QMessageBox::Ok)->click();
        return;
    }
    auto *dialog = qobject_cast<QFileDialog *>(modal);
    if (!dialog) return;
    if (typedIn) {
        dialog->reject();
        return;
    }
    // Stays set after the first dialog: a file dialog found on a later tick is cancelled, so a
    // second one needs this reset to false.
    typedIn = true;
    dialog->setDirectory(folder_);
    if (!filter_.isEmpty()) { // picked in the list
        auto *types = dialog->findChild<QComboBox *>(QStringLiteral("fileTypeCombo"));
        types->setCurrentIndex(types->findText(filter_));
        // setCurrentIndex does not emit these two signals, which Qt keeps for a choice made by the
        // user, so they are emitted by hand.
        emit types->activated(types->currentIndex());
        emit types->textActivated(filter_);
    }
    dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))->setText(typed_);
    if (beforePressing) beforePressing();
    // Qt's dialog disables its button for some names: pressed, not accepted behind its back.
    auto *buttons = dialog->findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"));
    // Queued so that this slot returns first: a direct click could open the replace question
    // inside it, and the timer would not fire again to answer.
    QMetaObject::invokeMethod(buttons->button(QDialogButtonBox::Save), "click", Qt::QueuedConnection);
}

QStringList MessageCatcher::texts() const {
    QStringList out;
    for (const Box &b : boxes)
        out << b.text;
    return out;
}

std::unique_ptr<Form1> newForm() {
    return std::make_unique<Form1>();
}

bool typeInto(Form1 &f, const char *box, const QString &text) {
    auto *edit = f.findChild<QLineEdit *>(QString::fromLatin1(box));
    if (!edit) {
        qWarning("no box %s", box);
        return false;
    }
    edit->setText(text);
    return true;
}

bool click(Form1 &f, const char *button) {
    auto *b = f.findChild<QAbstractButton *>(QString::fromLatin1(button));
    if (!b) {
        qWarning("no button %s", button);
        return false;
    }
    b->click();
    return true;
}

QStringList clickAndCatch(Form1 &f, const char *button) {
    MessageCatcher catcher;
    if (!click(f, button)) return {QStringLiteral("no button %1").arg(QLatin1String(button))};
    return catcher.texts();
}

bool near(double a, double b, double relative) {
    // Scaled by the larger magnitude: 100 and 101 agree at 0.01, as 1 <= 1.01. Two zeros agree,
    // but zero and a nonzero value do not at a tolerance below 1.
    return std::abs(a - b) <= relative * std::max(std::abs(a), std::abs(b));
}

QAction *menuAction(PlotSurface &s, const QString &text) {
    for (QAction *a : s.actions())
        if (a->text() == text) return a;
    return nullptr;
}

QImage rgb32(const QImage &image) {
    return image.convertToFormat(QImage::Format_RGB32);
}

QByteArray readBytes(const QString &path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeBytes(const QString &path, const QByteArray &bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

TinyFileSystem::TinyFileSystem(const char *size) {
    if (::geteuid() != 0) {
        skip_ = QStringLiteral("mounting a tmpfs needs root");
    } else if (::unshare(CLONE_NEWNS) != 0 ||
               ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
        skip_ = QStringLiteral("no mount namespace of its own here");
    } else if (const QByteArray fs = QFile::encodeName(dir_.path());
               !dir_.isValid() ||
               ::mount("tmpfs", fs.constData(), "tmpfs", 0, (QByteArray("size=") + size).constData()) != 0) {
        skip_ = QStringLiteral("cannot mount a tmpfs here");
    } else {
        mounted_ = fs;
    }
}

// Runs before dir_ is destroyed, so the temporary folder is no longer a mount point when it is
// removed.
TinyFileSystem::~TinyFileSystem() {
    if (!mounted_.isEmpty()) ::umount(mounted_.constData());
}

// Call only when skipReason() is empty; otherwise the path is an ordinary folder and its disk
// fills up.
bool TinyFileSystem::fill() {
    QFile filler(filePath(QStringLiteral("filler")));
    if (!filler.open(QIODevice::WriteOnly)) return false;
    const QByteArray page(4096, 'x');
    // The flush makes a full file system show at once, since QFile buffers writes. With "32k" at
    // most eight pages of 4096 bytes fit.
    while (filler.write(page) == page.size() && filler.flush()) {
    }
    filler.close();
    // A last few bytes, should less than a page have been left.
    QFile rest(filePath(QStringLiteral("rest")));
    if (rest.open(QIODevice::WriteOnly))
        while (rest.write("x", 1) == 1 && rest.flush()) {
        }
    return true;
}

void TinyFileSystem::empty() {
    QFile::remove(filePath(QStringLiteral("filler")));
    QFile::remove(filePath(QStringLiteral("rest")));
}
