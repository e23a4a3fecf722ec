#pragma once
// The invest confirmation's road without widgets: the five values of the
// preview and the order, and which replies the screen may act on.
//
// The preview, password and order notifications carry no sender, and every
// confirmation screen observes them; a screen acts on one only while its own
// request of that kind is outstanding. The password check waits until its
// reply or until its waiting toast hides (10 s); the order waits for its
// reply alone: an order without a reply may have been placed, so it is never
// sent again. A refused check or order may be tried again.

#include <QString>
#include <QVariantMap>
#include <optional>
#include <utility>

namespace invest {

// The values of the preview and the order, from the confirm dictionary.
struct TradeValues
{
    std::optional<QString> pid;           // "pid"
    std::optional<QString> money;         // "startAmount"
    std::optional<QString> moneys_0;      // "voucher": the red-packet amount
    std::optional<QString> voucher_ids;   // "voucher_ids"
    std::optional<QString> voucher_money; // "zorquanORcoupon": the voucher sum

    [[nodiscard]] static TradeValues fromVoucherDic(const QVariantMap &voucherdic);
};

class TradeSteps final
{
public:
    enum class Tap {
        Busy,          // a check or an order is outstanding: nothing happens
        EmptyPassword, // "请输入交易密码", nothing is sent
        Check,         // send the password check
    };

    void previewSent() { m_preview = true; }
    // True (and the wait ends) when the preview was this screen's.
    bool takePreviewReply() { return std::exchange(m_preview, false); }

    // The confirm button with the password typed.
    Tap confirmTapped(const QString &password);
    bool takeCheckReply() { return std::exchange(m_check, false); }
    // The check's waiting toast hid by itself: its reply is no longer awaited.
    void checkToastHidden() { m_check = false; }

    void orderSent() { m_order = true; }
    bool takeOrderReply() { return std::exchange(m_order, false); }

    [[nodiscard]] bool isCheckOutstanding() const { return m_check; }
    [[nodiscard]] bool isOrderOutstanding() const { return m_order; }

private:
    bool m_preview = false;
    bool m_check = false;
    bool m_order = false;
};

} // namespace invest
