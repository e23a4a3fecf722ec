// The security centre's rules without its screens: the masks, the password
// screen's three functions, the checks of the real-name verification and the
// trade-password setting, the security list's rows and taps, and the height
// of the completion steps' header.

#include "account/security/password_change_rules.h"
#include "account/security/security_list_rows.h"
#include "account/security/security_names.h"
#include "account/security/security_rules.h"
#include "app/forms/completion_step.h"

#include <QTest>

using namespace account::security;
using namespace forms::security;

// Registers the form and the three check enums as Qt meta-types so QTest::addColumn and QFETCH can
// carry them in data rows; PasswordFunction travels as an int column instead and is cast back
// inside each test.
Q_DECLARE_METATYPE(account::security::PasswordForm)
Q_DECLARE_METATYPE(account::security::PasswordSubmitCheck)
Q_DECLARE_METATYPE(account::security::IdentityCheck)
Q_DECLARE_METATYPE(account::security::TradePasswordSettingCheck)

namespace {

using Field = std::optional<QString>;

// "-" is a field never edited (null); anything else its text.
Field field(const char *text)
{
    // A null optional is a field never touched, which the rules tell apart from one edited and
    // then emptied: in smsRule, form("", ...) and form("-", ...) give different answers.
    return qstrcmp(text, "-") == 0 ? Field() : Field(QString::fromUtf8(text));
}

// The braces pass the five fields in the order current password, new, repeat, code, ID number, so
// form("-", "abc123", "abc123", "-", "110") is an untouched current field with an ID typed.
PasswordForm form(const char *current, const char *fresh, const char *repeat, const char *code, const char *identity)
{
    return {field(current), field(fresh), field(repeat), field(code), field(identity)};
}

// Turns a function back into the `from` text the password screen receives, so passwordFunction is
// tested on the same strings the list's password taps hand on.
QString from(PasswordFunction function)
{
    switch (function) {
    case PasswordFunction::ChangeLogin:
        return QString::fromUtf8(kChangeLoginPassword);
    case PasswordFunction::ChangeTrade:
        return QString::fromUtf8(kChangeTradePassword);
    case PasswordFunction::ResetTrade:
        return QString::fromUtf8(kResetTradePassword);
    case PasswordFunction::Unknown:
        break;
    }
    // Unknown falls through to a title none of the three constants use; the "other" row feeds this
    // same text and expects Unknown back.
    return QStringLiteral("修改密码");
}

// Builds a list user at `step` from a verified name and ID number; the fourth field is true from
// step 2 on, and the phone is a JSON string, so hasPhone sees a phone and the phone row gets a
// masked detail.
SecurityListUser user(int step, bool verified = true)
{
    return {QStringLiteral("张三"), verified, QStringLiteral("110101199001011234"), step >= 2,
            QJsonValue(QStringLiteral("13800138000")), step};
}

} // namespace

// Tests the rules with no screen; each slot with a matching *_data slot runs once per data row
// that slot adds.
class TestAccountSecurityRules : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Masks cut what is there and never read past the end.
    void masks_data()
    {
        // One value runs through both masks; the rows show maskedPhone keeps the first four
        // characters, adds four stars and goes on from the ninth, while maskedIdentity keeps
        // three, adds eleven stars and goes on from the fifteenth.
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("phone");
        QTest::addColumn<QString>("identity");
        // Worked case: "13800138000" has no fifteenth character, so its ID mask ends in the eleven
        // stars, and its phone mask's tail is characters 9 to 11, "000".
        QTest::newRow("11-digit phone") << "13800138000" << "1380****000" << "138***********";
        QTest::newRow("18-character number") << "11010119900101123X" << "1101****900101123X"
                                             << "110***********123X";
        QTest::newRow("the server's missing phone") << "0" << "0****" << "0***********";
        QTest::newRow("eight characters") << "12345678" << "1234****" << "123***********";
        // Nine characters is the first length at which the phone mask has a tail, here just "9".
        QTest::newRow("nine characters") << "123456789" << "1234****9" << "123***********";
        // Fifteen characters give the ID mask a one-character tail, "5"; eighteen give four,
        // "123X".
        QTest::newRow("fifteen characters") << "123456789012345" << "1234****9012345" << "123***********5";
        // An empty value still yields the full star runs, so neither mask ever returns an empty
        // string.
        QTest::newRow("empty") << "" << "****" << "***********";
    }
    void masks()
    {
        QFETCH(QString, value);
        QFETCH(QString, phone);
        QFETCH(QString, identity);
        QCOMPARE(maskedPhone(value), phone);
        QCOMPARE(maskedIdentity(value), identity);
    }

    // The three functions by `from`, and every other `from` as the login
    // change with tag 1.
    void passwordFunctions_data()
    {
        // The function and tag travel as plain ints, so PasswordFunction needs no meta-type of its
        // own.
        QTest::addColumn<QString>("fromText");
        QTest::addColumn<int>("function");
        QTest::addColumn<int>("tag");
        QTest::addColumn<bool>("reset");
        QTest::newRow("login") << from(PasswordFunction::ChangeLogin) << int(PasswordFunction::ChangeLogin) << 1
                               << false;
        QTest::newRow("trade") << from(PasswordFunction::ChangeTrade) << int(PasswordFunction::ChangeTrade) << 3
                               << false;
        QTest::newRow("reset") << from(PasswordFunction::ResetTrade) << int(PasswordFunction::ResetTrade) << 2
                               << true;
        // A title that names none of the three functions and a null QString both come back as
        // Unknown, which still gets the login rows and tag 1.
        QTest::newRow("other") << QStringLiteral("修改密码") << int(PasswordFunction::Unknown) << 1 << false;
        QTest::newRow("none") << QString() << int(PasswordFunction::Unknown) << 1 << false;
    }
    void passwordFunctions()
    {
        QFETCH(QString, fromText);
        QFETCH(int, function);
        QFETCH(int, tag);
        QFETCH(bool, reset);
        const PasswordFunction f = passwordFunction(fromText);
        QCOMPARE(int(f), function);
        QCOMPARE(smsTag(f), tag);
        // The reset rows start with the ID and the code before the new password; every other
        // function starts with the current password and ends with the code.
        const std::array<PasswordRow, 4> expected =
            reset ? std::array{PasswordRow::Identity, PasswordRow::Code, PasswordRow::New, PasswordRow::Repeat}
                  : std::array{PasswordRow::Current, PasswordRow::New, PasswordRow::Repeat, PasswordRow::Code};
        QVERIFY(passwordRows(f) == expected);
        // The tag-to-request mapping does not depend on the row but is checked on each; tag 0,
        // which none of the rows produces, maps to the pay-password request just as tag 3 does.
        QCOMPARE(smsRequestForTag(1), SmsRequest::LoginPassword);
        QCOMPARE(smsRequestForTag(2), SmsRequest::ResetPayPassword);
        QCOMPARE(smsRequestForTag(3), SmsRequest::PayPassword);
        QCOMPARE(smsRequestForTag(0), SmsRequest::PayPassword);
    }

    // The SMS button needs the current password or the ID edited and the
    // new password equal to its repetition, both edited ("-": never).
    void smsRule_data()
    {
        QTest::addColumn<PasswordForm>("fields");
        QTest::addColumn<bool>("ready");
        // The current password plus an equal new and repeat are enough; the code field plays no
        // part in this rule.
        QTest::newRow("current, equal entries") << form("old", "abc123", "abc123", "-", "-") << true;
        // An edited ID field meets the first half of the rule just as a current password does; the
        // rule is given only the fields, not the function.
        QTest::newRow("ID, equal entries") << form("-", "abc123", "abc123", "-", "110") << true;
        QTest::newRow("entries differ") << form("old", "abc123", "abc124", "-", "-") << false;
        QTest::newRow("neither current nor ID edited") << form("-", "abc123", "abc123", "-", "-") << false;
        // What counts is having been edited, not having text: a current field typed into and then
        // cleared passes.
        QTest::newRow("an edited, emptied current counts") << form("", "abc123", "abc123", "-", "-") << true;
        // Two emptied entries are equal strings, so they still enable the button.
        QTest::newRow("two emptied entries are equal") << form("old", "", "", "-", "-") << true;
        QTest::newRow("null is no entry") << form("old", "-", "-", "-", "-") << false;
        // A null entry never equals "", so a repeat field never touched blocks the button even
        // when the new field was emptied.
        QTest::newRow("null against empty") << form("old", "", "-", "-", "-") << false;
    }
    void smsRule()
    {
        QFETCH(PasswordForm, fields);
        QFETCH(bool, ready);
        QCOMPARE(smsButtonReady(fields), ready);
    }

    // The submit's checks in their order, and what each function sends.
    void passwordSubmit_data()
    {
        QTest::addColumn<int>("function");
        QTest::addColumn<PasswordForm>("fields");
        QTest::addColumn<PasswordSubmitCheck>("check");
        const int login = int(PasswordFunction::ChangeLogin);
        const int trade = int(PasswordFunction::ChangeTrade);
        const int reset = int(PasswordFunction::ResetTrade);
        using C = PasswordSubmitCheck;
        // For the login change completeness comes first: a null current password, an emptied
        // repeat or a null code each give Incomplete before equality is looked at.
        QTest::newRow("login: current missing") << login << form("-", "a", "a", "1", "-") << C::Incomplete;
        QTest::newRow("login: repeat emptied") << login << form("o", "a", "", "1", "-") << C::Incomplete;
        QTest::newRow("login: code missing") << login << form("o", "a", "a", "-", "-") << C::Incomplete;
        // A new password never typed is not part of the login's completeness check; it reaches the
        // equality check, where null against "a" gives Differ.
        QTest::newRow("login: new never typed") << login << form("o", "-", "a", "1", "-") << C::Differ;
        QTest::newRow("login: differ") << login << form("o", "a", "b", "1", "-") << C::Differ;
        // The login change applies no length or character rule, so a one-letter password is sent.
        QTest::newRow("login: any form") << login << form("o", "a", "a", "1", "-") << C::Send;
        // The trade change checks equality before its rule, so "a" against "b" reports Differ, not
        // RuleBroken.
        QTest::newRow("trade: differ before rule") << trade << form("o", "a", "b", "1", "-") << C::Differ;
        // Worked boundary: "abc12" has five characters, one under the six the rule needs; "abc123"
        // in the next row passes.
        QTest::newRow("trade: five") << trade << form("o", "abc12", "abc12", "1", "-") << C::RuleBroken;
        QTest::newRow("trade: six") << trade << form("o", "abc123", "abc123", "1", "-") << C::Send;
        // Reset counts an emptied ID ("" rather than null) as missing, and unlike the login change
        // it also needs the new password.
        QTest::newRow("reset: ID missing") << reset << form("-", "abc123", "abc123", "1", "") << C::Incomplete;
        QTest::newRow("reset: new missing") << reset << form("-", "-", "abc123", "1", "110") << C::Incomplete;
        // A space breaks the rule even though seven characters are enough for its length.
        QTest::newRow("reset: rule") << reset << form("-", "abc 123", "abc 123", "1", "110") << C::RuleBroken;
        QTest::newRow("reset: sent") << reset << form("-", "abc123", "abc123", "1", "110") << C::Send;
        // An unknown function reports Nothing even for a complete, matching form, so no request is
        // built.
        QTest::newRow("other: nothing") << int(PasswordFunction::Unknown) << form("o", "a", "a", "1", "-")
                                        << C::Nothing;
    }
    void passwordSubmit()
    {
        QFETCH(int, function);
        QFETCH(PasswordForm, fields);
        QFETCH(PasswordSubmitCheck, check);
        QCOMPARE(checkPasswordSubmit(PasswordFunction(function), fields), check);
    }

    void passwordParametersPerFunction()
    {
        // New and repeat differ on purpose so that each assertion shows which field feeds which
        // parameter.
        const PasswordForm change = form("old1", "new111", "new222", "123456", "-");
        // Both change functions send the repeat field ("new222") as the new password, alongside
        // the current password and the code.
        QCOMPARE(passwordParameters(PasswordFunction::ChangeLogin, change),
                 (QMap<QString, QString>{{"old_login_password", "old1"},
                                         {"new_login_password", "new222"},
                                         {"code", "123456"}}));
        QCOMPARE(passwordParameters(PasswordFunction::ChangeTrade, change),
                 (QMap<QString, QString>{{"old_pay_password", "old1"},
                                         {"new_pay_password", "new222"},
                                         {"code", "123456"}}));
        const PasswordForm reset = form("-", "new111", "new222", "123456", "11010119900101123X");
        // Reset sends both entries, new as new_pay_password and repeat as again_pay_password, plus
        // the ID as card_num and no current password.
        QCOMPARE(passwordParameters(PasswordFunction::ResetTrade, reset),
                 (QMap<QString, QString>{{"new_pay_password", "new111"},
                                         {"again_pay_password", "new222"},
                                         {"code", "123456"},
                                         {"card_num", "11010119900101123X"}}));
        // An unknown function builds no parameters at all.
        QVERIFY(passwordParameters(PasswordFunction::Unknown, change).isEmpty());
    }

    void identityCheck_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("number");
        QTest::addColumn<IdentityCheck>("check");
        // Emptiness is checked before the length: an empty name with a three-digit number reports
        // Empty, not InvalidNumber.
        QTest::newRow("both empty") << "" << "" << IdentityCheck::Empty;
        QTest::newRow("number empty") << "张三" << "" << IdentityCheck::Empty;
        QTest::newRow("name empty, number short") << "" << "123" << IdentityCheck::Empty;
        // Only exactly eighteen characters pass; seventeen and nineteen both give InvalidNumber.
        QTest::newRow("17") << "张三" << "11010119900101123" << IdentityCheck::InvalidNumber;
        QTest::newRow("19") << "张三" << "110101199001011234X" << IdentityCheck::InvalidNumber;
        // An X in the last place is accepted in an eighteen-character number.
        QTest::newRow("18 with X") << "张三" << "11010119900101123X" << IdentityCheck::Send;
        // The name is not trimmed, so three spaces count as a name and the check lets it be sent.
        QTest::newRow("a name of spaces") << "   " << "110101199001011234" << IdentityCheck::Send;
    }
    void identityCheck()
    {
        QFETCH(QString, name);
        QFETCH(QString, number);
        QFETCH(IdentityCheck, check);
        QCOMPARE(checkIdentity(name, number), check);
    }

    void tradePasswordSetting_data()
    {
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("again");
        QTest::addColumn<TradePasswordSettingCheck>("check");
        using C = TradePasswordSettingCheck;
        // Either entry empty gives Empty before the two are compared.
        QTest::newRow("first empty") << "" << "abc123" << C::Empty;
        QTest::newRow("second empty") << "abc123" << "" << C::Empty;
        // The comparison is case-sensitive, so "abc123" and "ABC123" differ.
        QTest::newRow("case differs") << "abc123" << "ABC123" << C::Differ;
        QTest::newRow("five letters") << "abcde" << "abcde" << C::RuleBroken;
        // Twenty-one letters go past the twenty-character maximum.
        QTest::newRow("twenty-one") << QString(21, QLatin1Char('a')) << QString(21, QLatin1Char('a')) << C::RuleBroken;
        QTest::newRow("a space") << "abc 123" << "abc 123" << C::RuleBroken;
        // A Chinese character fails the letters-or-digits rule although the length, seven, is
        // within range.
        QTest::newRow("chinese") << "abc中123" << "abc中123" << C::RuleBroken;
        // Digits alone pass; the rule does not need letters and digits mixed.
        QTest::newRow("six digits") << "123456" << "123456" << C::Send;
    }
    void tradePasswordSetting()
    {
        QFETCH(QString, password);
        QFETCH(QString, again);
        QFETCH(TradePasswordSettingCheck, check);
        QCOMPARE(checkTradePasswordSetting(password, again), check);
    }

    void phoneChangeChecks()
    {
        // A null new phone cannot ask for a code.
        QVERIFY(!canAskPhoneCode(QString()));
        // No phone rule at the code button or at confirming.
        QVERIFY(canAskPhoneCode(QStringLiteral("12")));
        // Confirming needs both the new phone and the code to be non-empty; either one missing
        // blocks it.
        QVERIFY(!canChangePhone(QStringLiteral("13900001111"), QString()));
        QVERIFY(!canChangePhone(QString(), QStringLiteral("123456")));
        QVERIFY(canChangePhone(QStringLiteral("12"), QStringLiteral("1")));
    }

    void stepHeaderHeights()
    {
        // Three known sizes get their own heights, 75, 80 and 65; 375 x 812 shares its width with
        // 375 x 667 yet gets kStepHeaderLayoutHeight, so the choice depends on more than the
        // width.
        QCOMPARE(stepHeaderHeight(QSize(375, 667)), 75);
        QCOMPARE(stepHeaderHeight(QSize(414, 736)), 80);
        QCOMPARE(stepHeaderHeight(QSize(320, 568)), 65);
        QCOMPARE(stepHeaderHeight(QSize(375, 812)), kStepHeaderLayoutHeight);
    }

    // Step 3 adds the two trade-password rows; a verified user sees the
    // name and the masked number, an unverified one the way to verify.
    void securityRows()
    {
        // Steps 0 and 2 both give five sections; step 3 adds the two trade-password rows for
        // seven.
        QCOMPARE(securitySectionCount(2), 5);
        QCOMPARE(securitySectionCount(3), 7);
        QCOMPARE(securitySectionCount(0), 5);

        const SecurityListUser verified = user(3);
        QCOMPARE(securityRow(0, verified).buttonTitle, QStringLiteral("张三"));
        // "110101199001011234" masks as its first three characters, eleven stars, then characters
        // 15 to 18, "1234".
        QCOMPARE(securityRow(1, verified).buttonTitle, QStringLiteral("110***********1234"));
        // The verified name row cannot be selected, and the number row's button is not drawn as
        // selected.
        QVERIFY(!securityRow(0, verified).selectable);
        QVERIFY(!securityRow(1, verified).buttonSelected);
        // At step 3 the card row's button has no title.
        QCOMPARE(securityRow(2, verified).buttonTitle, QString());
        const SecurityRow phone = securityRow(kPhoneSection, verified);
        // The phone row shows its masked phone as detail, its button acts and the row itself takes
        // no selection.
        QVERIFY(phone.detailShown && phone.buttonActs && !phone.selectable);
        QCOMPARE(phone.detail, QStringLiteral("1380****000"));
        QCOMPARE(phone.buttonTitle, QStringLiteral("修改绑定手机号?"));
        // Row 4, the first password row, shows no button.
        QVERIFY(!securityRow(4, verified).buttonShown);
        QCOMPARE(securityRow(6, verified).buttonTitle, QStringLiteral("忘记交易密码"));
        // Across all seven step-3 sections buttonActs is true at kPhoneSection alone.
        for (int section = 0; section < 7; ++section)
            QCOMPARE(securityRow(section, verified).buttonActs, section == kPhoneSection);

        // An unverified user at step 0 sees the verify title on both identity rows and the bind
        // title on the card row.
        const SecurityListUser fresh = user(0, false);
        QCOMPARE(securityRow(0, fresh).buttonTitle, QStringLiteral("去认证"));
        QCOMPARE(securityRow(1, fresh).buttonTitle, QStringLiteral("去认证"));
        QCOMPARE(securityRow(2, fresh).buttonTitle, QStringLiteral("立即绑定"));

        SecurityListUser noPhone = verified;
        // A JSON null and an empty string both draw an empty detail, not the "****" that
        // maskedPhone("") gives.
        for (const QJsonValue &value : {QJsonValue(QJsonValue::Null), QJsonValue(QString())}) {
            noPhone.phone = value;
            QCOMPARE(securityRow(kPhoneSection, noPhone).detail, QString());
        }
        // "0" is treated like any other phone and masks to "0****".
        noPhone.phone = QJsonValue(QStringLiteral("0"));
        QCOMPARE(securityRow(kPhoneSection, noPhone).detail, QStringLiteral("0****"));
    }

    void securityTaps()
    {
        // The expected tap on an unverified user's identity rows: a segue to "authentication"
        // carrying no title.
        const SecurityTap authentication{SecurityTapKind::Segue, QStringLiteral("authentication"), {}};
        QCOMPARE(securityTap(0, user(0, false)), authentication);
        QCOMPARE(securityTap(1, user(0, false)), authentication);
        // A default SecurityTap means no action; a verified user's name row gives it.
        QCOMPARE(securityTap(0, user(3)), SecurityTap{});
        // At step 1 the card row goes through the step gate rather than a segue.
        QCOMPARE(securityTap(2, user(1)).kind, SecurityTapKind::Gate);
        QCOMPARE(securityTap(2, user(3)), (SecurityTap{SecurityTapKind::Segue, QStringLiteral("bank"), {}}));
        // A tap on the phone row itself does nothing; the phone is reached through the row's
        // button.
        QCOMPARE(securityTap(kPhoneSection, user(3)), SecurityTap{});
        // The three titles in row order 4, 5, 6; each password row's segue carries its title as
        // the third member, the `from` the password screen receives.
        const char *titles[] = {kChangeLoginPassword, kChangeTradePassword, kResetTradePassword};
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(securityTap(4 + i, user(3)),
                     (SecurityTap{SecurityTapKind::Segue, QStringLiteral("password"), QString::fromUtf8(titles[i])}));
        }
        // An empty string counts as a phone; only JSON null and undefined count as none, the split
        // securityListPhoneButton relies on.
        QVERIFY(hasPhone(QJsonValue(QString())));
        QVERIFY(!hasPhone(QJsonValue(QJsonValue::Null)));
        QVERIFY(!hasPhone(QJsonValue(QJsonValue::Undefined)));
    }
};

// Generates the main function that runs every test slot, each data-driven one once per row of its
// *_data slot.
QTEST_MAIN(TestAccountSecurityRules)
#include "tst_account_security_rules.moc"
