#pragma once
// The two row kinds of the investment records: in progress and finished.
// Setting `mode` fills the texts unchanged; units and captions are the
// rows' own.

#include "invest/browse/records/invest_detail_mode.h"
#include "platform/ui/table_view.h"

#include <QPointer>

class QLabel;

class VLKInverstmentDoingCell final : public platform::TableViewCell
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(VLKInverstmentDoingCell)
public:
    static inline constexpr char kReuseIdentifier[] = "VLKInverstmentDoingCell";
    explicit VLKInverstmentDoingCell(QWidget *parent = nullptr);
    void setMode(const InvestDetailMode *mode);

    QPointer<QLabel> title;
    QPointer<QLabel> earned;
    QPointer<QLabel> sumMoney;
    QPointer<QLabel> time;
};

class VLKInverstmentDidCell final : public platform::TableViewCell
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(VLKInverstmentDidCell)
public:
    static inline constexpr char kReuseIdentifier[] = "VLKInverstmentDidCell";
    explicit VLKInverstmentDidCell(QWidget *parent = nullptr);
    void setMode(const InvestDetailMode *mode);

    QPointer<QLabel> titel;
    QPointer<QLabel> earned;
    QPointer<QLabel> sumMoney;
};
