#pragma once
// Alerts. Every alert goes through the one AlertPresenter, which lays it over
// the key window (above everything else there) and which tests read and
// answer. Alerts stack: a later one lies above earlier ones, and each is
// answered on its own. Titles, messages and button titles are plain text.
//
// AlertView: an integer tag, a title, a message, a cancel button and other
// buttons, answered by index (the cancel button is 0 when there is one, the
// others follow in order) through its delegate. The delegate is held weakly
// when it is a QObject: an alert whose delegate is gone answers nobody.
//
// AlertController: no tag; one handler per action, in the order added.
//
// As in any desktop dialog, Esc presses the cancel button of the topmost
// alert and Enter its default button (see ShownAlert). Where the cancel
// button does more than close the alert (opens a screen, leaves one, quits),
// the alert says so (setCancelButtonActs / setCancelActionActs): Esc then
// presses nothing and the alert stays until a button is chosen; Enter is the
// same either way.

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

#include <QWidget>

namespace kit {

class AlertView;

class AlertViewDelegate
{
public:
    virtual ~AlertViewDelegate() = default;
    virtual void alertView_clickedButtonAtIndex(const AlertView &alertView, int buttonIndex) = 0;
};

class AlertView final
{
public:
    AlertView(QString title, QString message, AlertViewDelegate *delegate, QString cancelButtonTitle,
              QStringList otherButtonTitles = {});

    [[nodiscard]] int tag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }
    [[nodiscard]] QString title() const { return m_title; }
    [[nodiscard]] QString message() const { return m_message; }
    [[nodiscard]] Qt::Alignment messageAlignment() const { return m_alignment; }
    void setMessageAlignment(Qt::Alignment alignment) { m_alignment = alignment; }
    [[nodiscard]] QString cancelButtonTitle() const { return m_cancel; }
    [[nodiscard]] int cancelButtonIndex() const { return m_cancel.isNull() ? -1 : 0; }
    // The cancel button does something of its own: Esc leaves it alone.
    void setCancelButtonActs(bool acts) { m_cancelActs = acts; }
    [[nodiscard]] bool cancelButtonActs() const { return m_cancelActs; }
    [[nodiscard]] QStringList buttonTitles() const;
    [[nodiscard]] int numberOfButtons() const { return int(buttonTitles().size()); }
    [[nodiscard]] QString buttonTitleAtIndex(int index) const;

    // Shows a copy of this alert; returns its presenter id.
    int show() const;

private:
    QString m_title;
    QString m_message;
    AlertViewDelegate *m_delegate;
    QPointer<QObject> m_delegateObject;
    QString m_cancel;
    QStringList m_others;
    int m_tag = 0;
    Qt::Alignment m_alignment = Qt::AlignHCenter;
    bool m_cancelActs = false;
};

enum class AlertActionStyle { Default, Cancel, Destructive };

struct AlertAction
{
    QString title;
    AlertActionStyle style = AlertActionStyle::Default;
    std::function<void()> handler;

    [[nodiscard]] static AlertAction actionWithTitle_style_handler(const QString &title, AlertActionStyle style,
                                                                   std::function<void()> handler = {});
};

class AlertController final
{
public:
    enum class Style { Alert, ActionSheet };

    [[nodiscard]] static AlertController alertControllerWithTitle_message_preferredStyle(const QString &title,
                                                                                         const QString &message,
                                                                                         Style style = Style::Alert);
    void addAction(AlertAction action) { m_actions.append(std::move(action)); }
    [[nodiscard]] const QList<AlertAction> &actions() const { return m_actions; }
    [[nodiscard]] QString title() const { return m_title; }
    [[nodiscard]] QString message() const { return m_message; }
    [[nodiscard]] Style preferredStyle() const { return m_style; }
    // The cancel action does something of its own: Esc leaves it alone.
    void setCancelActionActs(bool acts) { m_cancelActs = acts; }
    [[nodiscard]] bool cancelActionActs() const { return m_cancelActs; }

    // Shows it (over the key window); returns its presenter id.
    int present() const;

private:
    QString m_title;
    QString m_message;
    Style m_style = Style::Alert;
    QList<AlertAction> m_actions;
    bool m_cancelActs = false;
};

// One alert on screen as the presenter keeps it.
struct ShownAlert
{
    int id = 0;
    std::optional<int> tag; // AlertView only
    QString title;
    QString message;
    Qt::Alignment messageAlignment = Qt::AlignHCenter;
    QStringList buttonTitles;
    bool actionSheet = false;
    // The cancel button (-1: none).
    int cancelIndex = -1;
    // What Esc and Enter press (-1: nothing): the cancel button unless the
    // alert said it acts, and the first button that neither cancels nor
    // destroys (else the cancel one).
    int escapeIndex = -1;
    int defaultIndex = -1;
};

class AlertPresenter final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AlertPresenter)
public:
    static AlertPresenter &instance();

    // The alerts on screen, the earliest first.
    [[nodiscard]] QList<ShownAlert> alerts() const;
    // The topmost alert with `tag`.
    [[nodiscard]] std::optional<ShownAlert> alertWithTag(int tag) const;
    [[nodiscard]] std::optional<ShownAlert> topAlert() const;

    // Presses a button: the alert goes away, then its answer runs. False when
    // there is no such alert or button.
    bool pressButton(int id, int buttonIndex);
    // Removes an alert without answering (its question was settled some
    // other way); false when it is no longer shown.
    bool dismiss(int id);
    // Removes every alert without answering (tests).
    void dismissAll();

    // Used by AlertView and AlertController.
    int show(ShownAlert alert, QList<std::function<void()>> answers);
    // Lays the alerts shown while there was no window over `window` (an
    // alert of the launch hook appears once the window is made key).
    void showPendingOn(QWidget *window);

Q_SIGNALS:
    void alertShown(int id);
    void alertDismissed(int id);

private:
    AlertPresenter() = default;
    struct Entry
    {
        ShownAlert alert;
        QList<std::function<void()>> answers;
        QPointer<QWidget> widget;
    };
    QWidget *makeWidget(const ShownAlert &alert, QWidget *host);
    std::optional<Entry> take(int id);
    QList<Entry> m_entries;
    int m_nextId = 1;
};

} // namespace kit
