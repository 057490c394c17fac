// One entry of the station's scheduled log: its place in the log, type,
// status and flags, ending rules, timing values, texts, the cart it plays and
// an optional voice cart; and its one-line text form of Name=Value pairs, which
// the log export writes into item-text files and reads back exactly.
#pragma once
#include "cartbank/cHardDiskItem.h"
#include "engine/export.h"
#include <QString>
#include <array>
#include <cstdint>
#include <memory>

namespace orvale {

enum enLogItemTypes : int32_t {
    litEmpty = 0,
    litAbsoluteTime = 1,
    litCart = 2,
    litLink = 3,
    litAdvert = 4,
    litHardware = 5,
    litShowRules = 6,
    litSong = 7,
    litText = 8,
    litVoiceLink = 9,
    litCommand = 11,
    litSplitCart = 12,
    litSplitCartGroup = 13,
    litSplitAdvert = 14,
    litAutoHook = 21,
    litHourEnd = 97,
    litHourStart = 98,
};

enum enLogItemStatus : int32_t {
    rstEmpty = 0, rstBad = 1, rstGood = 2, rstDeleted = 4, rstPlayed = 8, rstDropped = 16,
};

enum enLogItemFlags : int32_t {
    rfNotDroppable = 1, rfNotFadeable = 2, rfVoiceLink = 4, rfLocked = 4096, rfLockedByRAE = 8192,
};

enum enLogItemHourStartFlags : int32_t {
    rhsfSongsScheduled = 1, rhsfAdvertsScheduled = 2, rhsfHourEdited = 16384, rhsfRunToTime = -32768,
};

enum enLogItemEndTypes : int32_t { retStop = 0, retAuto = 50, retSweep = 100 };

enum enLogItemInformation : int32_t { lidShort = 1, lidCompact = 2, lidFull = 3 };

class HVORVALE3_EXPORT cLogItem {
public:
    double Reference = 0.0;               // days since 31 December 1999 plus the fraction of the day
    enLogItemTypes ItemType = litEmpty;
    int32_t ItemFlags = 0;
    int32_t OriginalItemFlags = 0;
    enLogItemStatus ItemStatus = rstEmpty;
    enLogItemEndTypes ActualEndType = retAuto;
    enLogItemEndTypes ScheduledEndType = retAuto;
    QString HDReference;
    std::shared_ptr<cHardDiskItem> hdItem;
    float ExtroOverride = 0.0f;
    float EarlyFadeStart = 0.0f;
    float EarlyFadeLength = 0.0f;
    float ScheduledLength = 0.0f;
    float EstimatedLength = 0.0f;
    float PreCueOverride = 0.0f;
    double ItemDate = 0.0;                // days since 30 December 1899
    float EstimatedStartTime = 0.0f;      // seconds after midnight
    float ReferenceTime = 0.0f;
    float AutoFadeStart = 0.0f;
    float AutoFadeLength = 0.0f;
    QString ItemReference;
    QString SchedulerReference;
    enHDEND ItemEndingType = cheNonSpecific;
    float VoiceStartOffset = 0.0f;
    QString VoiceHDReference;
    QString Notes;
    QString WebText;
    QString DABText;
    QString RDSText;
    float VolumeDuckStart = -1.0f;
    float VolumeDuckEnd = -1.0f;
    double VoiceReference = 0.0;
    std::shared_ptr<cHardDiskItem> VoiceHDItem;
    double SweeperRIndex = 0.0;
    int32_t RAEType = 0;
    int16_t PlayAtSweeperVolume = 0;

    // Indexed members: Description, Information and InformationString 1..4,
    // the hardware end numbers and states 1..2.  Outside the bounds a get gives
    // empty or 0 and a let is ignored.
    QString Description(int16_t Index) const;
    void SetDescription(int16_t Index, const QString& value);
    float Information(int16_t Index) const;
    void SetInformation(int16_t Index, float value);
    QString InformationString(int16_t Index) const;
    void SetInformationString(int16_t Index, const QString& value);
    int16_t HardwareEndNumber(int16_t Index) const;
    void SetHardwareEndNumber(int16_t Index, int16_t value);
    int16_t HardwareEndState(int16_t Index) const;
    void SetHardwareEndState(int16_t Index, int16_t value);

    QString ItemTypeDescription(int32_t Version) const;
    static QString ItemTypeName(int32_t itemType, int32_t version);

    // The text form; the cart record's own text form only with IncludeHDInformation.
    QString Serialisation(bool IncludeHDInformation) const;
    // Fills the item from a text form; members the text does not carry keep
    // their values.  A number too large for its member keeps the member's old
    // value, and the result is then false.
    bool SetItemSerialisation(const QString& sNewValue);

    QString ReferenceString() const;
    void SetReferenceString(const QString& text);

    // True for the types that play a cart: cart, link, advert, song, voice link.
    static bool IsCartType(int32_t itemType);

private:
    std::array<QString, 4> description_;
    std::array<float, 4> information_{};
    std::array<QString, 4> informationString_;
    std::array<int16_t, 2> hardwareEndNumber_{};
    std::array<int16_t, 2> hardwareEndState_{};
};

} // namespace orvale
