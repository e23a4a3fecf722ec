// The settings store: kept types, cross-type readings, the file backend.

#include "platform/core/settings_store.h"

#include <QDir>
#include <QFile>
#include <QJsonObject>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>

using namespace platform;

namespace {

// Keeps only the permission bits, so modes compare directly with 0600 or 0700. A failed stat gives
// 0, which never equals an expected mode.
mode_t modeOf(const QString &path)
{
    struct stat st = {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return 0;
    return st.st_mode & 0777;
}

// Lists the copies an unreadable store file is moved to, matched by their shared name prefix.
QStringList corruptCopies(const QString &folder)
{
    return QDir(folder).entryList({QStringLiteral("settings.cbor.corrupt-*")}, QDir::Files);
}

// Counts the warnings of the settings category while alive.
class WarningCounter
{
public:
    // qInstallMessageHandler takes a plain function pointer, so the handler is a captureless
    // lambda and the count lives in a static reset here. Messages are not passed on to the
    // previous handler while the counter lives. Two live counters would share one count.
    WarningCounter()
    {
        s_count = 0;
        m_previous = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &context, const QString &) {
            if (type == QtWarningMsg && QByteArray(context.category) == "vlk.settings")
                ++s_count;
        });
    }
    // Puts back the handler that was active when this counter was made.
    ~WarningCounter() { qInstallMessageHandler(m_previous); }
    [[nodiscard]] int count() const { return s_count; }

private:
    static inline int s_count = 0;
    QtMessageHandler m_previous;
};

// Makes every file write beyond `bytes` fail (EFBIG) while alive.
class FileSizeLimit
{
public:
    // Lowers only the soft limit and leaves the hard limit as it was. SIGXFSZ is ignored first,
    // because a write past the limit raises that signal, whose default action ends the process.
    // With the signal ignored, the write fails with EFBIG instead.
    explicit FileSizeLimit(rlim_t bytes)
    {
        ::getrlimit(RLIMIT_FSIZE, &m_previous);
        m_previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_previous;
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &m_previous);
        std::signal(SIGXFSZ, m_previousHandler);
    }

private:
    rlimit m_previous = {};
    void (*m_previousHandler)(int) = nullptr;
};

} // namespace

class TestSettingsStore : public QObject
{
    Q_OBJECT

private slots:
    void keepsValuesAsTheyWereSet()
    {
        // Each value is expected back in the type it was set with: text stays text even when it
        // looks like a number ("1000.50"), and a double stays a double.
        const auto store = SettingsStore::inMemory();
        store->setObject(QStringLiteral("13800000000"), QStringLiteral("phone"));
        store->setObject(12, QStringLiteral("int"));
        store->setObject(QStringLiteral("1000.50"), QStringLiteral("ableCount"));
        store->setObject(1000.5, QStringLiteral("sumAcount"));
        store->setBool(true, QStringLiteral("load"));
        store->setInteger(1465000000123456789, QStringLiteral("stamp"));

        QCOMPARE(store->objectForKey(QStringLiteral("phone")).typeId(), int(QMetaType::QString));
        // An int goes in and comes back as a 64-bit integer.
        QCOMPARE(store->objectForKey(QStringLiteral("int")), QVariant(qint64(12)));
        QCOMPARE(store->objectForKey(QStringLiteral("ableCount")), QVariant(QStringLiteral("1000.50")));
        QCOMPARE(store->objectForKey(QStringLiteral("sumAcount")), QVariant(1000.5));
        QCOMPARE(store->objectForKey(QStringLiteral("load")), QVariant(true));
        QCOMPARE(store->integerForKey(QStringLiteral("stamp")), qint64(1465000000123456789));
        QVERIFY(!store->objectForKey(QStringLiteral("missing")).isValid());

        // Integers in lists are kept as 64-bit ones, as a reopen gives them.
        store->setObject(QVariantList{1, QStringLiteral("2")}, QStringLiteral("list"));
        // The int 1 inside the list reads back as LongLong, the same as after reopening a file
        // store; the text "2" stays text.
        const QVariantList list = store->objectForKey(QStringLiteral("list")).toList();
        QCOMPARE(list.at(0).typeId(), int(QMetaType::LongLong));
        QCOMPARE(list.at(1).typeId(), int(QMetaType::QString));

        // Reply values go in as the plain values they carry.
        store->setObject(QJsonValue(QStringLiteral("x")), QStringLiteral("json"));
        // The QJsonValue wrapper is not kept; the string it carries is.
        QCOMPARE(store->objectForKey(QStringLiteral("json")), QVariant(QStringLiteral("x")));
    }

    void crossTypeReadings_data()
    {
        // Each row gives a stored value and what boolForKey, integerForKey and stringForKey should
        // return for it.
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<bool>("asBool");
        QTest::addColumn<qint64>("asInteger");
        QTest::addColumn<QString>("asString");
        // A null string, not an empty one, marks the rows that have no text reading.
        const QString null;
        QTest::newRow("text YES") << QVariant(QStringLiteral("YES")) << true << qint64(0) << "YES";
        QTest::newRow("text 1") << QVariant(QStringLiteral("1")) << true << qint64(1) << "1";
        QTest::newRow("text 0") << QVariant(QStringLiteral("0")) << false << qint64(0) << "0";
        QTest::newRow("text abc") << QVariant(QStringLiteral("abc")) << false << qint64(0) << "abc";
        // Numeric readings take the leading digits, so "12abc" reads as 12 and as true. "YES"
        // reads as true but as integer 0.
        QTest::newRow("text 12abc") << QVariant(QStringLiteral("12abc")) << true << qint64(12) << "12abc";
        QTest::newRow("number 1") << QVariant(1) << true << qint64(1) << "1";
        QTest::newRow("number 0") << QVariant(0) << false << qint64(0) << "0";
        QTest::newRow("number 12") << QVariant(12) << true << qint64(12) << "12";
        // A real truncates toward zero for the integer reading: 3.7 gives 3.
        QTest::newRow("real 3.7") << QVariant(3.7) << true << qint64(3) << "3.7";
        QTest::newRow("real 1.5") << QVariant(1.5) << true << qint64(1) << "1.5";
        QTest::newRow("bool true") << QVariant(true) << true << qint64(1) << "1";
        // Bytes, lists and absent values give no text at all, and they read as false and 0.
        QTest::newRow("bytes") << QVariant(QByteArray("1")) << false << qint64(0) << null;
        QTest::newRow("list") << QVariant(QVariantList{1}) << false << qint64(0) << null;
        QTest::newRow("absent") << QVariant() << false << qint64(0) << null;
    }
    void crossTypeReadings()
    {
        QFETCH(QVariant, stored);
        QFETCH(bool, asBool);
        QFETCH(qint64, asInteger);
        QFETCH(QString, asString);
        const auto store = SettingsStore::inMemory();
        store->setObject(stored, QStringLiteral("k"));
        QCOMPARE(store->boolForKey(QStringLiteral("k")), asBool);
        QCOMPARE(store->integerForKey(QStringLiteral("k")), asInteger);
        QCOMPARE(store->stringForKey(QStringLiteral("k")), asString);
        // QCOMPARE treats a null QString and an empty one as equal, so nullness is checked
        // separately.
        QCOMPARE(store->stringForKey(QStringLiteral("k")).isNull(), asString.isNull());
    }

    void keysAreCaseSensitiveAndRemovable()
    {
        const auto store = SettingsStore::inMemory();
        // Keys that differ only in case are separate entries.
        store->setObject(QStringLiteral("a"), QStringLiteral("userName"));
        store->setObject(QStringLiteral("b"), QStringLiteral("username"));
        QCOMPARE(store->stringForKey(QStringLiteral("userName")), QStringLiteral("a"));
        QCOMPARE(store->stringForKey(QStringLiteral("username")), QStringLiteral("b"));
        QCOMPARE(store->keys().size(), 2);

        store->removeObjectForKey(QStringLiteral("userName"));
        QVERIFY(!store->contains(QStringLiteral("userName")));
        QVERIFY(store->contains(QStringLiteral("username")));
        // Storing nothing (an invalid value or a JSON null) removes the key.
        store->setObject(QVariant(), QStringLiteral("username"));
        QVERIFY(!store->contains(QStringLiteral("username")));
        store->setObject(QStringLiteral("c"), QStringLiteral("x"));
        store->setObject(QJsonValue(QJsonValue::Null), QStringLiteral("x"));
        QVERIFY(store->dictionaryRepresentation().isEmpty());
        // A missing key gives a null QByteArray.
        QVERIFY(store->dataForKey(QStringLiteral("x")).isNull());
    }

    void standardIsInMemoryUntilReplaced()
    {
        // After nullptr, standard() still returns a working in-memory store, as the next two lines
        // show.
        SettingsStore::setStandard(nullptr);
        SettingsStore::standard().setObject(1, QStringLiteral("k"));
        QVERIFY(SettingsStore::standard().contains(QStringLiteral("k")));
        auto fresh = SettingsStore::inMemory();
        SettingsStore *raw = fresh.get();
        // From here the store is owned by standard; the raw pointer is kept only to compare
        // identity.
        SettingsStore::setStandard(std::move(fresh));
        QCOMPARE(&SettingsStore::standard(), raw);
        QVERIFY(!SettingsStore::standard().contains(QStringLiteral("k")));
        // Reset again so later tests do not inherit this store.
        SettingsStore::setStandard(nullptr);
    }

    void fileKeepsTypesThroughReopen()
    {
        QTemporaryDir tmp;
        // Neither data nor data/vlk exists yet, so openFile is expected to create both folders.
        const QString folder = tmp.filePath(QStringLiteral("data/vlk"));
        const QString path = folder + QStringLiteral("/settings.cbor");
        const QVariantMap voucher{{QStringLiteral("ids"), QVariantList{1, 2}}, {QStringLiteral("sum"), 20.5}};
        {
            const auto store = SettingsStore::openFile(path);
            store->setObject(QStringLiteral("13800000000"), QStringLiteral("phone"));
            // A number with the same digits as the "phone" text stays a 64-bit integer, while that
            // text stays text.
            store->setObject(13800000000LL, QStringLiteral("phoneNumber"));
            // 3.0 is a whole number but is expected back as a Double, not an integer.
            store->setObject(3.0, QStringLiteral("real"));
            store->setObject(QStringLiteral("12"), QStringLiteral("text"));
            // Three bytes, including a NUL and 0xff, compared byte for byte after the reopen.
            store->setObject(QByteArray("\x00\x01\xff", 3), QStringLiteral("cookies"));
            store->setBool(false, QStringLiteral("load"));
            // Written as -9223372036854775807 - 1 because the literal 9223372036854775808 does not
            // fit in a signed 64-bit type.
            store->setInteger(-9223372036854775807LL - 1, QStringLiteral("min"));
            store->setObject(voucher, QStringLiteral("voucherdic"));
            store->setObject(QStringLiteral("gone"), QStringLiteral("removed"));
            // Removed before the first write, so it never reaches the file.
            store->removeObjectForKey(QStringLiteral("removed"));
            QVERIFY(store->synchronize());
        }
        // The file is expected at 0600 and both created folders at 0700.
        QCOMPARE(modeOf(path), mode_t(0600));
        QCOMPARE(modeOf(folder), mode_t(0700));
        QCOMPARE(modeOf(tmp.filePath(QStringLiteral("data"))), mode_t(0700));

        const auto store = SettingsStore::openFile(path);
        QCOMPARE(store->objectForKey(QStringLiteral("phone")), QVariant(QStringLiteral("13800000000")));
        QCOMPARE(store->objectForKey(QStringLiteral("phoneNumber")), QVariant(qint64(13800000000LL)));
        QCOMPARE(store->objectForKey(QStringLiteral("real")).typeId(), int(QMetaType::Double));
        QCOMPARE(store->objectForKey(QStringLiteral("text")).typeId(), int(QMetaType::QString));
        QCOMPARE(store->dataForKey(QStringLiteral("cookies")), QByteArray("\x00\x01\xff", 3));
        QCOMPARE(store->objectForKey(QStringLiteral("load")), QVariant(false));
        QCOMPARE(store->integerForKey(QStringLiteral("min")), std::numeric_limits<qint64>::min());
        const QVariantMap readVoucher = store->objectForKey(QStringLiteral("voucherdic")).toMap();
        QCOMPARE(readVoucher, voucher);
        QCOMPARE(readVoucher.value(QStringLiteral("ids")).toList().first().typeId(), int(QMetaType::LongLong));
        QCOMPARE(readVoucher.value(QStringLiteral("sum")), QVariant(20.5));
        QCOMPARE(readVoucher.value(QStringLiteral("ids")).toList().size(), 2);
        QVERIFY(!store->contains(QStringLiteral("removed")));
        // Eight keys: phone, phoneNumber, real, text, cookies, load, min and voucherdic.
        QCOMPARE(store->keys().size(), 8);

        // A file left readable by others is tightened on the next write.
        QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther));
        store->setInteger(1, QStringLiteral("step"));
        QVERIFY(store->synchronize());
        QCOMPARE(modeOf(path), mode_t(0600));
    }

    void fileWritesWithoutExplicitSynchronize()
    {
        QTemporaryDir tmp;
        const QString path = tmp.filePath(QStringLiteral("settings.cbor"));
        auto store = SettingsStore::openFile(path);
        store->setObject(QStringLiteral("a"), QStringLiteral("first"));
        store->setObject(QStringLiteral("b"), QStringLiteral("second"));
        // Two sets made before the event loop runs leave the file unwritten. The write is expected
        // once the loop turns, which QTRY_VERIFY drives.
        QVERIFY(!QFile::exists(path)); // batched until the event loop turns
        QTRY_VERIFY(QFile::exists(path));
        QCOMPARE(SettingsStore::openFile(path)->keys().size(), 2);

        // Changes still pending when the store goes are written then.
        store->setObject(QStringLiteral("c"), QStringLiteral("third"));
        // Destroying the store writes the pending change, so a fresh store on the same path can
        // read it.
        store.reset();
        QCOMPARE(SettingsStore::openFile(path)->stringForKey(QStringLiteral("third")), QStringLiteral("c"));
    }

    // Setting a key to the value it holds (same type) is no change: nothing
    // is written. A value of another type is a change.
    void sameValueWritesNothing()
    {
        // The file is removed after a synchronize below, so any later write shows up as the file
        // coming back.
        QTemporaryDir tmp;
        const QString path = tmp.filePath(QStringLiteral("settings.cbor"));
        auto store = SettingsStore::openFile(path);
        store->setBool(true, QStringLiteral("flag"));
        store->setObject(QStringLiteral("2"), QStringLiteral("show"));
        QVERIFY(store->synchronize());
        QVERIFY(QFile::remove(path));

        store->setBool(true, QStringLiteral("flag"));
        store->setObject(QStringLiteral("2"), QStringLiteral("show"));
        // Delivers posted events, where a batched write would run. The file stays absent, so
        // repeating the same values and types counted as no change.
        QCoreApplication::sendPostedEvents();
        QVERIFY(!QFile::exists(path));

        // An integer 1 over a stored bool true is a different type, so it counts as a change and
        // is written. The type read back from the file must match the in-memory one.
        store->setInteger(1, QStringLiteral("flag"));
        QCoreApplication::sendPostedEvents();
        QVERIFY(QFile::exists(path));
        QCOMPARE(SettingsStore::openFile(path)->objectForKey(QStringLiteral("flag")).typeId(),
                 store->objectForKey(QStringLiteral("flag")).typeId());
    }

    void failedWriteKeepsPreviousContent()
    {
        QTemporaryDir tmp;
        const QString path = tmp.filePath(QStringLiteral("settings.cbor"));
        const auto store = SettingsStore::openFile(path);
        store->setObject(QStringLiteral("kept"), QStringLiteral("userName"));
        QVERIFY(store->synchronize());
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray before = file.readAll();
        file.close();

        // 64 KiB of data takes the file well past the 4096-byte limit set below.
        store->setObject(QByteArray(64 * 1024, 'x'), QStringLiteral("big"));
        {
            const FileSizeLimit limit(4096);
            // The write must fail while the limit holds, and synchronize must report false.
            QVERIFY(!store->synchronize());
        }
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), before);
        file.close();
        // No temporary file is left behind, and the change is still pending.
        QCOMPARE(QDir(tmp.path()).entryList(QDir::Files), QStringList{QStringLiteral("settings.cbor")});
        // With the limit gone, the next synchronize writes the same pending change.
        QVERIFY(store->synchronize());
        QVERIFY(SettingsStore::openFile(path)->contains(QStringLiteral("big")));
    }

    void interruptedWriteKeepsPreviousContent()
    {
        QTemporaryDir tmp;
        const QString path = tmp.filePath(QStringLiteral("settings.cbor"));
        {
            const auto store = SettingsStore::openFile(path);
            store->setObject(QStringLiteral("kept"), QStringLiteral("userName"));
            QVERIFY(store->synchronize());
        }
        // A writer that dies before its commit, and a stray temporary file.
        {
            // A QSaveFile destroyed without commit() discards what it wrote, leaving the target
            // file as it was.
            QSaveFile half(path);
            QVERIFY(half.open(QIODevice::WriteOnly));
            half.write("\xa1garbage");
        }
        // A leftover file next to the store with a suffix on its name; opening must treat it
        // neither as the store nor as corruption.
        QFile stray(path + QStringLiteral(".XyZ123"));
        QVERIFY(stray.open(QIODevice::WriteOnly));
        stray.write("junk");
        stray.close();

        const WarningCounter warnings;
        QCOMPARE(SettingsStore::openFile(path)->stringForKey(QStringLiteral("userName")), QStringLiteral("kept"));
        // Neither the uncommitted write nor the stray file produced a settings warning.
        QCOMPARE(warnings.count(), 0);
    }

    void unreadableFileIsKeptAsideAndStoreStartsEmpty_data()
    {
        // Each row is file content that cannot be read as a settings map: plain text, a cut-off
        // map, a value that is not a map, and no bytes at all.
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("garbage") << QByteArray("not cbor at all");
        QTest::newRow("truncated map") << QByteArray("\xa2\x61k", 3);
        QTest::newRow("not a map") << QByteArray("\x01", 1);
        QTest::newRow("empty file") << QByteArray();
    }
    void unreadableFileIsKeptAsideAndStoreStartsEmpty()
    {
        QFETCH(QByteArray, content);
        QTemporaryDir tmp;
        const QString path = tmp.filePath(QStringLiteral("settings.cbor"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
        file.close();

        const WarningCounter warnings;
        {
            // Opening such a file gives an empty store, and a synchronize then writes a fresh file
            // in its place.
            const auto store = SettingsStore::openFile(path);
            QVERIFY(store->keys().isEmpty());
            store->setObject(QStringLiteral("new"), QStringLiteral("userName"));
            QVERIFY(store->synchronize());
        }
        const QStringList aside = corruptCopies(tmp.path());
        // Exactly one copy is set aside, and it holds the unreadable bytes unchanged.
        QCOMPARE(aside.size(), 1);
        QFile kept(tmp.filePath(aside.first()));
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), content);

        // The fresh file reads back, and nothing more is logged.
        QCOMPARE(SettingsStore::openFile(path)->stringForKey(QStringLiteral("userName")), QStringLiteral("new"));
        // The single warning came from the first open; reopening the fresh file logs nothing more.
        QCOMPARE(warnings.count(), 1);
    }

    void defaultFilePathIsInTheDataFolder()
    {
        QVERIFY(SettingsStore::defaultFilePath().endsWith(QStringLiteral("/settings.cbor")));
    }
};

QTEST_GUILESS_MAIN(TestSettingsStore)
#include "tst_core_settings_store.moc"
