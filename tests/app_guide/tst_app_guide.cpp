// The first-launch guide: shown once, remembered under "show", closed by the
// skip and start buttons with one report to its delegate; later launches only
// allow the home page's advert. Pictures that cannot be read and an empty
// list of pictures.

#include "app/guide/ks_guide_manager.h"
#include "app/guide/ks_guide_view_cell.h"
#include "platform/core/first_frame.h"
#include "platform/core/picture_decode.h"
#include "platform/core/settings_store.h"
#include "platform/kit/application.h"
#include "platform/kit/image_named.h"
#include "platform/kit/kit_test_support.h"
#include "platform/kit/window.h"
#include "platform/ui/image_view.h"

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

namespace {

// True when the PNG at `path` is 8-bit RGB of `size` whose every row is
// stored without a filter: undoing libpng's filters (mostly Paeth) was half
// of the first page's decode on the first launch.
bool rowsStoredUnfiltered(const QString &path, QSize size)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray png = file.readAll();
    const auto be32 = [&png](qsizetype at) {
        quint32 value = 0;
        for (qsizetype i = 0; i < 4; ++i)
            value = value << 8 | quint8(png.at(at + i));
        return value;
    };
    QByteArray stream;
    int colourType = -1;
    for (qsizetype at = 8; at + 12 <= png.size();) {
        const qsizetype length = be32(at);
        const QByteArray type = png.mid(at + 4, 4);
        if (type == "IHDR" && length >= 13)
            colourType = quint8(png.at(at + 8 + 9));
        else if (type == "IDAT")
            stream += png.mid(at + 8, length);
        at += 12 + length;
    }
    const qsizetype stride = 1 + 3 * qsizetype(size.width());
    const quint32 expected = quint32(stride * size.height());
    // qUncompress reads the length it expects ahead of the zlib stream.
    QByteArray sized;
    for (int shift = 24; shift >= 0; shift -= 8)
        sized.append(char((expected >> shift) & 0xff));
    const QByteArray rows = qUncompress(sized + stream);
    if (colourType != 2 || rows.size() != qsizetype(expected))
        return false;
    for (qsizetype row = 0; row < size.height(); ++row) {
        if (rows.at(row * stride) != 0)
            return false;
    }
    return true;
}

class RecordingDelegate final : public QObject, public KSGuideManagerDelegate
{
public:
    int told = 0;
    void didKSGuideManager(KSGuideManager *manager) override
    {
        QCOMPARE(manager, KSGuideManager::shared());
        ++told;
    }
};

// The bundled guide on `fixture`'s window, reporting to `delegate`, once
// the window is active and takes the keys; nullptr if it never is.
KSGuideCollectionView *showGuideForTheKeys(kit::test::KitFixture &fixture, RecordingDelegate &delegate)
{
    KSGuideManager *guide = KSGuideManager::shared();
    guide->setDelegate(&delegate);
    guide->showGuideViewWithImages(KSGuideManager::bundledGuideImages());
    return QTest::qWaitForWindowActive(&fixture.window()) ? guide->view() : nullptr;
}

platform::SettingsStore &settings()
{
    return platform::SettingsStore::standard();
}

QString show()
{
    return settings().stringForKey(QString::fromLatin1(kGuideShowKey));
}

bool advertAllowedWritten()
{
    return settings().contains(QString::fromLatin1(kIsCreatHomePageAdvViewKey));
}

} // namespace

class TestAppGuide : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        platform::SettingsStore::setStandard(platform::SettingsStore::inMemory());
        // Shown after the launch unless a test says otherwise.
        platform::FirstFrame::markPainted();
    }
    void cleanup() { KSGuideManager::shared()->reset(); }

    // A fresh install: three pages, skip on the first two, start on the last;
    // either button closes the guide with one report, and the guide never
    // comes back.
    void firstLaunchShowsOnceAndReportsOnce_data()
    {
        QTest::addColumn<int>("page");
        QTest::newRow("skip on page 1") << 0;
        QTest::newRow("start on page 3") << 2;
    }
    void firstLaunchShowsOnceAndReportsOnce()
    {
        QFETCH(int, page);
        kit::test::KitFixture fixture;
        RecordingDelegate delegate;
        KSGuideManager *guide = KSGuideManager::shared();
        guide->setDelegate(&delegate);

        // The bundled pictures ship inside the program and are real pictures.
        for (const QString &path : KSGuideManager::bundledGuideImages())
            QVERIFY2(!QImage(path).isNull(), qPrintable(path));
        QVERIFY(!kit::imageNamed(QStringLiteral("tiaoguoButton")).isNull());

        // A launch: the first frame is still to come.
        platform::FirstFrame::resetForTests();
        guide->showGuideViewWithImages(KSGuideManager::bundledGuideImages());
        KSGuideCollectionView *pager = guide->view();
        QVERIFY(pager && pager->isVisible());
        QCOMPARE(guide->window(), &fixture.window());
        // Only the first page is decoded before the first frame, the others
        // once it is painted; each is laid out at its shown size at once.
        for (int i = 0; i < 3; ++i)
            QCOMPARE(pager->cellAt(i)->imageView()->image().isNull(), i > 0);
        QCOMPARE(pager->cellAt(2)->imageView()->size(), pager->cellAt(0)->imageView()->size());
        platform::FirstFrame::markPainted();
        QCOMPARE(pager->numberOfItems(), 3);
        QCOMPARE(show(), QStringLiteral("1"));
        QVERIFY(!advertAllowedWritten());
        QCOMPARE(guide->pageControl()->numberOfPages(), 3);
        QVERIFY(guide->pageControl()->geometry().bottom() < 0);

        for (int i = 0; i < 3; ++i) {
            KSGuideViewCell *cell = pager->cellAt(i);
            QCOMPARE(cell->deleteButton()->isVisibleTo(cell), i < 2);
            QCOMPARE(cell->button()->isVisibleTo(cell), i == 2);
            QVERIFY(!cell->imageView()->image().isNull());
            // Each page is held at the size it is shown, not whole.
            QCOMPARE(cell->imageView()->image().size(), cell->imageView()->size());
        }

        pager->scrollToPage(page);
        QCOMPARE(guide->pageControl()->currentPage(), page);
        KSGuideViewCell *cell = pager->cellAt(page);
        QVERIFY(kit::test::tap(page == 2 ? static_cast<QWidget *>(cell->button()) : cell->deleteButton()));
        kit::test::processEvents();
        QCOMPARE(delegate.told, 1);
        QVERIFY(!guide->view());
        QVERIFY(!guide->window());

        guide->deleteNow();
        guide->nextButtonHandler();
        guide->showGuideViewWithImages(KSGuideManager::bundledGuideImages());
        QCOMPARE(delegate.told, 1);
        QVERIFY(!guide->view());
        QVERIFY(settings().boolForKey(QString::fromLatin1(kIsCreatHomePageAdvViewKey)));
    }

    // At a desktop the arrow keys and the wheel turn the pages (a notch a
    // page, a touchpad's small steps gathered into notches, never past the
    // first or the last page), also while Tab has put the keys on a page's
    // button; Esc does not close the guide; Enter does only on the last page,
    // where it presses "开始使用" once, also when held down.
    void keysAndWheelTurnThePages()
    {
        kit::test::KitFixture fixture;
        RecordingDelegate delegate;
        KSGuideCollectionView *pager = showGuideForTheKeys(fixture, delegate);
        QVERIFY(pager);
        KSGuideManager *guide = KSGuideManager::shared();
        const auto page = [guide] { return guide->pageControl()->currentPage(); };
        // A wheel turn over the page's picture.
        const auto wheel = [&fixture](int delta) {
            kit::test::wheelThroughWindow(&fixture.window(), QPoint(100, 300), delta);
        };

        kit::test::keyThroughWindow(Qt::Key_Return);
        kit::test::keyThroughWindow(Qt::Key_Escape);
        QVERIFY(guide->view());
        kit::test::keyThroughWindow(Qt::Key_Right);
        QCOMPARE(page(), 1);
        kit::test::keyThroughWindow(Qt::Key_Left);
        kit::test::keyThroughWindow(Qt::Key_Left);
        QCOMPARE(page(), 0);
        kit::test::keyThroughWindow(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), pager->cellAt(0)->deleteButton());
        kit::test::keyThroughWindow(Qt::Key_Down);
        QCOMPARE(page(), 1);
        QCOMPARE(QApplication::focusWidget(), pager);
        kit::test::keyThroughWindow(Qt::Key_Up);
        QCOMPARE(page(), 0);

        wheel(-120);
        QCOMPARE(page(), 1);
        wheel(-60);
        QCOMPARE(page(), 1);
        wheel(-60);
        QCOMPARE(page(), 2);
        wheel(-240);
        QCOMPARE(page(), 2);
        wheel(120);
        QCOMPARE(page(), 1);
        kit::test::keyThroughWindow(Qt::Key_Right);
        kit::test::keyThroughWindow(Qt::Key_Right);
        QCOMPARE(page(), 2);
        QCOMPARE(delegate.told, 0);
        kit::test::holdKeyThroughWindow(Qt::Key_Return, 4);
        QCOMPARE(delegate.told, 1);
        QVERIFY(!guide->view());
    }

    // Enter on the skip button that Tab reached skips, as a click does.
    void enterPressesTheButtonTabReached()
    {
        kit::test::KitFixture fixture;
        RecordingDelegate delegate;
        KSGuideCollectionView *pager = showGuideForTheKeys(fixture, delegate);
        QVERIFY(pager);
        KSGuideManager *guide = KSGuideManager::shared();
        kit::test::keyThroughWindow(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), pager->cellAt(0)->deleteButton());
        kit::test::keyThroughWindow(Qt::Key_Return);
        QCOMPARE(delegate.told, 1);
        QVERIFY(!guide->view());
    }

    // What "show" holds at a launch decides: a count of one means no guide,
    // only the advert is allowed; anything that is not a number counts as
    // never shown.
    void laterLaunches_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<bool>("shown");
        QTest::newRow("shown once") << QVariant(QStringLiteral("1")) << false;
        QTest::newRow("shown once, as a number") << QVariant(1) << false;
        QTest::newRow("not a number") << QVariant(QStringLiteral("x")) << true;
    }
    void laterLaunches()
    {
        QFETCH(QVariant, stored);
        QFETCH(bool, shown);
        kit::test::KitFixture fixture;
        RecordingDelegate delegate;
        KSGuideManager::shared()->setDelegate(&delegate);
        settings().setObject(stored, QString::fromLatin1(kGuideShowKey));

        KSGuideManager::shared()->showGuideViewWithImages(KSGuideManager::bundledGuideImages());
        QCOMPARE(KSGuideManager::shared()->view() != nullptr, shown);
        QVERIFY(settings().boolForKey(QString::fromLatin1(kIsCreatHomePageAdvViewKey)));
        QCOMPARE(show(), QStringLiteral("1"));
        QCOMPARE(delegate.told, 0);
    }

    void shownSize_data()
    {
        QTest::addColumn<QSizeF>("picture");
        QTest::addColumn<QSizeF>("shown");
        const QSizeF screen(375, 667);
        QTest::newRow("narrower: cut top and bottom") << QSizeF(375, 1000) << QSizeF(375, 1000);
        QTest::newRow("narrower, scaled up") << QSizeF(150, 300) << QSizeF(375, 750);
        QTest::newRow("wider: cut at the sides") << QSizeF(750, 667) << QSizeF(750, 667);
        QTest::newRow("same proportions") << QSizeF(750, 1334) << screen;
        QTest::newRow("no picture") << QSizeF(0, 0) << screen;
        QTest::newRow("no width") << QSizeF(0, 500) << screen;
        QTest::newRow("invalid") << QSizeF() << screen;
    }
    void shownSize()
    {
        QFETCH(QSizeF, picture);
        QFETCH(QSizeF, shown);
        const QSizeF size = KSGuideManager::adapterSizeImageSize_compareSize(picture, QSizeF(375, 667));
        QCOMPARE(size, shown);
    }

    // The bundled pages are stored at the size each screen shows them, and
    // opaque: the first is decoded before the first frame, and a larger one
    // would be read whole and scaled down, a transparent one converted to be
    // drawn.
    void bundledPagesStoredAtTheirShownSize_data()
    {
        QTest::addColumn<QSize>("screen");
        QTest::newRow("320x568") << kit::kScreen320x568;
        QTest::newRow("375x667") << kit::kScreen375x667;
        QTest::newRow("414x736") << kit::kScreen414x736;
    }
    void bundledPagesStoredAtTheirShownSize()
    {
        QFETCH(QSize, screen);
        kit::test::KitFixture fixture(screen);
        const QStringList pages = KSGuideManager::bundledGuideImages();
        QCOMPARE(pages.size(), 3);
        for (const QString &page : pages) {
            platform::PictureDecoder decoder(page);
            QCOMPARE(decoder.storedSize(), screen);
            QCOMPARE(decoder.read(screen).format(), QImage::Format_RGB32);
            QVERIFY2(rowsStoredUnfiltered(page, screen), qPrintable(page));
        }
        QCOMPARE(QSet<QString>(pages.begin(), pages.end()).size(), 3);
    }

    // The guide is opaque: the screen under it is not painted while it
    // covers the window (the first launch's first frame is the guide alone).
    void screenUnderTheGuideIsNotPainted()
    {
        struct PaintCounter final : QWidget
        {
            using QWidget::QWidget;
            int paints = 0;
            void paintEvent(QPaintEvent *) override { ++paints; }
        };
        kit::test::KitFixture fixture;
        auto *under = new PaintCounter(&fixture.window());
        under->setGeometry(QRect(QPoint(0, 0), fixture.window().size()));
        under->show();
        under->raise();
        QVERIFY(QTest::qWaitForWindowExposed(&fixture.window()));
        fixture.window().repaint();
        QVERIFY(under->paints > 0);
        KSGuideManager::shared()->showGuideViewWithImages(KSGuideManager::bundledGuideImages());
        QVERIFY(KSGuideManager::shared()->view());
        under->paints = 0;
        fixture.window().repaint();
        QCOMPARE(under->paints, 0);
        delete under;
    }

    // A missing file and a file that is no picture are shown at the screen's
    // size, centred; the pages still page and close.
    void unreadablePicturesFillTheScreen()
    {
        kit::test::KitFixture fixture;
        QTemporaryDir dir;
        const QString garbage = dir.filePath(QStringLiteral("guid_2.png"));
        {
            QFile file(garbage);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("not a picture");
        }
        const QStringList images{dir.filePath(QStringLiteral("missing.png")), garbage};
        KSGuideManager::shared()->showGuideViewWithImages(images);
        KSGuideCollectionView *pager = KSGuideManager::shared()->view();
        QVERIFY(pager);
        for (int i = 0; i < 2; ++i)
            QCOMPARE(pager->cellAt(i)->imageView()->geometry(), QRect(0, 0, 375, 667));
        QVERIFY(pager->cellAt(1)->button()->isVisibleTo(pager->cellAt(1)));
    }

    // No pictures: nothing to close it with, so the guide ends at once, after
    // the caller's own set-up, and reports once.
    void emptyListClosesAtOnce()
    {
        kit::test::KitFixture fixture;
        RecordingDelegate delegate;
        KSGuideManager::shared()->setDelegate(&delegate);
        KSGuideManager::shared()->showGuideViewWithImages({});
        QCOMPARE(show(), QStringLiteral("1"));
        QCOMPARE(delegate.told, 0);
        kit::test::advance(0);
        QCOMPARE(delegate.told, 1);
        QVERIFY(!KSGuideManager::shared()->window());
        KSGuideManager::shared()->showGuideViewWithImages({});
        kit::test::advance(0);
        QCOMPARE(delegate.told, 1);
    }

    // The delegate is held weakly: one that is gone is not told.
    void goneDelegateIsNotTold()
    {
        kit::test::KitFixture fixture;
        auto *delegate = new RecordingDelegate;
        KSGuideManager::shared()->setDelegate(delegate);
        KSGuideManager::shared()->showGuideViewWithImages(KSGuideManager::bundledGuideImages());
        delete delegate;
        QVERIFY(!KSGuideManager::shared()->delegate());
        KSGuideManager::shared()->deleteNow();
        QVERIFY(!KSGuideManager::shared()->view());
    }
};

QTEST_MAIN(TestAppGuide)
#include "tst_app_guide.moc"
