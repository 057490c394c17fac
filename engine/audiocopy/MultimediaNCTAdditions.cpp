/*
 * Finds out what kind of audio a file holds and how long it is. GetAudioFileFormatNCT reads the
 * file through a tag object, chooseType settles the type from that object or from content tests,
 * and a format object is returned when a type was found. Debug log entries indent at the start and
 * outdent on each way out, so a new return needs its own.
 */
#include "engine/audiocopy/MultimediaNCTAdditions.h"
#include "components/audio/AudioTagObject.h"
#include "Common/General/DebugLog.h"
#include "platform/FileSystem.h"
#include <cmath>
#include <limits>

namespace orvale {
namespace {

using components::AudioFormatObject;
using components::AudioTagObject;

// Rounds to the nearest thousand: 127999 gives 128, where plain division would give 127.
int32_t kbitPerSecond(int32_t bitsPerSecond) { return int32_t(std::lrint(bitsPerSecond / 1000.0)); }

// The type by the tag object's file kind, or by its content tests for a file
// of another kind.  Returns whether a bit rate belongs to the type.
bool chooseType(const AudioTagObject& tag, const QString& file, AudioFormatObject& format) {
    using namespace components;
    switch (tag.FileKind()) {
    case afkWave:
        format.Type = aftWave;
        format.FormatTag = tag.FormatTag();
        return false;
    case afkMPEG:
        // If none of the tests accepts the file the type stays aftNone, and the caller then
        // returns null although true is returned here.
        if (AudioTagObject::IsMP2(file))
            format.Type = aftMPEGLayer2;
        else if (AudioTagObject::IsMP3(file) || AudioTagObject::IsMP3Second(file))
            format.Type = aftMPEGLayer3;
        return true;
    case afkOggVorbis:
        format.Type = aftOggVorbis;
        return true;
    default:
        break;
    }
    // The first test to accept the file decides, so the order matters for content that more than
    // one would take.
    if (AudioTagObject::IsWMA(file)) format.Type = aftWindowsMedia;
    else if (AudioTagObject::IsMP2(file)) format.Type = aftMPEGLayer2;
    else if (AudioTagObject::IsMP3(file) || AudioTagObject::IsMP3Second(file)) format.Type = aftMPEGLayer3;
    else if (AudioTagObject::IsOgg(file)) format.Type = aftOggVorbis;
    else if (AudioTagObject::IsWave(file)) {
        format.Type = aftWave;
        return false;
    } else {
        return false;
    }
    return true;
}

} // namespace

std::shared_ptr<AudioFormatObject> GetAudioFileFormatNCT(const QString& FileName, int32_t& Samples) {
    WriteDebugLog(QStringLiteral("Started GetAudioFileFormatNCT ") + FileName, 5, dmIndent);
    if (platform::fs::FileLength(FileName) <= 0) {
        WriteDebugLog(QStringLiteral("Finish GetAudioFileFormatNCT (Filelength <=0)"), 5, dmOutdent);
        return nullptr;
    }
    Samples = 0;
    AudioTagObject tag;
    tag.SetOption(true);
    if (!tag.Read(FileName)) {
        WriteDebugLog(QStringLiteral("Finish GetAudioFileFormatNCT (err: ") + tag.LastError() + QStringLiteral(")"),
                      5, dmOutdent);
        return nullptr;
    }
    auto format = std::make_shared<AudioFormatObject>();
    format->Type = components::aftNone;
    format->Channels = tag.Channels();
    format->SampleRate = tag.SampleRate();
    if (chooseType(tag, FileName, *format)) format->BitRate = kbitPerSecond(tag.BitRate());
    format->Description = tag.Description();
    std::shared_ptr<AudioFormatObject> result;
    if (format->Type != components::aftNone) {
        // Lengths beyond the 32-bit range are held at 2147483647 frames, about 13.5 hours at 44100
        // Hz, instead of wrapping.
        Samples = int32_t(std::min<int64_t>(tag.Samples(), std::numeric_limits<int32_t>::max()));
        result = format;
    }
    tag.CloseFile();
    WriteDebugLog(QStringLiteral("Finish GetAudioFileFormatNCT Samples:") + QString::number(Samples), 5,
                  dmOutdent);
    return result;
}

} // namespace orvale
