// The cart's information record: the 300-byte form stored in the list files
// "Carts<i>.lst" (and in a cart's own ".LST" file), the working form the
// adapter handles, and the conversion between the two.  The stored layout is
// shared with the older playout system, so every width and offset binds.
#pragma once
#include "adapter/export.h"
#include <QString>
#include <bit>
#include <cstddef>
#include <cstdint>

namespace orvale {

static_assert(std::endian::native == std::endian::little,
              "the information record is the file's little-endian bytes");

#pragma pack(push, 1)
// The stored record.  Texts are code-page bytes, left-aligned, space-padded.
struct InfoRecord {
    char Title1a[20];            // title line 1, characters 1-20
    char Title2a[20];
    char Title3a[20];
    int32_t BackColour;
    int32_t TextColour;
    int16_t EndType;             // enHDEND
    char Title1b[30];            // title line 1, characters 21-50
    char Title2b[30];
    char Title3b[30];
    char Unused24[24];           // always zero bytes
    int32_t ExtraContentFlags;   // 1 notes, 2 DAB notes, 4 web notes
    int16_t RecordVersion;
    float HookStart;
    float HookEnd;
    int16_t Unused198;
    int16_t Unused200;
    int16_t IntroStartHW;
    int16_t IntroEndHW;
    int16_t ExtroHW;
    int16_t HookStartHW;
    int16_t HookEndHW;
    double LastPlay[5];          // slot 1 is the most recent play
    int16_t LastPlayLocation[5];
    float IntroStart;
    float IntroEnd;
    float Extro;
    float TotalLength;           // negative: no cart at this number
    float AudioStart;
    float AudioEnd;
    float AudioLength;
    float LoopStart;
    float LoopEnd;
    int16_t LoopWord;            // bit 15 loop, bit 14 play to end, bit 9 endless, bits 0-9 count
};
#pragma pack(pop)

inline constexpr int32_t kInfoRecordSize = 300;
static_assert(sizeof(InfoRecord) == kInfoRecordSize);
static_assert(offsetof(InfoRecord, BackColour) == 60);
static_assert(offsetof(InfoRecord, Title1b) == 70);
static_assert(offsetof(InfoRecord, Unused24) == 160);
static_assert(offsetof(InfoRecord, ExtraContentFlags) == 184);
static_assert(offsetof(InfoRecord, HookStart) == 190);
static_assert(offsetof(InfoRecord, IntroStartHW) == 202);
static_assert(offsetof(InfoRecord, LastPlay) == 212);
static_assert(offsetof(InfoRecord, LastPlayLocation) == 252);
static_assert(offsetof(InfoRecord, TotalLength) == 274);
static_assert(offsetof(InfoRecord, LoopWord) == 298);

// Extra-content flag bits of the record.
inline constexpr int32_t kExtraNotes = 1;
inline constexpr int32_t kExtraDABNotes = 2;
inline constexpr int32_t kExtraWebNotes = 4;

// LoopWord bits.
inline constexpr uint16_t kLoopDefined = 0x8000;
inline constexpr uint16_t kLoopPlayToEnd = 0x4000;
inline constexpr uint16_t kLoopEndless = 0x0200;
inline constexpr uint16_t kLoopCountMask = 0x03FF;

// The record as the adapter handles it: the three title lines whole (exactly
// 50 characters each) and the numbers; the unused fields have no place here.
struct InfoWorkRecord {
    static constexpr int kLineLength = 50;

    QString Line1, Line2, Line3;
    int32_t BackColour = 0;
    int32_t TextColour = 0;
    int16_t EndType = 0;
    float HookStart = 0, HookEnd = 0;
    int16_t IntroStartHW = 0, IntroEndHW = 0, ExtroHW = 0, HookStartHW = 0, HookEndHW = 0;
    double LastPlay[5] = {0, 0, 0, 0, 0};
    int16_t LastPlayLocation[5] = {0, 0, 0, 0, 0};
    float IntroStart = 0, IntroEnd = 0, Extro = 0, TotalLength = 0;
    float AudioStart = 0, AudioEnd = 0, AudioLength = 0, LoopStart = 0, LoopEnd = 0;
    int16_t LoopWord = 0;
    int32_t ExtraContentFlags = 0;
    int16_t RecordVersion = 0;

    bool operator==(const InfoWorkRecord&) const = default;
};

// The empty record: blank titles, the button colours, TotalLength and
// AudioLength -1, everything else 0.
HVORVALEV2_EXPORT InfoWorkRecord MakeEmptyWorkRecord();

HVORVALEV2_EXPORT InfoRecord PackInfoRecord(const InfoWorkRecord& work);
HVORVALEV2_EXPORT InfoWorkRecord UnpackInfoRecord(const InfoRecord& stored);
// The same, but each title line without its blanks at both ends, as a cart
// read shows it (a blank line is the empty text).  The trimmed lines are
// decoded straight from the stored bytes: a walk over the store reads
// thousands of records and never needs their padded form.
HVORVALEV2_EXPORT InfoWorkRecord UnpackInfoRecordTrimmed(const InfoRecord& stored);

// A text brought to exactly `length` characters: cut, or padded with blanks.
HVORVALEV2_EXPORT QString FixedLengthText(const QString& text, int length);

} // namespace orvale
