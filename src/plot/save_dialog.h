// The save dialogs of the plots' context menu. Qt's own dialog (a native one may ask about a name
// before the suffix is added), its name filter choosing the format. The file is the name exactly as
// typed (Qt's dialog would read quotes as a list of names and a folder's name as a way into it),
// with the chosen format's suffix added when the name ends in none of the formats' suffixes, and
// the dialog asks before that file is replaced. A name too long for the file system is let through,
// so that the save fails with the system's reason, as any other failure does.
#pragma once

#include <QFileDialog>
#include <QString>
#include <QStringList>

#include <vector>

struct NameFilter {
    QString filter; // "PNG (*.png)"
    QString suffix; // "png"
};

// The name a typed name is saved under: "run 1.5" → "run 1.5.png", "a.SVG" stays.
QString withSuffix(const QString &typed, const QString &suffix, const QStringList &suffixes);

// Sets up a save dialog proposing the given path, the first filter's suffix unless the proposed
// name has another filter's; picking a filter sets its suffix as the dialog's default suffix.
void configureSaveDialog(QFileDialog &dialog, const QString &title, const QString &proposed,
                         const std::vector<NameFilter> &filters);

class SaveDialog : public QFileDialog {
  public:
    SaveDialog(QWidget *parent, const QString &title, const QString &proposed,
               const std::vector<NameFilter> &filters);
    // The file to write once the dialog was accepted; empty when it was cancelled.
    const QString &chosenPath() const { return chosen_; }

  protected:
    void accept() override;

  private:
    QString typedName() const;
    QStringList suffixes_;
    QString chosen_;
};
