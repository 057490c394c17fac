// The cart browser's filters: the values behind its filter settings text
// (blank-separated Name=Value items read by name without regard to case),
// how the browser reads and writes that text, and the content list behind
// the must-have and must-not-have flags.  The options dialog builds its own
// text from its controls with the same keys.
#pragma once
#include "engine/export.h"
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>

namespace orvale {

inline constexpr int kContentPositions = 34;

struct HVORVALE3_EXPORT tyBrowserFilters {
    float OvSizeExtro = 0.0f;     // seconds; above 0: extro part at least this long
    int16_t AudFmtMode = 0;       // 0 all, 1 linear, 2 compressed, 3 not in, 4 in the format
    int32_t AudKHZ = 0;           // modes 3 and 4; 0 or below: any rate
    int16_t AudCh = 0;            // modes 3 and 4; 0 or below: any channels
    bool LenErr = false;
    bool LenFixErr = false;
    float StLen = -1.0f;          // length range, active from 0
    float EndLen = -1.0f;
    int32_t EndingType = -1;      // enHDEND, active from 0
    int32_t PlayedRec = 0;        // hours
    int32_t PlayedSt = -1;        // day numbers, active above 0
    int32_t PlayedEnd = -1;
    int32_t ModifiedRec = 0;
    int32_t ModifiedSt = -1;
    int32_t ModifiedEnd = -1;
    // Position n (1 to 34) is element n - 1.
    std::array<bool, kContentPositions> MustHave{};
    std::array<bool, kContentPositions> CantHave{};
    int32_t DatabaseFilterMode = 0;   // songs and links filter; no library attaches here

    // The browser's settings text of these values (its Settings get).
    QString Text() const;
    // Replaces the values from a settings text (its Settings let); a missing
    // key switches its filter off, except AudKHZ and AudCh, which keep their
    // values unless AudFmtMode is 3 or 4.
    void SetText(const QString& text);

    // A filter of the chain other than the content test is in force: the
    // scan then shows matched carts only.
    bool AnyFilterActive() const;
    // Positions 10 to 34 need the full record.
    bool NeedsFullInfo() const;
};

// The content list, in position order ("Description Line 1" ...).
HVORVALE3_EXPORT const QStringList& ContentListEntries();
// The 34-character "1"/"0" form of a flag list, position 1 first.
HVORVALE3_EXPORT QString ContentFlagsText(const std::array<bool, kContentPositions>& flags);
// Position n is set when the number of the text's n-th character is not 0.
HVORVALE3_EXPORT std::array<bool, kContentPositions> ContentFlagsOf(const QString& text);

} // namespace orvale
