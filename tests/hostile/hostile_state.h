/*
 * Gathers the state that a hostile reply might change, so that it can be compared before and
 * after. allStores fixes the order of the shared stores. storesSnapshot and unevenStores both walk
 * that order, so the array position in one and the "store N" index in the other name the same
 * store. userSnapshot reads the shared user and settingsSnapshot reads the standard settings
 * store, each into its own JSON object.
 */
#pragma once
// What the hostile tables compare before and after a reply: every shared reply
// store (status, content, fields and columns), the session user and the
// settings store, as one JSON value; and whether every store's columns are
// still parallel.

#include "platform/core/settings_store.h"
#include "server/reply_stores.h"
#include "server/vlk_user.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QStringList>

namespace hostile {

// Order matters: a store's position here is its index in the snapshot array and in the
// unevenStores messages. Inserting an entry in the middle shifts the numbers of every store after
// it.
inline QList<const ReplyStore *> allStores()
{
    return {
        getUserAccountInformation::sharedManager(),
        GetStaffInformation::sharedManager(),
        introducerInformation::sharedManager(),
        getCountDataInformation::sharedManager(),
        getInviteFriendsAwardInformation::sharedManager(),
        getFriendsInvestDetailInformation::sharedManager(),
        VLKInfromation::sharedManager(),
        getNewsDetailInformation::sharedManager(),
        vouchersInformation::sharedManager(),
        registedTasteCashInfo::shareManager(),
        bankListInformation::sharedManager(),
        userBankInfomation::sharedManager(),
        openingBankInformation::sharedManager(),
        addBankCardInformation::sharedManager(),
        editBankCardInformation::sharedManager(),
        deleteBankCardInformation::sharedManager(),
        sendBankCardSmsInformation::sharedManager(),
        cashListInformaiton::sharedManager(),
        sendCashSmsInformation::sharedManager(),
        cashActionInformation::sharedManager(),
        rechargeListInformation::sharedManager(),
        getPayTypeInformation::sharedManager(),
        getRechargeBankCardListInformation::sharedManager(),
        getRechargeUserInformation::sharedManager(),
        rechargeActionInformation::sharedManager(),
        onlinePayInformation::sharedManager(),
        indexDataInformation::sharedManager(),
        ProductLstInformation::sharedManager(),
        ProductLookInformation::sharedManager(),
        GetEarnByUserInputInformation::sharedManager(),
        ConfirmTradeInformation::sharedManager(),
        CheckTradePayPasswordInformation::sharedManager(),
        DoTradeInformation::sharedManager(),
        doRegisterInformation::sharedManager(),
        sendLoginSmsInformation::sharedManager(),
        sendRegisterSmsInformation::sharedManager(),
        checkRegisterSmsInformation::sharedManager(),
        sendUpdatePwdSmsInformation::sharedManager(),
        checkUpdatePwdSmsInformation::sharedManager(),
        updatePasswordInformation::sharedManager(),
        setPayPasswordInformation::sharedManager(),
        setRegisterInviteInformation::sharedManager()
    };
}

// Copies a column's values into a JSON array in row order, so that two snapshots compare value by
// value. An empty column gives an empty array.
inline QJsonValue columnJson(const ReplyColumn &column)
{
    QJsonArray out;
    for (const QJsonValue &v : column)
        out.append(v);
    return out;
}

inline QJsonArray storesSnapshot()
{
    QJsonArray out;
    for (const ReplyStore *store : allStores()) {
        // Each store object has "status" and "content", then keys built from schema positions. For
        // example, a schema with 2 fields and 3 columns gives f0, f1, c0, c1 and c2. Snapshots
        // therefore line up by schema index, not by field name.
        QJsonObject o{{QStringLiteral("status"), store->status()}, {QStringLiteral("content"), store->content()}};
        const StoreSchema &schema = store->schema();
        for (int i = 0; i < schema.fieldCount(); ++i)
            o.insert(QStringLiteral("f%1").arg(i), store->field(i));
        for (int i = 0; i < schema.columnCount(); ++i)
            o.insert(QStringLiteral("c%1").arg(i), columnJson(store->column(i)));
        out.append(o);
    }
    return out;
}

inline QJsonObject userSnapshot()
{
    const VLKUser *u = VLKUser::shareUser();
    // One key per user accessor, so a reply that changes any one of them shows up as a differing
    // key.
    return {
        {"user_id", u->user_id()}, {"userName", u->userName()}, {"phone", u->phone()}, {"realName", u->realName()},
        {"identity", u->identity()}, {"bankcard", u->bankcard()}, {"ableCount", u->ableCount()},
        {"sumAcount", u->sumAcount()}, {"waitAccount", u->waitAccount()}, {"djj_mony_total", u->djj_mony_total()},
        {"vouchers", u->vouchers()}, {"staffID", u->staffID()}, {"token", u->token()}, {"redAcount", u->redAcount()},
        {"scoreAccount", u->scoreAccount()}, {"freezeAccount", u->freezeAccount()}, {"passWord", u->passWord()},
        {"isStaff", u->isStaff()}, {"isLoad", u->isLoad()}, {"isShiming", u->isShiming()}, {"isBank", u->isBank()},
        {"needGes", u->needGes()}, {"isPhone", u->isPhone()}, {"isTyj", u->isTyj()}, {"isRegist", u->isRegist()},
        {"step", u->step()}, {"tyj_mony_total", u->tyj_mony_total()}, {"djj_total", u->djj_total()},
    };
}

inline QJsonObject settingsSnapshot()
{
    // Takes the whole dictionary, so a key that a reply adds or removes also makes the snapshots
    // differ.
    return QJsonObject::fromVariantMap(platform::SettingsStore::standard().dictionaryRepresentation());
}

// The stores whose filled columns differ in length, by index in allStores().
// A column that takes no key from the rows (ConfirmTradeInformation's
// use_money) stays empty and is left out.
inline QStringList unevenStores()
{
    QStringList uneven;
    const QList<const ReplyStore *> stores = allStores();
    for (int s = 0; s < stores.size(); ++s) {
        const StoreSchema &schema = stores[s]->schema();
        // -1 means no non-empty column has been seen yet. The first non-empty column's length
        // becomes the length every later non-empty column must match.
        int first = -1;
        for (int i = 0; i < schema.columnCount(); ++i) {
            const qsizetype rows = stores[s]->column(i).size();
            // Empty columns are neither compared nor used as the reference.
            if (rows == 0)
                continue;
            if (first < 0) {
                first = i;
            } else if (rows != stores[s]->column(first).size()) {
                // Example: columns of 3, 0 and 4 rows. Column 1 is skipped, column 2 is checked
                // against column 0, and the message reads "store s: <name of 0> has 3 rows, <name
                // of 2> has 5"-style with 3 and 4.
                uneven.append(QStringLiteral("store %1: %2 has %3 rows, %4 has %5")
                                  .arg(s)
                                  .arg(schema.columnName(first))
                                  .arg(stores[s]->column(first).size())
                                  .arg(schema.columnName(i))
                                  .arg(rows));
                // Stops at the first mismatch, so each store adds at most one line.
                break;
            }
        }
    }
    // An empty list means every store's non-empty columns share one length.
    return uneven;
}

} // namespace hostile
