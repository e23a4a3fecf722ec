#pragma once
// The start-up probe: a plain window that shows which server the application
// talks to and what one sign-in and one account request answered. It stands
// in for the application shell while the shell is being built.

#include <QString>
#include <QWidget>

#include <optional>

class QLabel;
class QPlainTextEdit;

class StartupProbe final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(StartupProbe)
public:
    struct Credentials
    {
        QString userName;
        QString password;
    };

    // Without credentials only the account request is sent (and answers that
    // a sign-in is needed unless a restored session cookie is still valid).
    explicit StartupProbe(std::optional<Credentials> credentials, QWidget *parent = nullptr);

    void start();
    [[nodiscard]] bool isFinished() const { return m_finished; }
    [[nodiscard]] QString text() const;

signals:
    // Every request has answered or failed.
    void finished();

private:
    void signIn();
    void showAccount();
    void append(const QString &line);
    void finish();

    std::optional<Credentials> m_credentials;
    QLabel *m_server = nullptr;
    QPlainTextEdit *m_log = nullptr;
    bool m_finished = false;
};
