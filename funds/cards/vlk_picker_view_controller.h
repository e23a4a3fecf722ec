#pragma once
// The small choice wheel of the add-card screen, for the bank and the three
// area levels: a background button (a tap closes it), a confirm button and
// the wheel. The tag tells which choice is open: 101 bank, 102 province,
// 103 city, 104 district. Moving the wheel to a bank row also records the
// bank's id in the shared `bank_Id`; the form itself sends the bank whose
// row was confirmed.

#include "platform/kit/view_controller.h"

#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QStringList>

class VLKPickerViewController final : public kit::ViewController
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(VLKPickerViewController)
public:
    enum Tag : int { kBankTag = 101, kProvinceTag = 102, kCityTag = 103, kAreaTag = 104 };

    explicit VLKPickerViewController(QObject *parent = nullptr);

    [[nodiscard]] QStringList mutableData() const { return m_mutableData; }
    // Stores the list, chooses its first element (row 0) and shows the
    // wheel at row 0; the bank id is left as it is.
    void setMutableData(const QStringList &data);
    [[nodiscard]] QString selectedData() const { return m_selectedData; }
    [[nodiscard]] qint64 selectedRowInteger() const { return m_selectedRowInteger; }
    QString bankid; // never used

    [[nodiscard]] int tag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }

    // The user moved the wheel to `row`.
    void pickerView_didSelectRow(int row);

    [[nodiscard]] QPushButton *backgroundButton();
    [[nodiscard]] QPushButton *confirmButton();
    [[nodiscard]] QListWidget *VLKPickerView();

protected:
    QWidget *loadView() override;

private:
    QStringList m_mutableData;
    QString m_selectedData;
    qint64 m_selectedRowInteger = 0;
    int m_tag = 0;
    QPointer<QPushButton> m_backgroundButton;
    QPointer<QPushButton> m_confirmButton;
    QPointer<QListWidget> m_wheel;
};
