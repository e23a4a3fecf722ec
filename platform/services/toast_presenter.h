#pragma once
// The waiting toast as the session layer sees it: the screen layer's toast
// helper implements it, tests record it.

#include <QString>
#include <QStringList>

namespace platform {

class ToastPresenter
{
    Q_DISABLE_COPY_MOVE(ToastPresenter)
public:
    ToastPresenter() = default;
    virtual ~ToastPresenter() = default;

    // The presenter in use; a recording one until the application installs its own.
    static ToastPresenter &instance();
    static void setInstance(ToastPresenter *presenter); // not owned; nullptr restores the default

    // A waiting toast that stays until hidden or until its own time limit.
    virtual void showMessage(const QString &text) = 0;
    virtual void hideHUD() = 0;
};

class RecordingToastPresenter final : public ToastPresenter
{
public:
    void showMessage(const QString &text) override { m_shown.append(text); }
    void hideHUD() override { ++m_hides; }
    [[nodiscard]] const QStringList &shown() const { return m_shown; }
    [[nodiscard]] int hides() const { return m_hides; }
    void clear() { m_shown.clear(); m_hides = 0; }

private:
    QStringList m_shown;
    int m_hides = 0;
};

} // namespace platform
