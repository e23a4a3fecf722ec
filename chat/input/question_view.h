#pragma once
// The question panel of the chat's input bar: a title and four sample
// questions; a tap on one puts it in the text input. The bar builds it but
// no control shows it.

#include <QList>
#include <QRectF>
#include <QStringList>
#include <QWidget>

class QLabel;

namespace chat {

class BarButton;

class DXQuestionViewDelegate
{
public:
    virtual ~DXQuestionViewDelegate() = default;
    virtual void questionViewSeletedTitle(const QString &title) = 0;
};

class DXQuestionView final : public QWidget
{
    Q_OBJECT
public:
    explicit DXQuestionView(const QRectF &frame, QWidget *parent = nullptr);

    // Not owned; the input bar clears it when it goes.
    void setDelegate(DXQuestionViewDelegate *delegate) { m_delegate = delegate; }
    [[nodiscard]] DXQuestionViewDelegate *delegate() const { return m_delegate; }

    [[nodiscard]] static QStringList titleArray();
    [[nodiscard]] const QList<BarButton *> &buttons() const { return m_buttons; }
    // The frame of question `index`'s button for the panel's width.
    [[nodiscard]] QRectF buttonFrame(int index) const;

    // A tap on button `tag`.
    void buttonAction(int tag);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void layoutButtons();

    DXQuestionViewDelegate *m_delegate = nullptr;
    QLabel *m_titleLabel = nullptr;
    QList<BarButton *> m_buttons;
};

} // namespace chat
