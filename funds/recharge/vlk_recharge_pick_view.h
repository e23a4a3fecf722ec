#pragma once
// The bank-card picker of the recharge and withdrawal screens: a panel that
// rises from below the screen with "取消" and "完成" over a wheel of rows.
// The wheel asks its delegate for its rows and reports the row the user
// moves to; "完成" and "取消" call the delegate's didConfirm / didCancel.
// Moves are immediate, like every transition of the kit.

#include <QListWidget>
#include <QPointer>
#include <QWidget>

class QPushButton;
class VLKRechargePickView;

// The picker's data source and delegate, with the two buttons' operations.
class DataPickerDelegate
{
public:
    virtual ~DataPickerDelegate() = default;

    virtual int numberOfComponentsInPickerView(QListWidget *) { return 1; }
    virtual int pickerView_numberOfRowsInComponent(QListWidget *pickerView, int component) = 0;
    virtual double pickerView_rowHeightForComponent(QListWidget *, int) { return 50; }
    // The text of a row's label.
    virtual QString pickerView_titleForRow_forComponent(QListWidget *pickerView, int row, int component) = 0;
    virtual void pickerView_didSelectRow_inComponent(QListWidget *pickerView, int row, int component) = 0;

    virtual void didConfirm(VLKRechargePickView *pickView) = 0;
    virtual void didCancel(VLKRechargePickView *pickView) = 0;
};

class VLKRechargePickView final : public QWidget
{
    Q_OBJECT
public:
    explicit VLKRechargePickView(const QRect &frame, QWidget *parent = nullptr);

    [[nodiscard]] DataPickerDelegate *delegate() const { return m_delegate; }
    // Also the wheel's data source and delegate.
    void setDelegate(DataPickerDelegate *delegate);

    // The wheel (UIPickerView's part): one label row per delegate row.
    [[nodiscard]] QListWidget *picker() const { return m_picker; }
    void reloadAllComponents();
    // Scrolls to `row` without telling the delegate (as the platform does).
    void selectRow(int row);

    [[nodiscard]] QPushButton *cancelButton() const { return m_cancel; }
    [[nodiscard]] QPushButton *confirmButton() const { return m_confirm; }

private:
    DataPickerDelegate *m_delegate = nullptr;
    QListWidget *m_picker;
    QPushButton *m_cancel;
    QPushButton *m_confirm;
    bool m_reloading = false;
};

namespace funds {

// Shows the picker of `screen` (made on first use as `pickView`, below the
// visible area, half the screen high): ends editing, reloads the wheel,
// moves the panel up and scrolls the wheel to `row` (the row of the card
// the screen's field shows), where "完成" takes it from unless moved.
void showPickView(QPointer<VLKRechargePickView> &pickView, QWidget *screenView, DataPickerDelegate *delegate,
                  int row);
// Moves it back below the visible area and scrolls to row 0.
void hidePickView(VLKRechargePickView *pickView, QWidget *screenView);

} // namespace funds
