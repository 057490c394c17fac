// cartbank/cHardDiskItem.h
// The cart record: one cart as it travels between the store, the players,
// the pad, the browser, the station log and the tools.  It holds data and a
// few values derived from it, reads and writes no storage of its own except
// the metadata chunks of a WAV file (LoadFromWAVFile / SaveToWAVFile), and
// travels inside log entries as its Name=Value text form (Serialisation).
#pragma once
#include "cartbank/export.h"
#include "components/common/hvcomct3.h"
#include <QString>
#include <array>
#include <cstdint>
#include <vector>

namespace orvale {

namespace MultimediaAPI { struct tyCuePoint; }

namespace MultimediaAPI {
struct tyCartChunk;
}

enum enHDItemType : int32_t {
    hitSong = 1,
    hitLink = 257,
    hitAdvert = 513,
    hitNonSpecific = 4095,
};

enum enHDEND : int32_t {
    cheNonSpecific = 0,
    cheEnd = 1,
    cheFades = 2,
    cheSustain = 4,
    cheSlowFade = 8,
};

enum enRecentPlayType : int32_t {
    rptIgnore = 0,
    rptFixedPeriod = 1,
    rptDurationMultiple = 2,
};

// Which WAV chunks LoadFromWAVFile / SaveToWAVFile use and which convention
// applies to the fields the cart chunk standard leaves open.  Combinable.
enum enLFFlags : int32_t {
    llfAutoDetect = 0,
    llfBext = 1,
    llfCartChunk = 2,
    llfCopyrightFromTitle = 4,
    llfOrvale = 4099,        // 4096 + cart + bext
    llfKestrelRadio = 8195,  // 8192 + cart + bext
};
constexpr enLFFlags operator|(enLFFlags a, enLFFlags b) {
    return static_cast<enLFFlags>(static_cast<int32_t>(a) | static_cast<int32_t>(b));
}

class HVCARTBANK2_EXPORT cHardDiskItem {
public:
    static constexpr char ClassId[] = "{DA28D0F8-33A7-4C23-825A-5C5E755406F9}";
    static constexpr char InterfaceId[] = "{156F2251-906E-4B3E-B0AD-11F3B4467009}";
    // An earlier identifier of the same interface, named by the type library.
    static constexpr char EarlierInterfaceId[] = "{4108BD8D-0C79-4972-B5FF-ED9B42ED6EAB}";

    static constexpr int32_t DefaultBackColour = static_cast<int32_t>(0x8000000F);  // button face
    static constexpr int32_t DefaultTextColour = static_cast<int32_t>(0x80000012);  // button text

    // Public fields, in interface order.
    QString Reference;                 // cart number as text for Cartbank carts
    enHDItemType ItemType = static_cast<enHDItemType>(0);
    bool FullInfo = false;             // filled with notes and extra information
    QString AudioFileName;
    int32_t AudioFileLength = 0;
    QString ItemTitle;
    QString OtherInformation;
    int16_t Year = 0;
    QString Notes;
    QString NotesRTF;
    QString NotesFileName;
    QString WebNotes;
    QString DABNotes;
    QString DABNotesRTF;
    QString URL;
    QString ArtistURL;
    QString OnlineStoreReference;
    enHDEND EndType = cheNonSpecific;
    QString CopyrightProductTitle;
    QString CopyrightMusicTitle;
    QString CopyrightRecordLabel;
    QString CopyrightRecordNumber;
    QString CopyrightComposer;
    QString CopyrightPerformer;
    QString CopyrightPublisher;
    QString CopyrightCode;
    QString RightsManagementReference;
    float CopyrightTotalDuration = 0.0f;
    float CopyrightMusicDuration = 0.0f;
    int32_t CreatedDate = 0;           // day number since 30 December 1899
    float CreatedTime = 0.0f;          // seconds after midnight
    int32_t AirStartDate = 0;
    float AirStartTime = 0.0f;
    int32_t AirEndDate = 0;
    float AirEndTime = 0.0f;
    int16_t PictureCount = 0;
    QString Category;
    QString CodingHistory;
    QString Client;
    QString OutCue;
    int16_t Version = 0;
    QString SchedulerReference;
    QString Originator;
    QString OriginatorReference;
    int32_t OriginationDate = 0;
    float OriginationTime = 0.0f;
    QString ProducerAppName;
    QString ProducerAppVersion;
    float AudioEnd = 0.0f;
    float TotalLength = 0.0f;          // negative for an empty cart
    float HookStart = 0.0f;
    float HookEnd = 0.0f;
    float LoopStart = -1.0f;           // -1: no loop
    float LoopEnd = -1.0f;
    int32_t LoopNumberLoops = 0;
    bool LoopPlayToEnd = false;
    int16_t IntroStartHW = 0;          // hardware event numbers, 0 for none
    int16_t IntroEndHW = 0;
    int16_t ExtroHW = 0;
    int16_t HookStartHW = 0;
    int16_t HookEndHW = 0;
    int32_t BackColour = DefaultBackColour;   // RGB, or &H80000000 + system colour index
    int32_t TextColour = DefaultTextColour;
    int16_t ChangeCount = 0;

    // Indexed properties.  An index outside the bounds reads as empty text,
    // 0 or the zero date, and a write there does nothing.
    QString ArtistName(int16_t Index) const;              // 1 to 3
    void SetArtistName(int16_t Index, const QString& value);
    QString description(int16_t Index) const;             // 1 to 4
    void SetDescription(int16_t Index, const QString& value);
    float AudioStartEx(int16_t Index) const;              // 1 to 3
    void SetAudioStartEx(int16_t Index, float value);
    float IntroEx(int16_t Index) const;                   // 1 to 3
    void SetIntroEx(int16_t Index, float value);
    float ExtroEx(int16_t Index) const;                   // 1 to 3
    void SetExtroEx(int16_t Index, float value);
    float OutroEx(int16_t Index) const;                   // 1 to 3
    void SetOutroEx(int16_t Index, float value);
    double LastPlay(int16_t Index) const;                 // 1 to 5
    void SetLastPlay(int16_t Index, double value);
    int16_t LastPlayLocation(int16_t Index) const;        // 1 to 5
    void SetLastPlayLocation(int16_t Index, int16_t value);

    // Derived lengths.
    float AudioLength() const { return AudioEnd - AudioStart(); }
    float IntroLength() const { return IntroEnd() - IntroStart(); }
    float HookLength() const { return HookEnd - HookStart; }

    // The first (and for IntroEnd the third) elements of the point arrays.
    float AudioStart() const { return audioStartEx_[0]; }
    void SetAudioStart(float value) { audioStartEx_[0] = value; }
    float IntroStart() const { return introEx_[0]; }
    void SetIntroStart(float value) { introEx_[0] = value; }
    float IntroEnd() const { return introEx_[2]; }
    void SetIntroEnd(float value) { introEx_[2] = value; }
    float Extro() const { return extroEx_[0]; }
    void SetExtro(float value) { extroEx_[0] = value; }
    float Outro() const { return outroEx_[0]; }
    void SetOutro(float value) { outroEx_[0] = value; }

    // Title, artists and description lines, trimmed, empty ones dropped,
    // joined with one blank.
    QString FullDescription() const;
    // Whether FullDescription() holds `text`, without building it: a text
    // with no blank can only be found inside one of the lines.
    bool FullDescriptionContains(const QString& text, Qt::CaseSensitivity cs = Qt::CaseInsensitive) const;

    tySerialDate AirStartSDate() const { return {AirStartDate, AirStartTime}; }
    void SetAirStartSDate(const tySerialDate& value);
    tySerialDate AirEndSDate() const { return {AirEndDate, AirEndTime}; }
    void SetAirEndSDate(const tySerialDate& value);
    tySerialDate OriginationSDate() const { return {OriginationDate, OriginationTime}; }
    void SetOriginationSDate(const tySerialDate& value);

    // The kept wave-format record, and four of its fields singly.
    tyWaveFormat WaveFormat() const { return waveFormat_; }
    int16_t AudioChannels() const { return static_cast<int16_t>(waveFormat_.nChannels); }
    void SetAudioChannels(int16_t value) { waveFormat_.nChannels = static_cast<uint16_t>(value); }
    int32_t AudioKHZ() const { return static_cast<int32_t>(waveFormat_.nSamplesPerSec); }
    void SetAudioKHZ(int32_t value) { waveFormat_.nSamplesPerSec = static_cast<uint32_t>(value); }
    int16_t AudioBitRate() const { return static_cast<int16_t>(waveFormat_.wBitsPerSample); }
    void SetAudioBitRate(int16_t value) { waveFormat_.wBitsPerSample = static_cast<uint16_t>(value); }
    int16_t AudioFormat() const { return static_cast<int16_t>(waveFormat_.wFormatTag); }
    void SetAudioFormat(int16_t value) { waveFormat_.wFormatTag = static_cast<uint16_t>(value); }

    // "E"/"Ends", "F"/"Fades", "S"/"Sustain", "SF"/"Slow fade"; empty otherwise.
    QString EndTypeDescription(bool ShortVersion) const;
    // Adds one while Version is 32000 or less; false (unchanged) above.
    bool IncrementVersion();
    // Same cart data, member by member (the last plays only when asked).
    bool IsSame(const cHardDiskItem& cHDItem, bool TestLastPlays) const;
    // Fill from / write into a WAV file's cart and broadcast-extension chunks.
    bool LoadFromWAVFile(const QString& Filename, enLFFlags Flags);
    bool SaveToWAVFile(const QString& Filename, enLFFlags Flags);

    // Adds one, stepping over 32 (31 is followed by 33); stays at the
    // largest value once it is reached.
    void IncrementChangeCount();

    // The record as one line of Name=Value pairs; setting it fills the record
    // from such a line (all or nothing).
    QString Serialisation() const;
    void SetSerialisation(const QString& text);

    // True when one of the last five plays lies within the period before
    // `now` (a VB date), counting only plays on `location` when it is above 0.
    bool WasPlayedRecently(enRecentPlayType kind, float period, int16_t location, double now) const;
    bool WasPlayedRecently(enRecentPlayType kind, float period, int16_t location) const;

private:
    // Steps of LoadFromWAVFile / SaveToWAVFile.
    void readPostTimers(const MultimediaAPI::tyCartChunk& cart, bool kestrel);
    void readCueStarts(int32_t count, const std::vector<MultimediaAPI::tyCuePoint>& points);
    bool writeCartChunk(const QString& fileName, bool kestrel, bool orvale);
    void writePostTimers(MultimediaAPI::tyCartChunk& cart, bool kestrel) const;
    bool writeBextChunk(const QString& fileName, bool orvale) const;

    std::array<QString, 3> artistName_;
    std::array<QString, 4> description_;
    std::array<float, 3> audioStartEx_{};
    std::array<float, 3> introEx_{};
    std::array<float, 3> extroEx_{};
    std::array<float, 3> outroEx_{};
    std::array<double, 5> lastPlay_{};
    std::array<int16_t, 5> lastPlayLocation_{};
    tyWaveFormat waveFormat_{};
};

} // namespace orvale
