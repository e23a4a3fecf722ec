#pragma once
// The keyboard avoidance manager. On the desktop there is no on-screen
// keyboard to avoid; what remains is ending editing on a click outside the
// focused text input.
//
// A panel of keys that belongs to an input (the chat's faces and more panel
// beside its text input) declares it with setKeepsInputKeys(): a press on it
// or inside it leaves the focused input its keys, so that typing goes on
// after the click.

#include "platform/services/service_call_log.h"

#include <QObject>

class QWidget;

namespace platform {

// Presses on `widget` and everything inside it leave the focused text input
// its keys (the desktop manager ends no editing for them).
void setKeepsInputKeys(QWidget *widget, bool keeps = true);
// Whether `widget` or one of its parents declared it.
[[nodiscard]] bool keepsInputKeys(const QWidget *widget);

class KeyboardManager
{
    Q_DISABLE_COPY_MOVE(KeyboardManager)
public:
    KeyboardManager() = default;
    virtual ~KeyboardManager() = default;

    static KeyboardManager &instance();
    static void setInstance(KeyboardManager *manager); // not owned; nullptr restores the default

    virtual void setEnable(bool enable) = 0;
    virtual void setShouldResignOnTouchOutside(bool resign) = 0;
    virtual void setShouldToolbarUsesTextFieldTintColor(bool uses) = 0;
    virtual void setEnableAutoToolbar(bool enable) = 0;
};

// Clears the focus of a text input when a press lands outside it, unless
// the press lands on a widget that keeps the input's keys.
class DesktopKeyboardManager final : public QObject, public KeyboardManager
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DesktopKeyboardManager)
public:
    explicit DesktopKeyboardManager(QObject *parent = nullptr);
    ~DesktopKeyboardManager() override;

    void setEnable(bool enable) override;
    void setShouldResignOnTouchOutside(bool resign) override;
    void setShouldToolbarUsesTextFieldTintColor(bool uses) override { m_toolbarTint = uses; }
    void setEnableAutoToolbar(bool enable) override { m_autoToolbar = enable; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void updateFilter();

    bool m_enabled = false;
    bool m_resignOnTouchOutside = false;
    bool m_toolbarTint = false;
    bool m_autoToolbar = true;
    bool m_installed = false;
};

class RecordingKeyboardManager final : public KeyboardManager, public RecordingService
{
public:
    void setEnable(bool enable) override { record(QStringLiteral("keyboard.setEnable:%1").arg(enable ? 1 : 0)); }
    void setShouldResignOnTouchOutside(bool resign) override
    {
        record(QStringLiteral("keyboard.setShouldResignOnTouchOutside:%1").arg(resign ? 1 : 0));
    }
    void setShouldToolbarUsesTextFieldTintColor(bool uses) override
    {
        record(QStringLiteral("keyboard.setShouldToolbarUsesTextFieldTintColor:%1").arg(uses ? 1 : 0));
    }
    void setEnableAutoToolbar(bool enable) override
    {
        record(QStringLiteral("keyboard.setEnableAutoToolbar:%1").arg(enable ? 1 : 0));
    }
};

} // namespace platform
