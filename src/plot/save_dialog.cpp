/*
 * Sets up Qt's widget-based save dialog and decides which path it yields. The chosen filter sets
 * the default suffix, accept() adds that suffix to the typed name, resolves the result against the
 * folder shown and asks before replacing a file. Only then is the path stored and the dialog
 * closed.
 */
#include "plot/save_dialog.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

QString withSuffix(const QString &typed, const QString &suffix, const QStringList &suffixes) {
    for (const QString &known : suffixes)
        if (typed.endsWith(u'.' + known, Qt::CaseInsensitive)) return typed;
    return typed + u'.' + suffix;
}

void configureSaveDialog(QFileDialog &dialog, const QString &title, const QString &proposed,
                         const std::vector<NameFilter> &filters) {
    dialog.setWindowTitle(title);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // SaveDialog looks up the line edit and button box as child widgets, which a native dialog
    // would not provide.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    QStringList names;
    for (const NameFilter &f : filters)
        names.push_back(f.filter);
    dialog.setNameFilters(names);
    const QString proposedSuffix = QFileInfo(proposed).suffix().toLower();
    // Needs at least one filter. The proposed suffix was lowercased, so a filter's suffix must be
    // in lower case to match it.
    const NameFilter *chosen = &filters.front();
    for (const NameFilter &f : filters)
        if (f.suffix == proposedSuffix) chosen = &f;
    dialog.selectNameFilter(chosen->filter);
    // filterSelected reports the user's choices, so the suffix of the initial filter is set by
    // hand.
    dialog.setDefaultSuffix(chosen->suffix);
    // The filters are captured by value because the connection outlives the caller's vector.
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog, filters](const QString &name) {
        for (const NameFilter &f : filters)
            if (f.filter == name) dialog.setDefaultSuffix(f.suffix);
    });
    dialog.setDirectory(QFileInfo(proposed).absolutePath());
    dialog.selectFile(QFileInfo(proposed).fileName());
}

SaveDialog::SaveDialog(QWidget *parent, const QString &title, const QString &proposed,
                       const std::vector<NameFilter> &filters)
    : QFileDialog(parent) {
    configureSaveDialog(*this, title, proposed, filters);
    for (const NameFilter &f : filters)
        suffixes_.push_back(f.suffix);
    // Qt's dialog disables its button for a name longer than the file system allows (in
    // characters, not in the bytes the system counts) and calls it "Open" for a folder's name:
    // here every name typed is saved as typed.
    auto *edit = findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
    // The button box offers Save only once the accept mode is set, so configureSaveDialog has to
    // come first.
    auto *buttons = findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"));
    QPushButton *save = buttons ? buttons->button(QDialogButtonBox::Save) : nullptr;
    if (!edit || !save) return;
    const QString label = save->text();
    // Slots run in the order they were connected, so this one comes after the dialog's own and
    // overrides the state and label it has just set. An empty name is left to Qt's handling.
    connect(edit, &QLineEdit::textChanged, save, [save, label](const QString &text) {
        if (text.isEmpty()) return;
        save->setEnabled(true);
        save->setText(label);
    });
}

QString SaveDialog::typedName() const {
    const auto *edit = findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
    return edit ? edit->text() : QString();
}

void SaveDialog::accept() {
    const QString typed = typedName();
    // Nothing typed, or a way into a folder: Qt's dialog goes there.
    if (typed.isEmpty() || typed == u"." || typed == u".." || typed.endsWith(u'/')) {
        QFileDialog::accept();
        return;
    }
    const QString name = withSuffix(typed, defaultSuffix(), suffixes_);
    const QString path = QDir::isAbsolutePath(name) ? name : directory().absoluteFilePath(name);
    const QFileInfo info(path);
    // A folder of that name raises no question, since there is no file to replace; the path is
    // accepted and the outcome left to the save.
    if (info.exists() && !info.isDir()) {
        const auto answer = QMessageBox::warning(
            this, windowTitle(),
            QFileDialog::tr("%1 already exists.\nDo you want to replace it?").arg(info.fileName()),
            QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
        // The dialog stays open with the name as typed, and chosen_ is not touched.
        if (answer != QMessageBox::Yes) return;
    }
    chosen_ = path;
    // QFileDialog::accept() would interpret the typed text again and could ask its own question
    // about replacing, so the base class below it closes the dialog.
    QDialog::accept();
}
