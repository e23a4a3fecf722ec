#pragma once
// The record models of the investment screens, filled by the dictionary
// mapper: one investment of the records list, and one allocation of an
// investment to a borrower's loan.

#include "app/views/wk_model.h"

#include <QJsonValue>
#include <QList>
#include <QObject>
#include <QString>

class InvestDetailMode final : public QObject, public WKModelDelegate
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(InvestDetailMode)
    Q_PROPERTY(QString ID MEMBER ID)
    Q_PROPERTY(QString user_id MEMBER user_id)
    Q_PROPERTY(QString product_id MEMBER product_id)
    Q_PROPERTY(QString total_money MEMBER total_money)
    Q_PROPERTY(QString add_time MEMBER add_time)
    Q_PROPERTY(QString end_time MEMBER end_time)
    Q_PROPERTY(QString trade_status MEMBER trade_status)
    Q_PROPERTY(QString compact_status MEMBER compact_status)
    Q_PROPERTY(QString product_name MEMBER product_name)
    Q_PROPERTY(QString earned MEMBER earned)
    Q_PROPERTY(QString url MEMBER url)
public:
    Q_INVOKABLE explicit InvestDetailMode(QObject *parent = nullptr) : QObject(parent) {}

    // {ID: "id"}
    [[nodiscard]] QHash<QString, QString> renamedProperties() const override;

    // The records of a reply's "content": one per element that is an
    // object; anything but a list gives none. Each is a child of `parent`.
    [[nodiscard]] static QList<InvestDetailMode *> listFromContent(const QJsonValue &content, QObject *parent);
    [[nodiscard]] bool isInProgress() const { return trade_status == QLatin1String("0"); }

    QString ID;
    QString user_id;
    QString product_id;
    QString total_money;
    QString add_time;
    QString end_time;
    QString trade_status;
    QString compact_status;
    QString product_name;
    QString earned;
    QString url;
};

class VLKBorrowMode final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(VLKBorrowMode)
    Q_PROPERTY(QString borrow_id MEMBER borrow_id)
    Q_PROPERTY(QString allocate_money MEMBER allocate_money)
    Q_PROPERTY(QString borrow_name MEMBER borrow_name)
public:
    Q_INVOKABLE explicit VLKBorrowMode(QObject *parent = nullptr) : QObject(parent) {}

    QString borrow_id;
    QString allocate_money;
    QString borrow_name;
};
