#pragma once
// Chat voice files: AMR-NB (single channel, "#!AMR\n" storage format) and
// 8 kHz 16-bit mono WAV, converted both ways over opencore-amrnb.
//
// The readers work on byte buffers and trust nothing they read: AMR frames
// are sized by their own header through a bounds-checked table, WAV chunks are
// walked by their declared (unsigned, even-padded) sizes, and a file that
// yields no frame is a failure. The file routines read and write through
// QFile (any path the platform can name) and put the target in place only
// when the conversion succeeded, so a failure leaves no target behind; a
// target is readable by the user alone (0600).
//
// Everything here is reentrant: conversions may run on any thread.

#include "platform/core/wav_bytes.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace chat {

namespace voice {

inline constexpr int kSampleRate = 8000;
inline constexpr int kSamplesPerFrame = 160; // 20 ms
inline constexpr int kWavHeaderSize = platform::wav::kHeaderSize;
inline constexpr char kAmrMagic[] = "#!AMR\n";
inline constexpr int kAmrMagicSize = 6;

// Storage size in bytes (header byte included) of an AMR-NB frame by its
// type ((header >> 3) & 15): 0 to 7 the speech modes MR475 to MR122, 8 a
// comfort-noise frame, 15 a no-data frame; 0 for the types 9 to 14, which
// no reader can size.
[[nodiscard]] int amrFrameSize(int frameType);

// The decoded samples of an AMR file: 160 per frame read. Reading stops at
// the end of the data, at a frame cut short, or at a frame of type 9 to 14.
// Nothing when the magic is missing or no whole frame follows it.
[[nodiscard]] std::optional<std::vector<int16_t>> decodeAmr(QByteArrayView amr);

// The samples of a RIFF/WAVE file laid out as the caller states (1 or 2
// channels of 8 or 16 bits), as 16-bit mono: 8-bit samples are unsigned and
// scaled by 128, two channels are averaged (the first channel alone for 8-bit
// input). Nothing when the RIFF/WAVE header or the "data" chunk is missing
// or the layout is not one of these.
[[nodiscard]] std::optional<std::vector<int16_t>> wavSamples(QByteArrayView wav, int channels = 1, int bitsPerSample = 16);

// "#!AMR\n" and one MR122 frame per whole 160 samples (a trailing partial
// frame is dropped); `frames`, if given, receives the frame count.
[[nodiscard]] QByteArray encodeAmr(const std::vector<int16_t> &samples, int *frames = nullptr);

// The 48-byte header this system writes (a 20-byte format block) and the
// samples, little-endian. Inline: the walk's microphone writes this form
// without the converter's library (and opencore-amrnb) in the application.
[[nodiscard]] inline QByteArray makeWav(const std::vector<int16_t> &samples)
{
    return platform::wav::monoPcm16(samples, kSampleRate);
}

// The whole conversions on bytes, as the file routines make them: a 16-bit
// mono WAV file to an AMR file (nothing without a whole frame), and an AMR
// file to the chat's WAV file (nothing without a frame).
[[nodiscard]] std::optional<QByteArray> wavToAmrBytes(QByteArrayView wav);
[[nodiscard]] std::optional<QByteArray> amrToWavBytes(QByteArrayView amr);

} // namespace voice

class EMVoiceConverter
{
public:
    // 0 when at least one frame was encoded into `aSavePath`, 1 otherwise.
    static int wavToAmr_amrSavePath(const QString &wavPath, const QString &aSavePath);
    // 0 when a WAV file with at least one frame was written, 1 otherwise.
    static int amrToWav_wavSavePath(const QString &amrPath, const QString &savePath);
    // 1 when the file opens with "#!AMR\n", else 0.
    static int isAMRFile(const QString &filePath);
    // 1 when the file opens with "ID3", else 0.
    static int isMP3File(const QString &filePath);
};

} // namespace chat
