// Asks its implementer to edit a part of a cart or to play it.  The class's
// own bodies act on nothing and return false.
#pragma once
#include "cartbank/export.h"
#include <cstdint>

namespace orvale {

// The values are those of the same kinds of information and timing points of
// the cart display control's enHDInfoType / enHDTimeType.
enum enEditInfo : int32_t {
    ehdDescriptions = 1,
    ehdIntroStart = 257,
    ehdIntroEnd = 271,
    ehdExtro = 273,
    ehdHookStart = 289,
    ehdHookEnd = 303,
    ehdLoopStart = 305,
    ehdLoopEnd = 319,
    ehdLength = 511,
    ehdAudio = 513,
    ehdNotes = 769,
    ehdRDS = 772,
    ehdDAB = 776,
    ehdWeb = 785,
    ehdURL = 799,
    ehdCopyright = 849,
};

enum enPlayAudio : int32_t {
    epaPlayAll = 1,
    epaPlayHook = 289,
    epaPlayLoop = 305,
};

class HVCARTBANK2_EXPORT iEditHardDiskItem {
public:
    static constexpr char ClassId[] = "{E6A79DBB-FF0C-42C3-B7F2-5417C2CFE203}";
    static constexpr char InterfaceId[] = "{B98CBE6D-4EFF-4459-B386-BDB99DB12092}";

    virtual ~iEditHardDiskItem() = default;
    // True when the implementer acted on the request.
    virtual bool EditInformation(enEditInfo InfoType) { return false; }
    virtual bool PlayAudio(enPlayAudio AudioType) { return false; }
};

} // namespace orvale
