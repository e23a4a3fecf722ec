// The screen half of the hostile table, over every screen the headless walk
// reaches: the walk's own steps (program/all_areas.h) run in-process under
// the virtual clock while every path of the fake server answers with one kind
// of hostile reply (sign-in alone stays sound, so that the signed-in screens
// are reached; a reply keeps the product id by which the product page knows
// its own, so that the page's figures are reached too). After each step
// every visible label, button, field, toast and alert is read: none may show
// garbage, an alert has a message, and once the clock has run past the
// toasts' own time limits no toast is left up. The kinds come in groups, one
// test function each, so that ctest runs them side by side.
#include "tests/hostile/hostile_replies.h"
#include "tests/hostile/hostile_rows.h"
#include "tests/hostile/shown_texts.h"
#include "tests/support/hostile_screen_test.h"
#include "tests/support/screen_probes.h"

#include "app/launch/app_delegate.h"
#include "platform/kit/alert.h"
#include "program/all_areas.h"

#include <QtTest>

using test_support::AppFixture;

namespace {

// Paths that stay sound: the walk signs in through them.
const QStringList kSoundPaths{QStringLiteral("Sso/doLogin")};
// Keys that keep their good values: the ids a screen matches its reply by.
const QStringList kKeptKeys{QStringLiteral("pid")};

// Past every toast's own time limit.
constexpr qint64 kToastLimitMs = 120000;

} // namespace

class TestHostileWalk final : public test_support::HostileScreenTest
{
    Q_OBJECT

    // The whole walk under each of `kinds`; fails with everything shown that
    // should not be, step by step.
    void walkUnder(const QList<hostile::Kind> &kinds)
    {
        QStringList found;
        for (const hostile::KindInfo &info : hostile::kinds()) {
            if (!kinds.contains(info.kind))
                continue;
            AppFixture phone;
            for (auto it = goodReplies().cbegin(); it != goodReplies().cend(); ++it) {
                if (!kSoundPaths.contains(it.key()))
                    phone.fx.server().override(it.key(), hostile::replyOf(info.kind, it.value(), kKeptKeys));
            }
            hostile::setTimeoutFor(info.kind);
            phone.showRoot(true);
            AppDelegate delegate(&phone.kit.window());
            const launch::WalkContext walk(delegate);
            const QList<launch::WalkStep> steps = allWalkSteps(walk);
            QVERIFY(!steps.isEmpty());
            int reached = 0;
            for (const launch::WalkStep &step : steps) {
                const bool shown = step.action();
                QVERIFY2(test_support::settle(phone), qPrintable(step.name));
                if (!shown || !step.screenshot)
                    continue;
                ++reached;
                const QString context = QStringLiteral("%1, %2: ").arg(QString::fromUtf8(info.name), step.name);
                found += hostile::garbageShown(phone, context);
                kit::test::advance(kToastLimitMs);
                QVERIFY(test_support::settle(phone));
                for (const QString &toast : test_support::toastTexts(phone))
                    found.append(context + QStringLiteral("toast left up: ") + toast);
            }
            qInfo("%s: %d of %lld steps reached their screen", info.name, reached, qlonglong(steps.size()));
            kit::AlertPresenter::instance().dismissAll();
        }
        found.removeDuplicates();
        // One line each: a test message is cut short.
        for (const QString &line : std::as_const(found))
            qWarning("shown: %s", qPrintable(line));
        QVERIFY2(found.isEmpty(), qPrintable(QStringLiteral("%1 texts shown that should not be (listed above)").arg(found.size())));
    }

private slots:
    void swappedTypes() { walkUnder({hostile::Kind::SwappedTypes}); }
    void containersForScalars() { walkUnder({hostile::Kind::Containers}); }
    void nullValues() { walkUnder({hostile::Kind::NullLeaves, hostile::Kind::NullContent}); }
    void missingContent()
    {
        walkUnder({hostile::Kind::MissingKeys, hostile::Kind::StatusOnly, hostile::Kind::EmptyObject,
                   hostile::Kind::ListAtTop});
    }
    void outOfRangeNumbers() { walkUnder({hostile::Kind::OutOfRange}); }
    // Of the transport failures, the ones that end differently: an error
    // reply, no reply in time, no reply at all.
    void transportFailures()
    {
        walkUnder({hostile::Kind::Http500Html, hostile::Kind::Slow, hostile::Kind::Dropped});
    }
};

QTEST_MAIN(TestHostileWalk)
#include "tst_hostile_walk.moc"
