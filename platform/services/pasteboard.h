#pragma once
// The general pasteboard (the system clipboard).

#include <QString>
#include <QStringList>

namespace platform {

class Pasteboard
{
    Q_DISABLE_COPY_MOVE(Pasteboard)
public:
    Pasteboard() = default;
    virtual ~Pasteboard() = default;

    static Pasteboard &generalPasteboard();
    static void setInstance(Pasteboard *pasteboard); // not owned; nullptr restores the default

    [[nodiscard]] virtual QString string() const = 0;
    virtual void setString(const QString &text) = 0;
};

// The application's clipboard (needs a QGuiApplication).
class SystemPasteboard final : public Pasteboard
{
public:
    QString string() const override;
    void setString(const QString &text) override;
};

class RecordingPasteboard final : public Pasteboard
{
public:
    QString string() const override { return m_text; }
    void setString(const QString &text) override
    {
        m_text = text;
        m_history.append(text);
    }
    [[nodiscard]] const QStringList &history() const { return m_history; }

private:
    QString m_text;
    QStringList m_history;
};

} // namespace platform
