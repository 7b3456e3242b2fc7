// The commands of the window as a lesson replays them: each command the dispatch starts is noted
// with the values of every control as it read them, and the log keeps what the pictures show,
// from the last clear of the main plot on (and the last plan run before it with what followed it
// on the criterion plot, which that clear left).
#pragma once

#include "app/lesson_file.h"

#include <QObject>

#include <vector>

class MainWindow;

// The window's controls that a lesson holds.
LessonSchema lessonSchema(const MainWindow &f);
LessonControls captureControls(const MainWindow &f);
// Sets the controls named; the scroll bars quietly, with the offsets they stand for.
void applyControls(MainWindow &f, const LessonControls &controls);
// The controls of `after` that differ from `before`.
LessonControls changedControls(const LessonControls &before, const LessonControls &after);
// The command of a lastPlot code ("Command1"), or empty; and back.
QString rerunCommandOf(int16_t lastPlot);
int16_t lastPlotOf(const QString &command);

class LessonLog : public QObject {
  public:
    explicit LessonLog(MainWindow &f);

    // While it lives, a clear of the main plot is the noted command's.
    class [[nodiscard]] Noted {
      public:
        explicit Noted(LessonLog *log) : log_(log) {}
        Noted(const Noted &) = delete;
        ~Noted() {
            if (log_) --log_->running_;
        }

      private:
        LessonLog *log_;
    };
    // Called by the dispatch as a command starts, with the control that started it; a control
    // that runs nothing a lesson keeps is not noted.
    Noted note(const QObject &control);
    void clear() {
        entries_.clear();
        carried_ = {};
    }
    // The last command's drawing was taken off the plot again (a live step replaced it): its entry
    // goes, and what it changed passes on to the next one.
    void dropLast();
    // The commands kept, the first with every control, each later one with those it changed.
    QList<LessonCommand> commands() const;

  private:
    struct Entry {
        QString command;
        QString reruns;
        LessonControls changed; // since the entry before; nothing in the first
        bool planRun() const { return command == u"Command2" || reruns == u"Command2"; }
        bool smallPlot() const;
    };
    void mainPlotCleared();

    MainWindow &f_;
    std::vector<Entry> entries_;
    LessonControls first_;   // every control as the first entry read them
    LessonControls last_;    // and as the last one did
    LessonControls carried_; // what a dropped entry changed, for the next one
    int running_ = 0;
};
