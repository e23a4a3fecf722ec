// Pictures decoded only as large as they are shown, through the one decoder
// that named pictures, the image loader, the guide and the chat share: the
// size asked for (and when the picture is decoded whole instead), from files
// and bytes, a camera's photo turned as its EXIF orientation says, and
// bundled PNGs read without Qt loading its image-format plugins (which it
// does to ask each of them about a picture).

#include "platform/core/picture_decode.h"
#include "platform/kit/image_named.h"
#include "tests/support/camera_photo.h"

#include <QBuffer>
#include <QFile>
#include <QGuiApplication>
#include <QImageWriter>
#include <QTemporaryFile>
#include <QTest>

namespace {

// Image-format plugins mapped into this process.
int imageFormatPluginsLoaded()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        return -1;
    return int(maps.readAll().count("/imageformats/"));
}

QByteArray encoded(QSize size, const char *format)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    return writer.write(image) ? bytes : QByteArray();
}

} // namespace

class TestPictureDecode : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // First: nothing before it may have decoded a picture.
    void bundledPngsLoadNoImageFormatPlugin()
    {
        QCOMPARE(imageFormatPluginsLoaded(), 0);
        QVERIFY(!kit::imageNamed(QStringLiteral("aboutKRV")).isNull());
        QCOMPARE(kit::imageNamed(QStringLiteral("platformIntroductionPicture"), QSize(375, 200), Qt::KeepAspectRatio)
                     .size(),
                 QSize(375, 200));
        platform::PictureDecoder guide(QStringLiteral(":/guide/guid_1.png"));
        QVERIFY(guide.storedSize().isValid());
        QVERIFY(!guide.read(guide.storedSize() / 2).isNull());
        // Bytes (as the image loader has them): a bundled picture's, since
        // encoding one here would load the plugins itself.
        QFile file(QStringLiteral(":/guide/guid_2.png"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QBuffer buffer;
        buffer.setData(file.readAll());
        buffer.open(QIODevice::ReadOnly);
        QCOMPARE(platform::PictureDecoder(&buffer).read(QSize(20, 10)).size(), QSize(20, 10));
        QCOMPARE(imageFormatPluginsLoaded(), 0);
    }

    void decodedSizes_data()
    {
        QTest::addColumn<QByteArray>("format");
        QTest::addColumn<QSize>("wanted");
        QTest::addColumn<QSize>("decoded");
        // Stored: 400 x 200.
        for (const char *format : {"png", "jpeg"}) {
            const auto row = [&](const char *name, QSize wanted, QSize decoded) {
                QTest::addRow("%s, %s", format, name) << QByteArray(format) << wanted << decoded;
            };
            row("smaller", QSize(100, 50), QSize(100, 50));
            row("one side as stored", QSize(400, 100), QSize(400, 100));
            row("its own size", QSize(400, 200), QSize(400, 200));
            row("larger on one side: whole", QSize(500, 100), QSize(400, 200));
            row("larger: whole", QSize(800, 400), QSize(400, 200));
            row("empty: whole", QSize(0, 10), QSize(400, 200));
            row("invalid: whole", QSize(), QSize(400, 200));
        }
    }

    // What is asked for, from a file and from bytes; a picture that is no
    // picture decodes to nothing.
    void decodedSizes()
    {
        QFETCH(QByteArray, format);
        QFETCH(QSize, wanted);
        QFETCH(QSize, decoded);
        const QByteArray bytes = encoded(QSize(400, 200), format.constData());
        QVERIFY(!bytes.isEmpty());
        QBuffer buffer;
        buffer.setData(bytes);
        buffer.open(QIODevice::ReadOnly);
        platform::PictureDecoder fromBytes(&buffer);
        QCOMPARE(fromBytes.storedSize(), QSize(400, 200));
        QSize seen;
        const QImage image = fromBytes.read([&](const QSize &stored) {
            seen = stored;
            return wanted;
        });
        QCOMPARE(seen, QSize(400, 200));
        QCOMPARE(image.size(), decoded);

        QTemporaryFile file;
        QVERIFY(file.open());
        file.write(bytes);
        file.close();
        QCOMPARE(platform::PictureDecoder(file.fileName()).read(wanted).size(), decoded);

        QBuffer junk;
        junk.setData("not a picture");
        junk.open(QIODevice::ReadOnly);
        platform::PictureDecoder none(&junk);
        QVERIFY(!none.storedSize().isValid());
        QVERIFY(none.read(wanted).isNull());
        QVERIFY(platform::PictureDecoder(QStringLiteral("/no/such/picture.png")).read(wanted).isNull());
    }

    void turnedAsStored_data()
    {
        QTest::addColumn<int>("orientation");
        QTest::addColumn<bool>("turn");
        QTest::addColumn<QSize>("wanted");
        QTest::addColumn<QSize>("decoded");
        QTest::addColumn<QPoint>("red"); // a point of the red half, in the decoded picture's own pixels
        // Stored: 400 x 200, red on the left.
        QTest::newRow("a quarter clockwise, smaller") << 6 << true << QSize(100, 200) << QSize(100, 200) << QPoint(50, 50);
        QTest::newRow("a quarter clockwise, whole") << 6 << true << QSize() << QSize(200, 400) << QPoint(100, 100);
        QTest::newRow("a quarter anticlockwise") << 8 << true << QSize(50, 100) << QSize(50, 100) << QPoint(25, 75);
        QTest::newRow("half a turn") << 3 << true << QSize(200, 100) << QSize(200, 100) << QPoint(150, 50);
        QTest::newRow("upright") << 1 << true << QSize(200, 100) << QSize(200, 100) << QPoint(50, 50);
        QTest::newRow("not asked to turn") << 6 << false << QSize(200, 100) << QSize(200, 100) << QPoint(50, 50);
    }

    // With the orientation option, a photo's sizes are those it is shown
    // at: its stored size, the size asked for and the size decoded.
    void turnedAsStored()
    {
        QFETCH(int, orientation);
        QFETCH(bool, turn);
        QFETCH(QSize, wanted);
        QFETCH(QSize, decoded);
        QFETCH(QPoint, red);
        QBuffer buffer;
        buffer.setData(test_support::cameraPhoto(QSize(400, 200), quint16(orientation)));
        buffer.open(QIODevice::ReadOnly);
        platform::PictureDecoder decoder(&buffer);
        decoder.setAutoTransform(turn);
        const bool sideways = turn && (orientation == 6 || orientation == 8);
        QCOMPARE(decoder.storedSize(), sideways ? QSize(200, 400) : QSize(400, 200));
        const QImage image = decoder.read(wanted);
        QCOMPARE(image.size(), decoded);
        // The blue half is the red point's mirror through the centre.
        const QPoint blue(decoded.width() - 1 - red.x(), decoded.height() - 1 - red.y());
        QVERIFY2(QColor(image.pixel(red)).red() > 200 && QColor(image.pixel(red)).blue() < 60,
                 qPrintable(QColor(image.pixel(red)).name()));
        QVERIFY2(QColor(image.pixel(blue)).blue() > 200 && QColor(image.pixel(blue)).red() < 60,
                 qPrintable(QColor(image.pixel(blue)).name()));
    }
};

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    TestPictureDecode test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_picture_decode.moc"
