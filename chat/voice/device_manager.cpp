/*
 * Drives voice messages end to end on top of one recorder wrapper and one player wrapper. A start
 * checks the busy state and the name, marks the session as Record and records into the chat buffer
 * folder. A stop enforces the minimum length, converts the WAV to AMR on the global scheduler and
 * reports back on the main thread. Playing converts an AMR to its WAV sibling off the main thread
 * when needed, and m_playGeneration drops the result of a conversion whose play was replaced or
 * stopped. A weak view of m_alive keeps every deferred step from touching a destroyed manager.
 */
#include "chat/voice/device_manager.h"

#include "chat/voice/voice_media.h"
#include "chat/voice/voice_media_plugin.h"
#include "platform/core/private_folder.h"
#include "platform/core/scheduler.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <utility>

namespace chat {

namespace {

// Set only through setSharedInstance; it stays nullptr otherwise.
EMCDDeviceManager *&installedManager()
{
    static EMCDDeviceManager *manager = nullptr;
    return manager;
}

// For example, setupAudioSessionCategory_isActive(2, true) stores "Record", and 0 or 7 store
// "Ambient".
QString categoryForType(int type)
{
    switch (type) {
    case 2:
        return QStringLiteral("Record");
    case 1:
        return QStringLiteral("Playback");
    default:
        return QStringLiteral("Ambient");
    }
}

} // namespace

// m_media and m_folder are declared before the wrappers, so they are filled first, and each
// wrapper gets a copy of the stored media source.
EMCDDeviceManager::EMCDDeviceManager(MediaSource media, QString chatBufferFolder)
    : m_media(std::move(media)), m_folder(std::move(chatBufferFolder)), m_recorder(m_media), m_player(m_media)
{
}

EMCDDeviceManager::~EMCDDeviceManager() = default;

EMCDDeviceManager &EMCDDeviceManager::sharedInstance()
{
    // An installed manager wins on every call; the built-in one is made only the first time no
    // manager is installed.
    if (EMCDDeviceManager *installed = installedManager())
        return *installed;
    static EMCDDeviceManager manager(&voiceMediaPlugin, defaultChatBufferFolder());
    return manager;
}

void EMCDDeviceManager::setSharedInstance(EMCDDeviceManager *manager)
{
    installedManager() = manager;
}

QString EMCDDeviceManager::defaultChatBufferFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/Library/appdata/chatbuffer");
}

bool EMCDDeviceManager::emCheckMicrophoneAvailability() const
{
    VoiceMediaPlugin *media = m_media ? m_media() : nullptr;
    return media && media->hasAudioInput();
}

void EMCDDeviceManager::asyncStartRecordingWithFileName_completion(const QString &fileName,
                                                                   const StartCompletion &completion)
{
    // A busy recorder is reported before an empty name is looked at.
    if (isRecording()) {
        if (completion)
            completion(voice_errors::recordingNotOver());
        return;
    }
    if (fileName.isEmpty()) {
        if (completion)
            completion(voice_errors::fileNameMissing());
        return;
    }
    setupAudioSessionCategory_isActive(2, true);
    // This start time, not the recorder's own, decides whether the stop is too short.
    _recorderStartDate = platform::Scheduler::instance().nowMs();
    // A folder that cannot be made shows as a recorder that cannot be.
    (void)platform::makePrivateFolder(m_folder);
    m_recorder.asyncStartRecordingWithPreparePath_completion(QDir(m_folder).filePath(fileName), completion);
}

void EMCDDeviceManager::asyncStopRecordingWithCompletion(StopCompletion completion)
{
    if (!isRecording()) {
        if (completion)
            completion(QString(), 0, voice_errors::recordingNotBegun());
        return;
    }
    _recorderEndDate = platform::Scheduler::instance().nowMs();
    // For example, a start at 10 000 ms and a stop at 10 600 ms give 0.6 s, below the 1.0 s
    // minimum, so the recording is cancelled.
    const double elapsed = double(_recorderEndDate - _recorderStartDate) / 1000.0;
    if (elapsed < recordMinDuration()) {
        // Ended at once: the WAV stays as it is, and the next press starts
        // a recording of its own.
        m_recorder.cancelCurrentRecording();
        setupAudioSessionCategory_isActive(0, false);
        if (completion)
            completion(QString(), 0, voice_errors::recordingTooShort());
        return;
    }
    std::weak_ptr<int> alive = m_alive;
    m_recorder.asyncStopRecordingWithCompletion([this, alive, elapsed, completion = std::move(completion)](
                                                    const QString &wavPath) {
        if (alive.expired())
            return;
        if (wavPath.isEmpty()) {
            // The recorder failed: there is nothing to convert or send.
            setupAudioSessionCategory_isActive(0, false);
            if (completion)
                completion(QString(), 0, voice_errors::conversionFailed());
            return;
        }
        const QString amrPath = voicePathWithExtension(wavPath, QStringLiteral("amr"));
        // The plugin is fetched on the main thread, and only the pointer goes to the worker.
        VoiceMediaPlugin *media = m_media ? m_media() : nullptr;
        platform::Scheduler::instance().runOnGlobal([this, alive, media, wavPath, amrPath, elapsed, completion] {
            const bool converted = media && media->wavToAmr(wavPath, amrPath);
            if (converted)
                QFile::remove(wavPath);
            platform::Scheduler::instance().runOnMain([this, alive, converted, amrPath, elapsed, completion] {
                if (alive.expired())
                    return;
                setupAudioSessionCategory_isActive(0, false);
                if (!completion)
                    return;
                if (converted)
                    completion(amrPath, int(elapsed), std::nullopt);
                else
                    completion(QString(), 0, voice_errors::conversionFailed());
            });
        });
    });
}

void EMCDDeviceManager::cancelCurrentRecording()
{
    m_recorder.cancelCurrentRecording();
}

void EMCDDeviceManager::asyncPlayingWithPath_completion(const QString &aFilePath, PlayCompletion completion)
{
    // A play under way is stopped, with its completion dropped uncalled, and the session is left
    // as it is; only a play that starts from idle sets Playback.
    if (isPlaying())
        m_player.stopCurrentPlaying();
    else
        setupAudioSessionCategory_isActive(1, true);
    // Every play and stop bumps this, so an older conversion arriving later finds a different
    // number and plays nothing.
    const quint64 generation = ++m_playGeneration;
    std::weak_ptr<int> alive = m_alive;
    const QString wavPath = voicePathWithExtension(aFilePath, QStringLiteral("wav"));
    auto play = [this, alive, generation, wavPath, completion = std::move(completion)](bool ready) {
        if (alive.expired() || generation != m_playGeneration)
            return;
        if (!ready) {
            if (completion)
                completion(voice_errors::conversionFailed());
            return;
        }
        // When the play ends or fails, the session goes back to Ambient and inactive before the
        // caller hears of it.
        m_player.asyncPlayingWithPath_completion(wavPath, [this, completion](const VoiceResult &error) {
            setupAudioSessionCategory_isActive(0, false);
            if (completion)
                completion(error);
        });
    };
    // An existing WAV is handed to the player within this call, with no conversion.
    if (QFileInfo(wavPath).isFile()) {
        play(true);
        return;
    }
    VoiceMediaPlugin *media = m_media ? m_media() : nullptr;
    platform::Scheduler::instance().runOnGlobal([media, aFilePath, wavPath, play = std::move(play)]() mutable {
        // The conversion runs on the global scheduler, and only its result goes back to the main
        // thread, where play checks the generation.
        const bool converted = media && QFileInfo(aFilePath).isFile() && media->amrToWav(aFilePath, wavPath);
        platform::Scheduler::instance().runOnMain([converted, play = std::move(play)] { play(converted); });
    });
}

void EMCDDeviceManager::stopPlaying()
{
    stopPlayingWithChangeCategory(true);
}

void EMCDDeviceManager::stopPlayingWithChangeCategory(bool isChange)
{
    // A conversion still under way for the stopped play plays nothing.
    ++m_playGeneration;
    m_player.stopCurrentPlaying();
    if (isChange)
        setupAudioSessionCategory_isActive(0, false);
}

VoiceResult EMCDDeviceManager::setupAudioSessionCategory_isActive(int audioSessionCategory, bool isActive)
{
    // Only the state is recorded; nothing is configured, so this always returns no error.
    _currActive = isActive;
    _currCategory = categoryForType(audioSessionCategory);
    return std::nullopt;
}

bool EMCDDeviceManager::convertAMR_toWAV(const QString &amrFilePath, const QString &wavFilePath)
{
    VoiceMediaPlugin *media = m_media ? m_media() : nullptr;
    return media && QFileInfo(amrFilePath).isFile() && media->amrToWav(amrFilePath, wavFilePath);
}

bool EMCDDeviceManager::convertWAV_toAMR(const QString &wavFilePath, const QString &amrFilePath)
{
    VoiceMediaPlugin *media = m_media ? m_media() : nullptr;
    return media && QFileInfo(wavFilePath).isFile() && media->wavToAmr(wavFilePath, amrFilePath);
}

double EMCDDeviceManager::emPeekRecorderVoiceMeter() const
{
    const AudioRecorderDevice *recorder = m_recorder.recorder();
    // The meter reads 0 between recordings and while a recorder exists but is not capturing.
    if (!recorder || !recorder->isRecording())
        return 0;
    return recorder->peak();
}

QString EMCDDeviceManager::newMessageSoundPath()
{
    return QStringLiteral(":/sounds/in.wav");
}

quint32 EMCDDeviceManager::playNewMessageSound()
{
    VoiceMediaPlugin *media = m_media ? m_media() : nullptr;
    std::unique_ptr<AudioPlayerDevice> sound(media ? media->createPlayer(newMessageSoundPath()) : nullptr);
    if (!sound)
        return 0;
    // 0 stands for no sound, so it is never an id.
    const quint32 soundId = m_lastSoundId + 1 == 0 ? 1 : m_lastSoundId + 1;
    std::weak_ptr<int> alive = m_alive;
    const bool started = sound->play([this, alive, soundId](bool) {
        if (alive.expired())
            return;
        const auto found = m_sounds.find(soundId);
        if (found == m_sounds.end())
            return;
        // Freed after the player's own report has returned.
        AudioPlayerDevice *done = found->second.release();
        m_sounds.erase(found);
        platform::Scheduler::instance().runOnMain([done] { delete done; });
    });
    // A sound that did not start is freed here and uses up no id.
    if (!started)
        return 0;
    m_lastSoundId = soundId;
    m_sounds[soundId] = std::move(sound);
    return soundId;
}

void EMCDDeviceManager::playVibration()
{
    // The alert sound needs a GUI application; without one nothing happens.
    if (qGuiApp)
        QApplication::beep();
}

bool EMCDDeviceManager::enableProximitySensor()
{
    // Nothing is turned on; the result only says whether the sensor is supported, which stays
    // false.
    return _isSupportProximitySensor;
}

bool EMCDDeviceManager::disableProximitySensor()
{
    if (!_isSupportProximitySensor)
        return false;
    _isCloseToUser = false;
    return true;
}

} // namespace chat
