// The floor for start-up: a Qt Widgets window that paints one Chinese label,
// built against the same Qt and run on the same platform plugin as the
// application. With VLK_EXIT_AFTER_FIRST_FRAME=1 it ends once that frame is
// painted, as the application does.
#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QTimer>

namespace {

class ExitAfterPaint final : public QObject
{
protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && !m_seen) {
            m_seen = true;
            QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool m_seen = false;
};

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QLabel label(QStringLiteral("首页"));
    label.setAlignment(Qt::AlignCenter);
    label.resize(375, 667);
    ExitAfterPaint exitAfterPaint;
    if (qEnvironmentVariable("VLK_EXIT_AFTER_FIRST_FRAME") == QLatin1String("1"))
        app.installEventFilter(&exitAfterPaint);
    label.show();
    return QApplication::exec();
}
