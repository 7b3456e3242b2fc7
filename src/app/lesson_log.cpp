/*
 * Copies the window's controls to plain values and back, and keeps the log of commands that a
 * lesson replays. The log holds one full state, first_, for its oldest entry, and for each later
 * entry only the controls that changed. note() adds an entry by comparing the window with last_,
 * dropLast() takes the newest one away but carries its changes over to the next, and a clear of
 * the main plot thins the log out. Entries can be removed only if their changes are folded into a
 * later one, or the replay would run with old values.
 */
#include "app/lesson_log.h"

#include "plot/plot_surface.h"
#include "ui/main_window.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalBlocker>

namespace {
// The schema, the capture and the restore all go through these lists. A box added here becomes
// required by the schema, so lesson files saved without it are then refused.
std::vector<QLineEdit *> boxesOf(const MainWindow &f) {
    return {f.Text1,  f.Text2,  f.Text3,  f.Text4,  f.Text5,  f.Text6,  f.Text7,  f.Text8,
            f.Text9,  f.Text12, f.Text16, f.Text26, f.Text39, f.Text40, f.Text41, f.Text42,
            f.Text43, f.Text44, f.Text45, f.Text46, f.Text47, f.Text48};
}
// Each inner list is one group of which the reader wants exactly one button selected in a full
// lesson, so buttons of separate groups must not be mixed.
std::vector<std::vector<QRadioButton *>> optionGroupsOf(const MainWindow &f) {
    return {{f.Option7, f.Option8},
            {f.Option1, f.Option2, f.Option3, f.Option4},
            {f.Option5, f.Option6, f.Option10, f.Option11},
            {f.Option12, f.Option13, f.Option14, f.Option15}};
}
std::vector<QCheckBox *> checkBoxesOf(const MainWindow &f) {
    return {f.Check1, f.Check2, f.Check4};
}
std::vector<QScrollBar *> scrollBarsOf(const MainWindow &f) {
    return {f.VScroll1, f.VScroll2, f.HScroll1};
}
} // namespace

LessonSchema lessonSchema(const MainWindow &f) {
    LessonSchema s;
    for (const QLineEdit *box : boxesOf(f))
        s.boxes << box->objectName();
    for (const auto &group : optionGroupsOf(f)) {
        QStringList names;
        for (const QRadioButton *option : group)
            names << option->objectName();
        s.optionGroups << names;
    }
    for (const QCheckBox *check : checkBoxesOf(f))
        s.checkBoxes << check->objectName();
    // The limits are those the bar has at the time of the call, and the reader checks values
    // against them.
    for (const QScrollBar *bar : scrollBarsOf(f))
        s.scrollRanges.insert(bar->objectName(), {bar->minimum(), bar->maximum()});
    return s;
}

LessonControls captureControls(const MainWindow &f) {
    LessonControls c;
    for (const QLineEdit *box : boxesOf(f))
        c.boxes.insert(box->objectName(), box->text());
    for (const auto &group : optionGroupsOf(f))
        for (const QRadioButton *option : group)
            c.buttons.insert(option->objectName(), option->isChecked());
    for (const QCheckBox *check : checkBoxesOf(f))
        c.buttons.insert(check->objectName(), check->isChecked());
    for (const QScrollBar *bar : scrollBarsOf(f))
        c.scrollBars.insert(bar->objectName(), bar->value());
    return c;
}

void applyControls(MainWindow &f, const LessonControls &c) {
    for (QLineEdit *box : boxesOf(f)) {
        const auto text = c.boxes.constFind(box->objectName());
        // Setting an equal text would still move the cursor and clear the box's undo history, so
        // it is skipped.
        if (text != c.boxes.cend() && box->text() != *text) box->setText(*text);
    }
    // A group's selected button is set; the others follow it.
    for (const auto &group : optionGroupsOf(f))
        for (QRadioButton *option : group)
            if (c.buttons.value(option->objectName(), false)) option->setChecked(true);
    for (QCheckBox *check : checkBoxesOf(f)) {
        const auto ticked = c.buttons.constFind(check->objectName());
        if (ticked != c.buttons.cend()) check->setChecked(*ticked);
    }
    // Quietly: a move would run a command. The offsets always stand at the bars' values / 10.
    for (QScrollBar *bar : scrollBarsOf(f)) {
        const auto value = c.scrollBars.constFind(bar->objectName());
        if (value == c.scrollBars.cend()) continue;
        const QSignalBlocker quiet(bar);
        bar->setValue(*value);
    }
    // With the bars' signals blocked no handler can update the offsets, so they are set here, even
    // when c holds no scroll bar. A bar at 25 gives 2.5.
    f.mainOffsetY = Real(f.VScroll1->value()) / Real(10);
    f.smallOffsetY = Real(f.VScroll2->value()) / Real(10);
}

// A control missing from before counts as changed, and one missing from after is not reported.
// Selecting another option gives two changes: the old button false and the new one true.
LessonControls changedControls(const LessonControls &before, const LessonControls &after) {
    LessonControls d;
    const auto changed = [](const auto &b, const auto &a, auto &out) {
        for (auto i = a.begin(); i != a.end(); ++i)
            if (!b.contains(i.key()) || b.value(i.key()) != i.value()) out.insert(i.key(), i.value());
    };
    changed(before.boxes, after.boxes, d.boxes);
    changed(before.buttons, after.buttons, d.buttons);
    changed(before.scrollBars, after.scrollBars, d.scrollBars);
    return d;
}

// A plot number of 4 gives "Command4"; 3 gives an empty string, since Command3 is not among the
// rerun commands.
QString rerunCommandOf(int16_t lastPlot) {
    const QString name = QStringLiteral("Command%1").arg(lastPlot);
    return rerunCommandNames().contains(name) ? name : QString();
}

// The list is consulted first, so what follows the seven letters of "Command" is sure to be a
// number: "Command8" gives 8.
int16_t lastPlotOf(const QString &command) {
    return rerunCommandNames().contains(command) ? int16_t(command.mid(7).toInt()) : int16_t(kNoPlot);
}

bool LessonLog::Entry::smallPlot() const {
    static const QStringList small = {QStringLiteral("VScroll2"), QStringLiteral("HScroll1"),
                                      QStringLiteral("Option5"),  QStringLiteral("Option6"),
                                      QStringLiteral("Option10"), QStringLiteral("Option11")};
    return small.contains(command);
}

LessonLog::LessonLog(MainWindow &f) : QObject(&f), f_(f) {
    connect(f.Picture1, &PlotSurface::cleared, this, &LessonLog::mainPlotCleared);
}

namespace {
void overlay(LessonControls &state, const LessonControls &changed);
} // namespace

// The entry has to be in the log before the command clears the main plot, because
// mainPlotCleared() takes the newest entry for the running one while running_ is above 0.
LessonLog::Noted LessonLog::note(const QObject &control) {
    Entry e{control.objectName(), {}, {}};
    // A command that another one starts is part of it, and replays with it.
    if (running_ > 0 || !lessonCommandNames().contains(e.command)) return Noted(nullptr);
    if (e.command == u"VScroll1") {
        e.reruns = rerunCommandOf(f_.lastPlot);
        if (e.reruns.isEmpty()) return Noted(nullptr); // redraws nothing
    }
    // Only what changed is kept: a drag of a scroll bar notes hundreds of commands.
    LessonControls now = captureControls(f_);
    if (entries_.empty()) {
        first_ = now;
    } else {
        // last_ already includes the changes of dropped entries, so a comparison with it cannot
        // show them. If a dropped entry set Text1 from 1 to 2, only carried_ still knows it. Newer
        // changes are laid over it.
        e.changed = std::exchange(carried_, {});
        overlay(e.changed, changedControls(last_, now));
    }
    last_ = std::move(now);
    entries_.push_back(std::move(e));
    ++running_;
    return Noted(this);
}

namespace {
void overlay(LessonControls &state, const LessonControls &changed) {
    for (auto i = changed.boxes.begin(); i != changed.boxes.end(); ++i)
        state.boxes.insert(i.key(), i.value());
    for (auto i = changed.buttons.begin(); i != changed.buttons.end(); ++i)
        state.buttons.insert(i.key(), i.value());
    for (auto i = changed.scrollBars.begin(); i != changed.scrollBars.end(); ++i)
        state.scrollBars.insert(i.key(), i.value());
}
} // namespace

void LessonLog::dropLast() {
    if (entries_.empty()) return;
    Entry dropped = std::move(entries_.back());
    entries_.pop_back();
    if (entries_.empty()) return; // the next entry takes every control anyway
    // After two drops in a row, carried_ comes from the later entry, so its values must win over
    // those of the entry dropped now.
    overlay(dropped.changed, carried_);
    carried_ = std::move(dropped.changed);
}

// What the clear took off the main plot is dropped. The criterion plot still shows the last plan
// run and what followed it there, so those stay, before the clear.
void LessonLog::mainPlotCleared() {
    // The entries before end are finished; one at end, if there is one, is the command running
    // now.
    const size_t end = running_ > 0 && !entries_.empty() ? entries_.size() - 1 : entries_.size();
    // Staying at end means no plan run was found, and then the loop that keeps older entries has
    // nothing to go through.
    size_t plan = end;
    for (size_t i = 0; i < end; ++i)
        if (entries_[i].planRun()) plan = i;
    std::vector<bool> keep(entries_.size(), false);
    // When the running command is itself a plan run, no older entry is kept.
    const bool clearedByPlan = end < entries_.size() && entries_[end].planRun();
    // With the entries Command1, a plan run, Command2, HScroll1 and another command running, end
    // is 4 and plan is 1: the plan run, HScroll1 and the running command stay.
    for (size_t i = plan; i < end && !clearedByPlan; ++i)
        keep[i] = i == plan || entries_[i].smallPlot();
    if (end < entries_.size()) keep[end] = true;
    // Each entry kept gets what changed since the one kept before it.
    std::vector<Entry> kept;
    LessonControls state = first_, before;
    for (size_t i = 0; i < entries_.size(); ++i) {
        // Dropped entries are laid over the state too, so their changes reach the next entry kept.
        overlay(state, entries_[i].changed);
        if (!keep[i]) continue;
        kept.push_back(entries_[i]);
        // The oldest entry kept has its full state in first_ and so needs no differences.
        kept.back().changed = kept.size() == 1 ? LessonControls{} : changedControls(before, state);
        if (kept.size() == 1) first_ = state;
        before = state;
    }
    entries_ = std::move(kept);
    // Going back to the state of the last entry kept makes the next note() pick up changes that
    // belonged to entries dropped after it.
    last_ = before;
}

QList<LessonCommand> LessonLog::commands() const {
    QList<LessonCommand> out;
    // The first command carries every control and the others only their differences, so they have
    // to be applied in order.
    for (const Entry &e : entries_)
        out.push_back({e.command, e.reruns, out.isEmpty() ? first_ : e.changed});
    return out;
}
