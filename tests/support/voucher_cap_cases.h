#pragma once
// Investment amounts at the edges of the voucher cap, which the coupon
// picker (VoucherCap, rewards/coupons/picker/coupon_rules.h) and the fake
// server's orders (devserver::voucherCap, devserver/route_support.h) compute
// alike, so that the server never refuses what the picker let the user
// tick: halves rounded to even, amounts where 32-bit float arithmetic gives
// another cap than exact decimals or doubles would, and a cap past the int
// range. Both tests read this one table.

#include <QString>
#include <QTest>

struct VoucherCapCase
{
    const char *name;
    const char *amount;
    const char *text;   // "%.f" of the cap
    int limit;          // the text read as an int
};

inline constexpr VoucherCapCase kVoucherCapCases[] = {
    {"nothing", "0", "0", 0},
    {"one fen", "0.01", "0", 0},
    {"just under one yuan", "49.99", "1", 1},
    {"0.5 to even", "25", "0", 0},
    {"1.5 to even", "75", "2", 2},
    {"2.5 to even", "125", "2", 2},
    {"20.5 to even", "1025", "20", 20},
    {"a fen under 20.5", "1024.99", "20", 20},
    {"a fen over 20.5", "1025.01", "21", 21},
    {"21.5 to even", "1075", "22", 22},
    // 2053.4998 exactly; in float 2053.5, to even 2054.
    {"float rounds up to a half", "102674.99", "2054", 2054},
    // 2054.5002 exactly; in float 2054.5, to even 2054.
    {"float rounds down to a half", "102725.01", "2054", 2054},
    // Past 2^24 the float loses the unit: 262145.48 exactly, 262146 here.
    {"past float's integers", "13107274", "262146", 262146},
    {"past the int range", "999999999999.99", "20000000000", 2147483647},
};

// The table as a test's data: columns "amount", "text" and "limit".
inline void addVoucherCapRows()
{
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("limit");
    for (const VoucherCapCase &c : kVoucherCapCases)
        QTest::newRow(c.name) << QString::fromLatin1(c.amount) << QString::fromLatin1(c.text) << c.limit;
}
