// The decisions of the player and recorder faces that need no widget: where
// the parts go for a face width, which countdown and bar fill a play
// position gives, which caption the display box shows, which pictures the
// transport buttons take, what a level meter shows, which players a sweeper
// can be linked to, and the recorder button's animation.  The faces call
// these; tests check them directly at the numbers the faces are laid out by.
#pragma once
#include "components/audioengine/PlayerSection.h"
#include "engine/export.h"
#include "engine/playout/PlayerTypes.h"
#include <QFont>
#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

namespace orvale {

// The player face's large countdown.
enum enLargeTimeMode : int32_t { ltmHidden = 0, ltmIntro = 1, ltmEarlyExtro = 2, ltmNearExtro = 3 };

namespace faces {

// House colours of the faces (Windows colour values, red in the low byte).
inline constexpr int32_t kFaceColour = 13740191;      // &HD1A89F
inline constexpr int32_t kSunkenColour = 11630427;    // &HB1775B
inline constexpr int32_t kIntroFill = 8454016;        // light green
inline constexpr int32_t kWhite = 16777215;
inline constexpr int32_t kYellow = 65535;
inline constexpr int32_t kRed = 255;

// Arial in the size and weight given: every text of the faces.
HVORVALE3_EXPORT QFont FaceFont(double points, bool bold);

// The face's height: 1770 twips.
inline constexpr int32_t kFaceHeightTwips = 1770;

// Where the player face's parts go for an inner width SW and height SH.
struct PlayerFaceLayout {
    int32_t PositionBarWidth = 0;
    int32_t DisplayBoxWidth = 0;
    int32_t TextAreaWidth = 0;
    int32_t ReservedLeft = 0;       // the 157-pixel reserved panel, centred over the display box
    int32_t TimeLabelLeft = 0;
    int32_t EndingLeft = 0;
    int32_t LeftMeterLeft = 0;
    int32_t RightMeterLeft = 0;
    int32_t ButtonWidth = 0;        // N; the buttons keep their places when it is not above 0
    std::array<int32_t, 4> ButtonLefts{};
    int32_t ButtonTop = 0;
};
HVORVALE3_EXPORT PlayerFaceLayout LayoutPlayerFace(int32_t sw, int32_t sh, bool longCart, int32_t timeLabelWidth,
                                                   int32_t buttonHeight = 25);

// What a play position shows: the bar fill's percentage and colour, the
// countdown text and the countdown mode the position asks for.
struct PositionDisplay {
    double Percentage = 0;
    bool HasFill = false;
    int32_t FillColour = 0;
    QString Countdown;
    // Show: the box must show WantedMode (when it is not already showing it);
    // Hide: the box must go (when it is showing); None: leave it.
    enum class Box { None, Show, Hide } BoxAction = Box::None;
    enLargeTimeMode WantedMode = ltmHidden;
    const char* BoxPicture = "";
};
struct PositionInputs {
    enPlayerSection Section = epsEmpty;
    float SecondsPlayed = 0;
    float SecondsRemainingExtro = 0;
    float IntroEnd = 0;
    float Extro = 0;
    float AudioLength = 0;
};
HVORVALE3_EXPORT PositionDisplay DisplayForPosition(const PositionInputs& in, enLargeTimeMode current);

// The whole number at or above v.
HVORVALE3_EXPORT int32_t RoundUp(double v);
// The bar fill's length in pixels for a percentage (below 0 or not a number
// counts as 0, above 100 as 100).
HVORVALE3_EXPORT int32_t FillLength(double percentage, int32_t barWidth);

// The display box's mode caption; empty when none.
struct CaptionInputs {
    bool ListMode = false;
    int32_t NumberHookItems = 0;
    bool PlayHookMode = false;
    bool PreviewMode = false;
    double FaceWidthTwips = 0;
    int32_t TextAreaWidth = 0;
    float HookEnd = 0;
    float SecondsPlayed = 0;
};
HVORVALE3_EXPORT QString ModeCaption(const CaptionInputs& in);

// The longest leading part of the text whose measured width is not above the
// maximum: characters are added one at a time while the next still fits.
using TextMeasure = std::function<int(const QString&)>;
HVORVALE3_EXPORT QString FitText(const QString& text, int32_t maximum, const TextMeasure& measure);

// The transport buttons' picture keys (Play, Pause, Cue, Eject): the normal
// picture and the hover picture (also the pressed one).  `valid` is false for
// a status the table does not know: the pictures stay as they are.
struct ButtonKeys {
    QString Normal;
    QString Hover;
};
struct TransportPictures {
    bool valid = false;
    std::array<ButtonKeys, 4> keys;
};
HVORVALE3_EXPORT TransportPictures TransportPictureKeys(enPlayerStatus status, bool useLoop, bool ejectEnabled);

// A level meter's value for a peak level in percent: 100 times its logarithm
// to the base 100, rounded; 0 for a level of 0 or less and never below 0.
HVORVALE3_EXPORT int32_t MeterValue(double level);

// One player of the set as the sweep action sees it.
struct SweepPlayer {
    int16_t Number = 0;
    float SecondsPlayed = 0;
    enPlayerStatus Status = psClosed;
    bool HasCart = false;
    QString Title;
};
// The players a cued sweeper can be linked to, in set order, and the caption
// of each one's menu item ("3: Title").
struct SweepCandidate {
    int16_t Number;
    QString Caption;
};
HVORVALE3_EXPORT std::vector<SweepCandidate> SweepCandidates(const std::vector<SweepPlayer>& players,
                                                              int16_t boundNumber, float boundExtro);

// The recorder face's button: the picture and its list for the status (shown
// on every status change), and the animation's next step and picture.
struct RecorderPicture {
    QString Key;
    QString List;
};
HVORVALE3_EXPORT RecorderPicture RecorderButtonPicture(bool waitingForLevel);
struct RecorderStep {
    int32_t Step;
    RecorderPicture Picture;
};
HVORVALE3_EXPORT RecorderStep NextRecorderStep(bool waitingForLevel, int32_t step);

} // namespace faces
} // namespace orvale
