// The chat's pieces beside the conversation, each on its own: the hints and
// waiting indicator, the picture viewer and the voice-play state, the rating
// screen with its stars and the reply it makes, the location screen in both
// modes, and grabs of the screens (VLK_CHAT_SIDE_SCREENSHOTS, a folder).

#include "app/shell/vlk_navigation_view_controller.h"
#include "chat/core/chat_strings.h"
#include "chat/model/chat_message_ext_keys.h"
#include "chat/side/cw_star_rate_view.h"
#include "chat/side/em_choose_view_controller.h"
#include "chat/side/em_support_views.h"
#include "chat/side/location_view_controller.h"
#include "chat/side/map_view.h"
#include "chat/side/message_read_manager.h"
#include "chat/side/satisfaction_view_controller.h"
#include "chat/side/view_controller_hud.h"
#include "platform/kit/application.h"
#include "platform/kit/kit_test_support.h"
#include "platform/kit/navigation_controller.h"
#include "platform/kit/progress_hud.h"
#include "platform/kit/window.h"
#include "platform/services/im/im_store.h"
#include "platform/services/pasteboard.h"
#include "platform/ui/image_loader.h"
#include "platform/ui/image_view.h"
#include "tests/chat/chat_fixture.h"

#include <QDir>
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;
using chat::LocationCoordinate;

namespace {

// A phone with the application's navigation stack whose root is a plain
// screen.
struct Phone
{
    // Declared first, so its window with the requested screen size exists before `root` and `nav`
    // are built from their member initialisers.
    kit::test::KitFixture kit;
    // The plain root screen. Tests put widgets on its view, and compare topViewController() with
    // it to see that a pushed screen has closed.
    kit::ViewController *root = new kit::ViewController;
    // The application's own navigation controller, so pushes and pops behave as they do in the
    // chat.
    kit::NavigationController *nav = new VLKNavigationViewController(root);
    explicit Phone(QSize screen = QSize(375, 667)) : kit(screen)
    {
        // Setting the root and running events lets the first layout and appearance finish before
        // any test touches the screens.
        kit.window().setRootViewController(nav);
        kit::test::processEvents();
    }
    void push(kit::ViewController *screen)
    {
        // Pushed without animation and followed by an event run, so the screen is laid out and on
        // top when push() returns.
        nav->pushViewController_animated(screen, false);
        kit::test::processEvents();
    }
};

// Collects the label of each HUD in the window that is currently showing, in the order
// allHUDsForView gives them. HUDs that exist but are hidden are left out.
QStringList hintTexts(kit::Window &window)
{
    QStringList texts;
    for (kit::ProgressHud *hud : kit::ProgressHud::allHUDsForView(&window)) {
        if (hud->isShowing())
            texts.append(hud->labelText());
    }
    return texts;
}

// A three-second voice message from a fixed sender to VISITOR1, in the sender's conversation.
// `ext` is stored as given, including an empty optional.
platform::ImMessagePtr voiceMessage(const QString &id, const std::optional<QJsonObject> &ext)
{
    auto message = std::make_shared<platform::ImMessage>();
    message->messageId = id;
    message->from = u"yllgiaxk6"_s;
    message->to = u"VISITOR1"_s;
    message->conversationChatter = u"yllgiaxk6"_s;
    platform::ImMessageBody body;
    body.type = platform::kImBodyVoice;
    body.duration = 3;
    message->bodies = {body};
    message->ext = ext;
    return message;
}

// Wraps voiceMessage in a voice model whose isPlayed flag is read from the same ext through
// ChatMessageExtKeys::isPlayed.
MessageModelPtr voiceModel(const QString &id, const std::optional<QJsonObject> &ext = QJsonObject{})
{
    auto model = std::make_shared<MessageModel>();
    model->message = voiceMessage(id, ext);
    model->type = platform::kImBodyVoice;
    model->isPlayed = ChatMessageExtKeys::isPlayed(ext);
    return model;
}

// A text model with the fixed id "invite-1". A null `extJson` leaves ext unset; otherwise
// test_support::json parses it, here from single-quoted JSON.
MessageModelPtr invitation(const char *extJson)
{
    auto model = std::make_shared<MessageModel>();
    model->message = std::make_shared<platform::ImMessage>();
    model->message->messageId = u"invite-1"_s;
    if (extJson)
        model->message->ext = test_support::json(extJson);
    model->type = platform::kImBodyText;
    return model;
}

// Records each ext and model handed to the commit hook, in call order, so an unmade reply shows as
// two empty lists.
struct RecordingRating final : public QObject, public chat::SatisfactionDelegate
{
    QList<QJsonObject> replies;
    QList<MessageModelPtr> models;
    void commitSatisfactionWithExt_messageModel(const QJsonObject &ext, const MessageModelPtr &model) override
    {
        replies.append(ext);
        models.append(model);
    }
};

// Serves `records` as the chooser's data, and appends each finished selection, in the order the
// chooser hands it over.
struct RecordingChooser final : public chat::EMChooseViewControllerDelegate
{
    QVariantList records;
    QList<QVariantList> finished;
    std::optional<QVariantList> viewControllerLoadDataSource(chat::EMChooseViewController *) override { return records; }
    bool viewController_didFinishSelectedSources(chat::EMChooseViewController *, const QVariantList &chosen) override
    {
        finished.append(chosen);
        return true;
    }
};

// Formats each sent location as "latitude,longitude,address" with six decimals, so 39.9087 becomes
// 39.908700, the form compared in sendModeHandsOverTheFirstLookup.
struct RecordingLocation final : public QObject, public chat::LocationViewDelegate
{
    QStringList sent;
    void sendLocationLatitude_longitude_andAddress(double latitude, double longitude, const QString &address) override
    {
        sent.append(u"%1,%2,%3"_s.arg(latitude, 0, 'f', 6).arg(longitude, 0, 'f', 6).arg(address));
    }
};

// The star view's x for a position in star widths.
int starX(chat::CWStarRateView *stars, double position)
{
    // Converts a position in star widths to a pixel x. For a 355-px view with five stars, 2.5
    // gives 177.5, truncated to 177. Because int() truncates toward zero, -0.5 gives -35.5 and
    // then -35.
    return int(position * stars->width() / double(stars->numberOfStars()));
}

// Fakes behind the location screen for one test.
struct FakeLocation
{
    // A QPointer, because the fake is created with the screen's object as parent and is deleted
    // with it. It stays null while no screen asks for a position.
    QPointer<chat::FakePositionSource> source;
    // Shared with every geocoder the factory makes, so a test sets `planned` and reads `asked` on
    // one object whichever geocoder the screen made.
    std::shared_ptr<chat::FakeReverseGeocoder::Shared> geocoder = std::make_shared<chat::FakeReverseGeocoder::Shared>();
    FakeLocation()
    {
        // Installs the two factories as the current location services. Every new position source
        // is remembered in `source` as it is made.
        chat::LocationServices::setCurrent(
            {[this](QObject *parent) {
                 auto *fake = new chat::FakePositionSource(parent);
                 source = fake;
                 return fake;
             },
             [shared = geocoder] { return std::make_unique<chat::FakeReverseGeocoder>(shared); }});
    }
    // Restores empty services, so screens made after this object is gone, such as the first one in
    // desktopPositionFails, get none of these fakes.
    ~FakeLocation() { chat::LocationServices::setCurrent({}); }
};

} // namespace

class TestChatSide : public QObject
{
    Q_OBJECT
    chat_test::ChatFixture m_chat;

private Q_SLOTS:
    void init() { m_chat.reset(); }
    void cleanup()
    {
        // The read manager is a shared default instance. Resetting it after each test keeps a
        // playing voice or a photo list from carrying into the next test.
        chat::MessageReadManager::resetForTests();
        m_chat.cleanup();
    }

    // --- hints and the waiting indicator ----------------------------------

    void hintsLetTouchesThroughBelowTheCentre_data()
    {
        // Each row gives a screen size and the expected distance in pixels from the window's
        // centre down to the hint box's centre: 200 on the 320x568 screen, 150 on the two larger
        // ones.
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<int>("offset");
        QTest::newRow("320x568") << QSize(320, 568) << 200;
        QTest::newRow("375x667") << QSize(375, 667) << 150;
        QTest::newRow("414x736") << QSize(414, 736) << 150;
    }
    void hintsLetTouchesThroughBelowTheCentre()
    {
        QFETCH(QSize, screen);
        QFETCH(int, offset);
        Phone phone(screen);
        // A button on the root view, to be placed under the hint so that a tap on the hint can be
        // seen reaching it.
        auto *button = new QPushButton(u"under"_s, phone.root->view());
        button->show();
        QSignalSpy clicked(button, &QPushButton::clicked);

        QPointer<kit::ProgressHud> first = chat::showHint(phone.root, u"第一"_s);
        QVERIFY(first);
        // Unlike the waiting indicator, a hint is parented to the window, shows text only, and has
        // a 10-px margin.
        QCOMPARE(first->parentWidget(), &phone.kit.window());
        QCOMPARE(first->mode(), kit::ProgressHud::Mode::Text);
        QCOMPARE(first->margin(), 10);
        // One pixel of rounding is allowed between the box centre and the window centre plus the
        // offset.
        QVERIFY(qAbs(first->boxGeometry().center().y() - phone.kit.window().rect().center().y() - offset) <= 1);
        // The 40x10 button is centred on the hint box's centre, mapped from window coordinates
        // into the root view's, so the tap lands inside the hint.
        button->setGeometry(QRect(phone.root->view()->mapFrom(&phone.kit.window(), first->boxGeometry().center())
                                      - QPoint(20, 5),
                                  QSize(40, 10)));
        QVERIFY(kit::test::tap(button));
        // The click reached the button through the hint.
        QCOMPARE(clicked.count(), 1);

        // A second hint half a second later: both show, each goes after its
        // own two seconds.
        kit::test::advance(500);
        QPointer<kit::ProgressHud> second = chat::showHint(phone.root, u"第二"_s);
        QCOMPARE(hintTexts(phone.kit.window()), (QStringList{u"第一"_s, u"第二"_s}));
        // The first hint was shown at 0 ms and the clock now reads 1999 ms, so it still exists.
        // One more millisecond reaches 2000 ms and it is gone.
        kit::test::advance(1499);
        QVERIFY(first);
        kit::test::advance(1);
        QVERIFY(!first);
        QCOMPARE(hintTexts(phone.kit.window()), QStringList{u"第二"_s});
        // The second hint, shown at 500 ms, is gone at 2500 ms.
        kit::test::advance(500);
        QVERIFY(!second);
    }

    void waitingIndicatorIsTheScreensOwn()
    {
        Phone phone;
        chat::hideHud(phone.root); // none yet: nothing happens
        chat::showHudInView_hint(phone.root, phone.root->view(), u"正在加载"_s);
        // chat::HUD returns the indicator kept for that screen. Holding it in a QPointer lets its
        // deletion show as null.
        QPointer<kit::ProgressHud> hud = chat::HUD(phone.root);
        QVERIFY(hud && hud->isShowing());
        QCOMPARE(hud->parentWidget(), phone.root->view());
        // The indicator belongs to the screen's view, spins without progress, and does not pass
        // touches through.
        QCOMPARE(hud->mode(), kit::ProgressHud::Mode::Indeterminate);
        QCOMPARE(hud->labelText(), u"正在加载"_s);
        QVERIFY(!hud->passesTouchesThrough());
        chat::hideHud(phone.root);
        // Checked after events run, so a deferred deletion has had its chance.
        kit::test::processEvents();
        QVERIFY(!hud);
        // Hiding again after the indicator is gone is allowed.
        chat::hideHud(phone.root);
    }

    // --- the picture viewer -----------------------------------------------

    void picturesOpenOverTheScreenAndClose()
    {
        Phone phone;
        QTemporaryDir dir;
        // A 40x30 red image saved to disk and a 30x40 blue one kept in memory. Their colours tell
        // the checks which one the viewer shows.
        QImage red(40, 30, QImage::Format_RGB32);
        red.fill(Qt::red);
        const QString file = dir.filePath(u"p.png"_s);
        QVERIFY(red.save(file));
        QImage blue(30, 40, QImage::Format_RGB32);
        blue.fill(Qt::blue);

        auto *manager = chat::MessageReadManager::defaultManager();
        // defaultManager() returns the same instance on every call.
        QCOMPARE(manager, chat::MessageReadManager::defaultManager());
        // Three entries are given and two photos are kept: the int is dropped, the image and the
        // file URL stay.
        manager->showBrowserWithImages({QVariant::fromValue(blue), QVariant(42), QVariant::fromValue(QUrl::fromLocalFile(file))});
        QCOMPARE(manager->photos().size(), 2);
        // An empty list leaves the previous photos in place.
        manager->showBrowserWithImages({});
        QCOMPARE(manager->photos().size(), 2);
        manager->showBrowserWithImages({QVariant::fromValue(QUrl::fromLocalFile(file))});
        QCOMPARE(manager->photos().size(), 1);

        kit::NavigationController *viewer = manager->photoNavigationController();
        // The OverFullScreen style is why the presenting screen still counts as appeared under the
        // viewer, as checked below.
        QCOMPARE(viewer->modalPresentationStyle(), kit::ModalPresentationStyle::OverFullScreen);
        phone.root->presentViewController_animated_completion(viewer, true);
        kit::test::processEvents();
        // Laid over the screen, which stays on screen under it.
        QCOMPARE(phone.root->appearanceState(), kit::AppearanceState::Appeared);
        chat::PhotoBrowser *browser = manager->photoBrowser();
        // Red at (5, 5) shows that the picture was loaded from the local file URL.
        QCOMPARE(browser->currentImage().pixelColor(5, 5), QColor(Qt::red));
        QVERIFY(browser->imageView()->isVisible());

        // Zoom in at a point and back.
        chat::ZoomingImageView *image = browser->imageView();
        const double start = image->zoomScale();
        QTest::mouseDClick(image, Qt::LeftButton, {}, image->rect().center());
        // A double click zooms to 2.5 times the starting scale, and a second one returns to the
        // start.
        QVERIFY(qAbs(image->zoomScale() - start * 2.5) < 1e-6);
        QTest::mouseDClick(image, Qt::LeftButton, {}, image->rect().center());
        QVERIFY(qAbs(image->zoomScale() - start) < 1e-6);

        QCOMPARE(phone.nav->presentedViewController(), viewer);
        // Tapping the viewer's 完成 button dismisses it from the navigation controller.
        QVERIFY(kit::test::tapText(u"完成"_s));
        kit::test::processEvents();
        QVERIFY(!phone.nav->presentedViewController());

        // Shown again: a new viewer with the new picture.
        manager->showBrowserWithImages({QVariant::fromValue(blue)});
        kit::NavigationController *again = manager->photoNavigationController();
        phone.root->presentViewController_animated_completion(again, true);
        kit::test::processEvents();
        QCOMPARE(phone.nav->presentedViewController(), again);
        // The shown picture is now the blue in-memory image.
        QCOMPARE(manager->photoBrowser()->currentImage().pixelColor(5, 5), QColor(Qt::blue));
    }

    void remotePictureAddressCanBeCopied()
    {
        Phone phone;
        // Installed as the pasteboard instance so the copied text can be read back. It is unset at
        // the end of the test.
        platform::RecordingPasteboard pasteboard;
        platform::Pasteboard::setInstance(&pasteboard);
        auto *manager = chat::MessageReadManager::defaultManager();
        // A file address on the fixture's server that the test never stored anything under.
        const QUrl remote(m_chat.fx.server().baseUrl() + u"im/files/0123456789abcdef0123456789abcdef"_s);
        manager->showBrowserWithImages({QVariant::fromValue(remote)});
        phone.root->presentViewController_animated_completion(manager->photoNavigationController(), true);
        kit::test::processEvents();
        // The address serves nothing: the viewer stays empty.
        QVERIFY(QTest::qWaitFor([&] { return platform::ImageLoader::shared().loadsInFlight() == 0; }, 20000));
        phone.kit.clock().runPending();
        QVERIFY(manager->photoBrowser()->currentImage().isNull());
        // The action button copies the address as a string even though nothing loaded.
        QVERIFY(kit::test::tap(kit::test::findByObjectName(u"photoBrowserAction"_s)));
        QCOMPARE(pasteboard.string(), remote.toString());
        platform::Pasteboard::setInstance(nullptr);
    }

    // --- voice-play state ---------------------------------------------------

    void oneVoicePlaysAtATime()
    {
        auto *manager = chat::MessageReadManager::defaultManager();
        // Each (previous, current) pair the manager reports, in order.
        QList<QPair<MessageModelPtr, MessageModelPtr>> updates;
        const auto record = [&](const MessageModelPtr &previous, const MessageModelPtr &current) {
            updates.append({previous, current});
        };
        MessageModelPtr first = voiceModel(u"v1"_s, test_support::json("{'weichat':{}}"));
        MessageModelPtr second = voiceModel(u"v2"_s);

        // Returns true when playing starts. Nothing was playing before, so the reported pair is
        // (nullptr, first).
        QVERIFY(manager->prepareMessageAudioModel_updateViewCompletion(first, record, &m_chat.visitor()));
        QCOMPARE(updates.last(), (QPair<MessageModelPtr, MessageModelPtr>{nullptr, first}));
        QVERIFY(first->isPlaying && first->isPlayed);
        // The first play marks the message played, keeping its other keys.
        QCOMPARE(*first->message->ext, test_support::json("{'weichat':{},'isPlayed':true}"));

        // Starting a second voice stops the first, and the pair names both.
        QVERIFY(manager->prepareMessageAudioModel_updateViewCompletion(second, record, &m_chat.visitor()));
        QCOMPARE(updates.last(), (QPair<MessageModelPtr, MessageModelPtr>{first, second}));
        QVERIFY(!first->isPlaying && second->isPlaying);

        // The playing one again: stopped, nothing to play.
        QVERIFY(!manager->prepareMessageAudioModel_updateViewCompletion(second, record, &m_chat.visitor()));
        QCOMPARE(updates.last(), (QPair<MessageModelPtr, MessageModelPtr>{second, nullptr}));
        QVERIFY(!second->isPlaying);
        QVERIFY(!manager->audioMessageModel);

        // Not a voice: nothing.
        auto text = std::make_shared<MessageModel>();
        text->type = platform::kImBodyText;
        // A non-voice model is refused without a callback, so `updates` stays at three.
        QVERIFY(!manager->prepareMessageAudioModel_updateViewCompletion(text, record, &m_chat.visitor()));
        QCOMPARE(updates.size(), 3);

        // An empty callback is accepted.
        QVERIFY(manager->prepareMessageAudioModel_updateViewCompletion(first, {}, &m_chat.visitor()));
        // stopMessageAudioModel returns the model that was playing and clears it, so a second call
        // returns null.
        QCOMPARE(manager->stopMessageAudioModel(), first);
        QVERIFY(!first->isPlaying);
        QCOMPARE(manager->stopMessageAudioModel(), nullptr);
    }

    // A received voice whose ext lacks "isPlayed" keeps it in the store
    // after its first play.
    void firstPlayIsStored()
    {
        QVERIFY(m_chat.signInVisitor());
        platform::ImMessagePtr message;
        chat_test::ClientEvents heard(m_chat.visitor());
        heard.onReceived = [&message](const platform::ImMessagePtr &m) { message = m; };
        // The service sends the visitor a voice attachment from the agent: the AMR header followed
        // by 32 filler bytes, with a duration of 2 and a weichat ext that has no isPlayed key.
        m_chat.service().sendAttachment(chat_test::appKey(), QString::fromLatin1(chat_test::kAgent), u"VISITOR1"_s,
                                        platform::kImBodyVoice, QByteArray("#!AMR\n") + QByteArray(32, '\x3c'),
                                        u"v.amr"_s, 2,
                                        test_support::json("{'weichat':{'queueName':'shouqian'}}"));
        QVERIFY(QTest::qWaitFor([&] { return message != nullptr; }, 20000));
        // The model is built from the received message, the same way the chat builds it.
        MessageModelPtr model = MessageModelManager::modelWithMessage(message, &m_chat.visitor());
        QVERIFY(!model->isPlayed);
        QVERIFY(chat::MessageReadManager::defaultManager()->prepareMessageAudioModel_updateViewCompletion(
            model, {}, &m_chat.visitor()));
        const QJsonObject stored = m_chat.visitor().store().message(message->messageId);
        // The store's copy gains isPlayed next to the existing weichat keys, not only the
        // in-memory model.
        QCOMPARE(stored.value(u"ext"_s).toObject(), test_support::json("{'weichat':{'queueName':'shouqian'},'isPlayed':true}"));
        // Stopped, so the shared manager has no playing model when cleanup resets it.
        chat::MessageReadManager::defaultManager()->stopMessageAudioModel();
    }

    // --- the rating screen ---------------------------------------------------

    // Whole stars left of the pointer, a position beyond an edge counting as
    // that edge; with incomplete stars not allowed the star under it counts.
    void starsSnapToWholeStars_data()
    {
        // Each row: a screen, a pointer position in star widths, whether it is a drag or a click,
        // whether incomplete stars are allowed, and the expected star count. With incomplete stars
        // allowed, 2.5 gives 2; without, the star under the pointer counts, so 2.5 gives 3 and 0.4
        // gives 1.
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<double>("position"); // in star widths
        QTest::addColumn<bool>("drag");
        QTest::addColumn<bool>("incomplete");
        QTest::addColumn<int>("stars");
        QTest::newRow("middle of the third") << QSize(375, 667) << 2.5 << false << true << 2;
        QTest::newRow("end of the third") << QSize(375, 667) << 3.0 << false << true << 3;
        QTest::newRow("end of the third, 320") << QSize(320, 568) << 3.0 << false << true << 3;
        QTest::newRow("inside the first") << QSize(375, 667) << 0.4 << false << true << 0;
        QTest::newRow("dragged beyond the right edge") << QSize(375, 667) << 5.6 << true << true << 5;
        QTest::newRow("dragged beyond the left edge") << QSize(375, 667) << -0.5 << true << true << 0;
        QTest::newRow("dragged to the right end, 414") << QSize(414, 736) << 5.0 << true << true << 5;
        QTest::newRow("whole stars: inside the first") << QSize(375, 667) << 0.4 << false << false << 1;
        QTest::newRow("whole stars: middle of the third") << QSize(375, 667) << 2.5 << false << false << 3;
    }
    void starsSnapToWholeStars()
    {
        QFETCH(QSize, screen);
        QFETCH(double, position);
        QFETCH(bool, drag);
        QFETCH(bool, incomplete);
        QFETCH(int, stars);
        Phone phone(screen);
        auto *rating = new chat::SatisfactionViewController;
        phone.push(rating);
        chat::CWStarRateView *view = rating->starRateView();
        // The star view is 20 px narrower than the screen, for example 355 px on a 375-px screen.
        QCOMPARE(view->width(), screen.width() - 20);
        view->allowIncompleteStar = incomplete;
        // No touch has reached the stars yet.
        QVERIFY(!view->isTap());
        // Whole positions from 0 to 5 are rounded so the x lands exactly on a star edge (3.0 on
        // 355 px gives 213). Any other position goes through starX, which truncates.
        const int x = position >= 0 && position <= 5 && position == std::floor(position)
                          ? int(std::lround(position * view->width() / 5.0))
                          : starX(view, position);
        if (drag) {
            // The drag starts at the middle and is released at x, which may lie outside the view,
            // so the edge clamping is exercised.
            QTest::mousePress(view, Qt::LeftButton, {}, QPoint(view->width() / 2, 20));
            QTest::mouseMove(view, QPoint(x, 20));
            QTest::mouseRelease(view, Qt::LeftButton, {}, QPoint(x, 20));
        } else {
            QTest::mouseClick(view, Qt::LeftButton, {}, QPoint(x, 20));
        }
        QVERIFY(view->isTap());
        // The score is the star count over five, so three stars give 0.6.
        QCOMPARE(view->scorePercent(), stars / 5.0);
        // The filled-star view is that fraction of the width, rounded: 0.6 of 355 is 213.
        QCOMPARE(view->foregroundStarView()->width(), int(std::lround(view->width() * stars / 5.0)));
    }

    void commitNeedsATouchOnTheStars()
    {
        Phone phone;
        RecordingRating delegate;
        auto *rating = new chat::SatisfactionViewController;
        rating->messageModel = invitation("{'weichat':{'ctrlType':'inviteEnquiry','ctrlArgs':{'inviteId':7}}}");
        rating->setDelegate(&delegate, &delegate);
        phone.push(rating);
        QCOMPARE(rating->title(), u"满意度评价"_s);
        // Before any touch the score already reads full, yet the commit is refused until the stars
        // are touched.
        QCOMPARE(rating->starRateView()->scorePercent(), 1.0);
        QVERIFY(kit::test::tapText(u"提交评价"_s));
        const auto alert = kit::test::topAlert();
        QVERIFY(alert);
        QCOMPARE(alert->title, QString());
        QCOMPARE(alert->message, u"请先选择评价星级"_s);
        QVERIFY(kit::test::pressAlertButton(u"确定"_s));
        // After the alert is dismissed, no reply was made and the rating screen is still on top.
        QVERIFY(delegate.replies.isEmpty());
        QCOMPARE(phone.nav->topViewController(), rating);
    }

    void commitHandsTheReplyAndCloses_data()
    {
        // The expected reply is the invitation's ctrlArgs with all their keys kept, plus `detail`
        // (the comment) and `summary` (the star count as a string), under ctrlType "enquiry". An
        // empty reply means the delegate must not be called, either because the invitation has no
        // ctrlArgs or because there is no delegate.
        QTest::addColumn<QString>("invitationExt");
        QTest::addColumn<bool>("withDelegate");
        QTest::addColumn<QString>("comment");
        QTest::addColumn<QString>("reply"); // "" when none is made
        QTest::newRow("label and one key, a comment, three stars")
            << "{'weichat':{'ctrlType':'inviteEnquiry','ctrlArgs':{'label':'L','inviteId':7}}}" << true << "ok"
            << "{'ctrlArgs':{'label':'L','inviteId':7,'detail':'ok','summary':'3'},'ctrlType':'enquiry'}";
        QTest::newRow("nothing typed")
            << "{'weichat':{'ctrlType':'inviteEnquiry','ctrlArgs':{'inviteId':7}}}" << true << ""
            << "{'ctrlArgs':{'inviteId':7,'detail':'','summary':'3'},'ctrlType':'enquiry'}";
        QTest::newRow("invitation without ctrlArgs")
            << "{'weichat':{'ctrlType':'inviteEnquiry'}}" << true << "ok" << "";
        QTest::newRow("no delegate")
            << "{'weichat':{'ctrlType':'inviteEnquiry','ctrlArgs':{'inviteId':7}}}" << false << "ok" << "";
    }
    void commitHandsTheReplyAndCloses()
    {
        QFETCH(QString, invitationExt);
        QFETCH(bool, withDelegate);
        QFETCH(QString, comment);
        QFETCH(QString, reply);
        Phone phone;
        RecordingRating delegate;
        auto *rating = new chat::SatisfactionViewController;
        const MessageModelPtr model = invitation(invitationExt.toUtf8().constData());
        rating->messageModel = model;
        if (withDelegate)
            rating->setDelegate(&delegate, &delegate);
        phone.push(rating);
        chat::CWStarRateView *stars = rating->starRateView();
        // A click at 3/5 of the width, the end of the third star, gives three stars and the
        // summary "3".
        QTest::mouseClick(stars, Qt::LeftButton, {}, QPoint(int(std::lround(stars->width() * 3 / 5.0)), 20));
        if (!comment.isEmpty())
            kit::test::typeText(rating->textView(), comment);
        QVERIFY(kit::test::tapText(u"提交评价"_s));
        kit::test::processEvents();
        if (reply.isEmpty()) {
            QVERIFY(delegate.replies.isEmpty());
        } else {
            QCOMPARE(delegate.replies, QList<QJsonObject>{test_support::json(reply.toUtf8().constData())});
            QCOMPARE(delegate.models.first(), model);
        }
        // Closed in every case.
        QCOMPARE(phone.nav->topViewController(), phone.root);
    }

    void returnEndsTheCommentWithoutABreak()
    {
        Phone phone;
        auto *rating = new chat::SatisfactionViewController;
        phone.push(rating);
        QPlainTextEdit *comment = rating->textView();
        kit::test::typeText(comment, u"ab"_s);
        QVERIFY(comment->hasFocus());
        // Return ends editing, and no line break is inserted.
        QTest::keyClick(comment, Qt::Key_Return);
        QCOMPARE(comment->toPlainText(), u"ab"_s);
        QVERIFY(!comment->hasFocus());
        // The edit rule by itself: a line break ends editing and is refused,
        // any other text is taken.
        comment->setFocus();
        QTRY_VERIFY(comment->hasFocus());
        // Only a replacement that is exactly a line break is refused. "c\n", which contains a
        // break, is taken and editing continues.
        QVERIFY(rating->textView_shouldChangeTextInRange_replacementText(comment, u"c\n"_s));
        QVERIFY(comment->hasFocus());
        QVERIFY(!rating->textView_shouldChangeTextInRange_replacementText(comment, u"\n"_s));
        QVERIFY(!comment->hasFocus());

        // The keyboard's arrival lifts the controls, its leaving puts them back.
        const int height = rating->view()->height();
        // Frames are passed as (from, to). Rising 216 px from the bottom edge puts the background
        // at y -190, and falling back puts it at 0.
        rating->keyboardWillChangeFrame(QRect(0, height, 375, 216), QRect(0, height - 216, 375, 216));
        QCOMPARE(rating->bgView()->y(), -190);
        rating->keyboardWillChangeFrame(QRect(0, height - 216, 375, 216), QRect(0, height, 375, 216));
        QCOMPARE(rating->bgView()->y(), 0);
        // The controls in their places.
        QCOMPARE(rating->starRateView()->y(), 224);
        QCOMPARE(rating->textView()->y(), 284);
        QCOMPARE(rating->commitBtn()->y(), 404);
    }

    // The reply goes out as an empty text with {"weichat": reply} and leaves
    // the conversation whether it was delivered or not.
    void satisfactionReplyNeverStays()
    {
        QVERIFY(m_chat.signInVisitor());
        const QString agent = QString::fromLatin1(chat_test::kAgent);
        const QJsonObject reply = test_support::json("{'ctrlArgs':{'inviteId':7,'detail':'ok','summary':'4'},'ctrlType':'enquiry'}");
        QList<bool> outcomes;
        // Returns the sent message, whose id is used to look it up on the service and in the
        // store. The callback receives whether delivery succeeded.
        platform::ImMessagePtr sent = chat::sendSatisfactionReply(reply, agent, [&](bool ok) { outcomes.append(ok); },
                                                                  &m_chat.visitor());
        QVERIFY(QTest::qWaitFor([&] { return outcomes.size() == 1; }, 20000));
        QCOMPARE(outcomes, QList<bool>{true});
        const QJsonObject onService = m_chat.service().message(sent->messageId);
        QCOMPARE(onService.value(u"bodies"_s).toArray().first().toObject().value(u"text"_s).toString(), QString());
        QCOMPARE(onService.value(u"ext"_s).toObject(), QJsonObject({{u"weichat"_s, reply}}));
        // After delivery the reply is in neither the visitor's store nor the conversation with the
        // agent.
        QVERIFY(m_chat.visitor().store().message(sent->messageId).isEmpty());
        QVERIFY(!m_chat.visitor().conversationForChatter(agent).latestMessage());

        // The next send is planned to fail with the given code. The callback gets false, and the
        // store still holds no copy.
        m_chat.service().planSends({devserver::ImSendOutcome::fail(1005)});
        sent = chat::sendSatisfactionReply(reply, agent, [&](bool ok) { outcomes.append(ok); }, &m_chat.visitor());
        QVERIFY(QTest::qWaitFor([&] { return outcomes.size() == 2; }, 20000));
        QCOMPARE(outcomes.last(), false);
        QVERIFY(m_chat.visitor().store().message(sent->messageId).isEmpty());
    }

    // --- the location screen -------------------------------------------------

    void viewModeCentresOnThePlace()
    {
        FakeLocation fakes;
        Phone phone;
        // initWithLocation opens the screen in view mode on the given coordinate.
        auto *screen = chat::LocationViewController::initWithLocation({39.9087, 116.3975});
        phone.push(screen);
        QCOMPARE(screen->title(), u"位置信息"_s);
        const chat::MapRegion region = screen->mapView()->region();
        QCOMPARE(region.center, (LocationCoordinate{39.9087, 116.3975}));
        // The span equals 0.01f widened to double, not the double 0.01.
        QCOMPARE(region.latitudeDelta, double(0.01f));
        QCOMPARE(screen->mapView()->annotation(), std::optional<LocationCoordinate>({39.9087, 116.3975}));
        // In view mode there is no send button and no indicator.
        QVERIFY(!screen->navigationItem()->rightBarButtonItem());
        QVERIFY(!chat::HUD(screen));
        // No position is asked for.
        QVERIFY(!fakes.source);
        QVERIFY(screen->addressString().isEmpty());
    }

    void mapPaintsAnyRegion_data()
    {
        const double inf = std::numeric_limits<double>::infinity();
        QTest::addColumn<double>("latitude");
        QTest::addColumn<double>("longitude");
        QTest::addColumn<double>("span");
        QTest::addColumn<bool>("grid");
        // Rows with a grid expected are regions on the earth. Spans run from 1e-300 up to 1e300,
        // including steps finer than the coordinate can resolve. The rows with no grid expected
        // have a longitude of 1e20, an infinite or NaN coordinate, or an infinite span.
        QTest::newRow("a city") << 39.9087 << 116.3975 << 0.01 << true;
        // Steps below what a coordinate of that size can tell apart.
        QTest::newRow("a span of 1e-15") << 39.9087 << 116.3975 << 1e-15 << true;
        QTest::newRow("a span of 1e-18") << 45.0 << 179.0 << 1e-18 << true;
        QTest::newRow("a span of 1e-300") << -33.9 << 151.2 << 1e-300 << true;
        QTest::newRow("the whole earth") << 0.0 << 0.0 << 180.0 << true;
        QTest::newRow("a span of 1e300") << 0.0 << 0.0 << 1e300 << true;
        QTest::newRow("far out") << 39.9 << 1e20 << 0.01 << false;
        QTest::newRow("infinite") << inf << 116.4 << 0.01 << false;
        QTest::newRow("not a number") << 39.9 << std::nan("") << 0.01 << false;
        QTest::newRow("an infinite span") << 39.9 << 116.4 << inf << false;
    }
    // Whatever region the map is given, it paints at once: a grid of a
    // bounded number of lines, or the empty map for no place on the earth.
    void mapPaintsAnyRegion()
    {
        QFETCH(double, latitude);
        QFETCH(double, longitude);
        QFETCH(double, span);
        QFETCH(bool, grid);
        chat::MapView map;
        map.resize(375, 603);
        // The same value is used for both the latitude and the longitude span.
        map.setRegion_animated({{latitude, longitude}, span, span}, false);
        map.addAnnotation({latitude, longitude});
        QElapsedTimer timer;
        timer.start();
        // grab() paints at once, and the timer measures how long that paint takes.
        const QImage picture = map.grab().toImage();
        QVERIFY2(timer.elapsed() < 1000, qPrintable(QString::number(timer.elapsed())));
        // The grid's ink, or the plain ground.
        const QColor ground(242, 239, 233);
        bool inked = false;
        // Scans every third row, leaving out the bottom 40 rows. Any pixel that differs from the
        // ground colour counts as ink.
        for (int y = 0; y < picture.height() - 40 && !inked; y += 3) {
            for (int x = 0; x < picture.width() && !inked; ++x)
                inked = picture.pixelColor(x, y) != ground;
        }
        QCOMPARE(inked, grid);
    }

    void sendModeHandsOverTheFirstLookup()
    {
        FakeLocation fakes;
        Phone phone;
        RecordingLocation delegate;
        auto *screen = new chat::LocationViewController;
        screen->setDelegate(&delegate, &delegate);
        phone.push(screen);
        // The position source starts running as soon as the screen appears.
        QVERIFY(fakes.source && fakes.source->isRunning());
        // No hint shows, only the screen's own locating indicator.
        QCOMPARE(hintTexts(phone.kit.window()), QStringList());
        QVERIFY(chat::HUD(screen) && chat::HUD(screen)->isShowing());
        QCOMPARE(chat::HUD(screen)->labelText(), u"正在定位..."_s);
        QVERIFY(!screen->isSendEnabled());
        // Tapping send while it is disabled sends nothing.
        QVERIFY(kit::test::tapText(u"发送"_s));
        QVERIFY(delegate.sent.isEmpty());

        // The geocoder answers the first lookup with address parts and fails the second. The first
        // part of the successful answer becomes the address string.
        fakes.geocoder->planned = {{{u"天安门"_s, u"东城区"_s}, true}, {{}, false}};
        fakes.source->report({39.9087, 116.3975});
        phone.kit.clock().runPending();
        // Exactly one lookup, for the reported coordinate.
        QCOMPARE(fakes.geocoder->asked, (QList<LocationCoordinate>{LocationCoordinate{39.9087, 116.3975}}));
        QVERIFY(screen->isSendEnabled());
        QCOMPARE(screen->addressString(), u"天安门"_s);
        QCOMPARE(screen->mapView()->region().center, (LocationCoordinate{39.9087, 116.3975}));
        QCOMPARE(screen->mapView()->annotation(), std::optional<LocationCoordinate>({39.9087, 116.3975}));
        kit::test::processEvents();
        QVERIFY(!chat::HUD(screen));

        // A later position whose lookup fails changes nothing.
        fakes.source->report({31.2304, 121.4737});
        phone.kit.clock().runPending();
        // The second position's lookup fails, so the current coordinate stays at the first one.
        QCOMPARE(screen->currentLocationCoordinate(), (LocationCoordinate{39.9087, 116.3975}));

        QVERIFY(kit::test::tapText(u"发送"_s));
        kit::test::processEvents();
        // The delegate gets the first coordinate and its address, and the screen pops back to the
        // root.
        QCOMPARE(delegate.sent, QStringList{u"39.908700,116.397500,天安门"_s});
        QCOMPARE(phone.nav->topViewController(), phone.root);
    }

    void sendWithoutADelegateOnlyCloses()
    {
        FakeLocation fakes;
        Phone phone;
        auto *screen = new chat::LocationViewController;
        phone.push(screen);
        // With no delegate set, send still closes the screen after a successful lookup.
        fakes.geocoder->planned = {{{u"天安门"_s}, true}};
        fakes.source->report({39.9087, 116.3975});
        phone.kit.clock().runPending();
        QVERIFY(kit::test::tapText(u"发送"_s));
        kit::test::processEvents();
        QCOMPARE(phone.nav->topViewController(), phone.root);
    }

    // The desktop has no position: the hint, the indicator stays, Send stays
    // disabled; a lookup answering after the screen went does nothing.
    void desktopPositionFails()
    {
        // No FakeLocation here, so the screen runs on whatever services are current after the
        // previous fakes were removed.
        Phone phone;
        RecordingLocation delegate;
        auto *screen = new chat::LocationViewController;
        screen->setDelegate(&delegate, &delegate);
        phone.push(screen);
        // Running the pending tasks lets the position failure be reported.
        phone.kit.clock().runPending();
        QCOMPARE(hintTexts(phone.kit.window()), QStringList{u"定位失败"_s});
        QVERIFY(chat::HUD(screen) && chat::HUD(screen)->isShowing());
        QVERIFY(!screen->isSendEnabled());
        QVERIFY(kit::test::tapText(u"发送"_s));
        QVERIFY(delegate.sent.isEmpty());
        // Send stays disabled and the screen stays on top.
        QCOMPARE(phone.nav->topViewController(), screen);

        QPointer<chat::LocationViewController> gone(screen);
        {
            FakeLocation fakes;
            // A second screen, with fakes, is popped after a position arrives but before the
            // pending lookup runs.
            auto *late = new chat::LocationViewController;
            phone.push(late);
            fakes.geocoder->planned = {{{u"天安门"_s}, true}};
            fakes.source->report({39.9087, 116.3975});
            phone.nav->popViewControllerAnimated(false);
            kit::test::processEvents();
            // The lookup answers only now, after the screen has left the stack.
            phone.kit.clock().runPending();
        }
        // The stack is back to the first screen, unchanged by the late answer.
        QCOMPARE(phone.nav->topViewController(), screen);
    }

    // --- the support views ----------------------------------------------------

    // Records filed "A" to "Z" and "#" by the string they give, sorted
    // within a section; done hands them over in the order they were chosen.
    void chooserFilesAndHandsOverInChoiceOrder()
    {
        Phone phone;
        RecordingChooser delegate;
        // Records mixing case, a Chinese name, an empty string and a digit-led string, to exercise
        // the filing into sections.
        delegate.records = {u"bob"_s, u"Alice"_s, u"张三"_s, u"anna"_s, u""_s, u"carl"_s, u"9号"_s};
        auto *chooser = new chat::EMChooseViewController;
        chooser->delegate = &delegate;
        chooser->defaultEditing = true;
        // The section is chosen by the string this block returns. comparisonObjectSelector orders
        // records within a section, ignoring case.
        chooser->objectComparisonStringBlock = [](const QVariant &record) { return record.toString(); };
        chooser->comparisonObjectSelector = [](const QVariant &a, const QVariant &b) {
            return a.toString().compare(b.toString(), Qt::CaseInsensitive) < 0;
        };
        phone.push(chooser);

        // 27 titles, A to Z and then #. "Alice" and "anna" share section A in case-insensitive
        // order, and the Chinese and digit-led records land in the # section at index 26.
        QCOMPARE(chooser->sectionTitles.size(), 27);
        QCOMPARE(chooser->sectionTitles.first(), u"A"_s);
        QCOMPARE(chooser->sectionTitles.last(), u"#"_s);
        QCOMPARE(chooser->dataSource.size(), 28);
        QCOMPARE(chooser->dataSource.at(0), (QVariantList{u"Alice"_s, u"anna"_s}));
        QCOMPARE(chooser->dataSource.at(1), QVariantList{u"bob"_s});
        QCOMPARE(chooser->dataSource.at(2), QVariantList{u"carl"_s});
        QCOMPARE(chooser->dataSource.at(26), (QVariantList{u"9号"_s, u"张三"_s}));
        // The index titles list only the non-empty sections.
        QCOMPARE(chooser->sectionIndexTitlesForTableView(), (QStringList{u"A"_s, u"B"_s, u"C"_s, u"#"_s}));
        // An empty string maps to no section (-1), and "zed" maps to Z at 25.
        QCOMPARE(chooser->sectionForString(QString()), -1);
        QCOMPARE(chooser->sectionForString(u"zed"_s), 25);
        platform::TableView *table = chooser->tableView();
        QVERIFY(table->headerViewForSection(0));
        // Non-empty sections get a 22-px header and empty ones (such as D at 3) get none. Rows are
        // 50 px high.
        QCOMPARE(table->rectForHeaderInSection(0).height(), 22);
        QCOMPARE(table->rectForHeaderInSection(3).height(), 0);
        QCOMPARE(table->rectForRowAtIndexPath({0, 0}).height(), 50);
        QVERIFY(kit::test::findByText(u"完成"_s));

        // carl, Alice, bob; Alice again unchooses her; then anna.
        for (const platform::IndexPath path : {platform::IndexPath{2, 0}, platform::IndexPath{0, 0},
                                               platform::IndexPath{1, 0}, platform::IndexPath{0, 0},
                                               platform::IndexPath{0, 1}})
            table->tapRowAtIndexPath(path);
        // Chosen rows show a ✓ in the detail label, and unchosen rows show nothing.
        QCOMPARE(table->cellForRowAtIndexPath({2, 0})->detailTextLabel()->text(), u"✓"_s);
        QCOMPARE(table->cellForRowAtIndexPath({0, 0})->detailTextLabel()->text(), QString());
        QVERIFY(kit::test::tapText(u"完成"_s));
        kit::test::processEvents();
        QCOMPARE(delegate.finished, (QList<QVariantList>{{u"carl"_s, u"bob"_s, u"anna"_s}}));
        QCOMPARE(phone.nav->topViewController(), phone.root);
    }

    // "选择" starts choosing, pressed again it ends and hands over.
    void chooserStartsChoosingOnItsButton()
    {
        Phone phone;
        RecordingChooser delegate;
        delegate.records = {u"bob"_s};
        auto *chooser = new chat::EMChooseViewController;
        chooser->delegate = &delegate;
        chooser->objectComparisonStringBlock = [](const QVariant &record) { return record.toString(); };
        phone.push(chooser);
        // defaultEditing is not set, so choosing starts only when 选择 is tapped.
        QVERIFY(!chooser->isEditing());
        QVERIFY(kit::test::tapText(u"选择"_s));
        QVERIFY(chooser->isEditing());
        // Section A is empty here, so bob is row 0 of section B at index 1.
        chooser->tableView()->tapRowAtIndexPath({1, 0});
        QVERIFY(kit::test::tapText(u"完成"_s));
        kit::test::processEvents();
        QCOMPARE(delegate.finished, (QList<QVariantList>{{u"bob"_s}}));
    }

    void textViewShowsItsPlaceholderWhenEmpty()
    {
        Phone phone;
        auto *view = new chat::EMTextView(phone.root->view());
        view->setGeometry(10, 10, 200, 80);
        view->show();
        view->setPlaceholder(u"请输入备注"_s);
        // While empty, the view shows the placeholder as its plain text in the placeholder colour,
        // but text() returns an empty, non-null string.
        QVERIFY(view->isShowingPlaceholder());
        QCOMPARE(view->toPlainText(), u"请输入备注"_s);
        QCOMPARE(view->text(), u""_s);
        QVERIFY(!view->text().isNull());
        QCOMPARE(view->shownTextColor(), view->placeholderColor());

        // Editing clears it; typed text stays when editing ends.
        kit::test::typeText(view, u"ab"_s);
        QCOMPARE(view->text(), u"ab"_s);
        // Typing switches the shown text to black.
        QCOMPARE(view->shownTextColor(), QColor(Qt::black));
        view->clearFocus();
        QCOMPARE(view->text(), u"ab"_s);

        // Emptied, it shows the placeholder again.
        view->setFocus();
        view->clear();
        view->clearFocus();
        QVERIFY(view->isShowingPlaceholder());
        QCOMPARE(view->toPlainText(), u"请输入备注"_s);

        // A null string also brings the placeholder back. A colour set before setText is the one
        // used for the text.
        view->setText(QString());
        QVERIFY(view->isShowingPlaceholder());
        view->setTextColor(Qt::blue);
        view->setText(u"已填"_s);
        QCOMPARE(view->text(), u"已填"_s);
        QCOMPARE(view->shownTextColor(), QColor(Qt::blue));
    }

    void supportViewsLayOut()
    {
        Phone phone;
        chat::EMRemarkImageView remark(QRect(0, 0, 120, 120));
        remark.setRemark(u"头像"_s);
        // In a 120x120 frame, the image sits 10 px from the left and 20 px from the top, at
        // 100x100.
        QCOMPARE(remark.imageView()->geometry(), QRect(10, 20, 100, 100));
        QCOMPARE(remark.remark(), u"头像"_s);

        struct Pressed final : public QObject, public chat::BaseTableViewCellDelegate
        {
            QList<platform::IndexPath> paths;
            void cellImageViewLongPressAtIndexPath(const platform::IndexPath &path) override { paths.append(path); }
        } delegate;
        auto *cell = new chat::BaseTableViewCell(platform::TableViewCell::Style::Default, u"ContactListCell"_s,
                                                 phone.root->view());
        cell->setGeometry(0, 0, 320, 50);
        cell->show();
        kit::test::processEvents();
        // A 34x34 image at (10, 8), the label 10 px after it at x 54, and a 1-px line on the
        // cell's last row at y 49.
        QCOMPARE(cell->imageView()->geometry(), QRect(10, 8, 34, 34));
        QCOMPARE(cell->textLabel()->x(), 54);
        QCOMPARE(cell->bottomLineView()->geometry(), QRect(0, 49, cell->contentView()->width(), 1));
        // A long press tells the delegate only with an index path.
        cell->setDelegate(&delegate, &delegate);
        QTest::mousePress(cell, Qt::LeftButton, {}, QPoint(100, 25));
        // A 500-ms hold counts as a long press. Without an indexPath set, nothing reaches the
        // delegate.
        kit::test::advance(500);
        QTest::mouseRelease(cell, Qt::LeftButton, {}, QPoint(100, 25));
        QVERIFY(delegate.paths.isEmpty());
        cell->indexPath = platform::IndexPath{0, 3};
        QTest::mousePress(cell, Qt::LeftButton, {}, QPoint(100, 25));
        kit::test::advance(500);
        QTest::mouseRelease(cell, Qt::LeftButton, {}, QPoint(100, 25));
        QCOMPARE(delegate.paths, (QList<platform::IndexPath>{{0, 3}}));

        chat::EMSearchDisplayController search(phone.root->view());
        QCOMPARE(search.searchResultsTitle(), u"搜索结果"_s);
        QCOMPARE(search.editingStyle, 1);
        search.resultsSource = {u"甲"_s, u"乙"_s};
        search.searchResultsTableView()->setGeometry(0, 60, 320, 300);
        search.searchResultsTableView()->reloadData();
        // Row (0, 1) is the second result. Result cells are BaseTableViewCell with the
        // ContactListCell reuse identifier, and the label holds the result.
        platform::TableViewCell *row = search.searchResultsTableView()->cellForRowAtIndexPath({0, 1});
        QVERIFY(qobject_cast<chat::BaseTableViewCell *>(row));
        QCOMPARE(row->reuseIdentifier(), u"ContactListCell"_s);
        QCOMPARE(row->textLabel()->text(), u"乙"_s);
        // Search result rows cannot be edited.
        QVERIFY(!search.tableView_canEditRowAtIndexPath(search.searchResultsTableView(), {0, 0}));
    }

    // --- grabs ---------------------------------------------------------------

    void screenshots()
    {
        // Grabs are written only when this variable names a folder, and the test is skipped
        // otherwise.
        const QString folder = qEnvironmentVariable("VLK_CHAT_SIDE_SCREENSHOTS");
        if (folder.isEmpty())
            QSKIP("VLK_CHAT_SIDE_SCREENSHOTS not set");
        // mkpath also creates any missing parent folders.
        QDir().mkpath(folder);
        // Each screen size runs four scoped groups, so each group's Phone and fakes are destroyed
        // before the next group starts.
        for (const QSize screen : {QSize(320, 568), QSize(375, 667), QSize(414, 736)}) {
            const QString size = u"%1x%2"_s.arg(screen.width()).arg(screen.height());
            {
                Phone phone(screen);
                auto *rating = new chat::SatisfactionViewController;
                phone.push(rating);
                QTest::mouseClick(rating->starRateView(), Qt::LeftButton, {},
                                  QPoint(int(rating->starRateView()->width() * 0.8), 20));
                kit::test::typeText(rating->textView(), u"回答很及时，谢谢"_s);
                kit::test::screenshot(folder + u"/rating-"_s + size + u".png"_s);
                chat::showHint(rating, u"转人工客服失败，请稍后再试"_s);
                kit::test::screenshot(folder + u"/hint-"_s + size + u".png"_s);
            }
            {
                Phone phone(screen);
                phone.push(chat::LocationViewController::initWithLocation({39.9087, 116.3975}));
                kit::test::screenshot(folder + u"/location-view-"_s + size + u".png"_s);
            }
            {
                FakeLocation fakes;
                Phone phone(screen);
                phone.push(new chat::LocationViewController);
                // One grab while the position is still awaited, and one after a position and its
                // lookup arrive, showing the send state.
                kit::test::screenshot(folder + u"/location-waiting-"_s + size + u".png"_s);
                fakes.geocoder->planned = {{{u"天安门"_s}, true}};
                fakes.source->report({39.9087, 116.3975});
                phone.kit.clock().runPending();
                kit::test::screenshot(folder + u"/location-send-"_s + size + u".png"_s);
            }
            {
                Phone phone(screen);
                QImage picture(600, 400, QImage::Format_RGB32);
                picture.fill(QColor(80, 140, 200));
                QPainter painter(&picture);
                painter.setBrush(QColor(250, 200, 60));
                painter.drawEllipse(QPoint(300, 200), 120, 120);
                painter.end();
                auto *manager = chat::MessageReadManager::defaultManager();
                manager->showBrowserWithImages({QVariant::fromValue(picture)});
                phone.root->presentViewController_animated_completion(manager->photoNavigationController(), true);
                kit::test::processEvents();
                kit::test::screenshot(folder + u"/picture-"_s + size + u".png"_s);
                // Dismissed, so the shared manager's viewer is not left presented when this phone
                // is destroyed.
                phone.root->dismissViewControllerAnimated_completion(false);
                kit::test::processEvents();
            }
        }
    }
};

// QTEST_MAIN supplies main() for this test class.
QTEST_MAIN(TestChatSide)
#include "tst_chat_side.moc"
