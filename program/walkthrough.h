#pragma once
// The headless walk through the screens: every area's steps in turn
// (program/all_areas.h), one PNG per step in a folder. A screen that does
// not exist yet is skipped. Each step waits until the screen's requests have
// been answered and its animation steps have run (at most a few seconds)
// before the picture is taken; a running countdown is shot right after its
// next tick. Two runs of one build save the same pictures.

#include "app/walk/walk_context.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>

class AppDelegate;

namespace kit {
class Window;
}

namespace launch {

class Walkthrough final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Walkthrough)
public:
    using Step = WalkStep;

    // The walk over every area's steps.
    Walkthrough(AppDelegate &delegate, QString folder, QObject *parent = nullptr);

    void setSteps(QList<Step> steps) { m_steps = std::move(steps); }

    // Starts the walk; finished() reports the exit status (0, or 1 when a
    // picture could not be written).
    void start();

    [[nodiscard]] const QStringList &savedFiles() const { return m_saved; }
    [[nodiscard]] const QStringList &skippedSteps() const { return m_skipped; }

Q_SIGNALS:
    void finished(int status);

private:
    void runStep(int index);
    void waitAndShoot(int index, int waitedMs);
    void shootAfterTick(int index, quint64 ticks, int waitedMs);
    void shootAndGoOn(int index);
    [[nodiscard]] bool shoot(const QString &name);

    AppDelegate &m_delegate;
    WalkContext m_context;
    QString m_folder;
    QList<Step> m_steps;
    QStringList m_saved;
    QStringList m_skipped;
    int m_shotNumber = 0;
};

} // namespace launch
