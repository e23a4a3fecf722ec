#pragma once
// The headless walk through the main screens: launch, guide, the four tabs,
// the More tab, the news list, an article, the about page, an activity page,
// the certificate viewer paged by a drag and an update alert with long release
// notes, one PNG each in a folder. A screen that does not exist yet is
// skipped. Each step waits until the screen's requests have been answered
// (at most a few seconds) before the picture is taken.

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
    // A step acts on the screens; it returns false when its screen does not
    // exist (nothing is saved for it).
    struct Step
    {
        QString name;
        std::function<bool()> action;
    };

    Walkthrough(AppDelegate &delegate, QString folder, QObject *parent = nullptr);

    // The default walk over the application's screens.
    [[nodiscard]] QList<Step> defaultSteps();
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
    [[nodiscard]] bool shoot(const QString &name);

    AppDelegate &m_delegate;
    QString m_folder;
    QList<Step> m_steps;
    QStringList m_saved;
    QStringList m_skipped;
    int m_shotNumber = 0;
};

} // namespace launch
