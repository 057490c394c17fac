// cGraphicsRenderer: the picture store's four box painters for code outside
// the engine's controls (the station settings dialog's preview, a host).
// Each method hands its arguments unchanged to the store's painter of the
// same name; the store loads on the first call.
#pragma once
#include "engine/controls/frmGraphicsHolder.h"
#include "engine/export.h"
#include <cstdint>

class QPainter;

namespace orvale {

class HVORVALE3_EXPORT cGraphicsRenderer {
public:
    static constexpr char ClassId[] = "{8430D3E6-6169-4EE4-BE02-60C4A041D807}";
    static constexpr char InterfaceId[] = "{65A3C6BD-67EF-4FFC-97EE-B68650D253FA}";   // _cGraphicsRenderer

    void DrawOuterBox(QPainter& hdc, RECT& rct, int32_t& FillColour);
    void DrawInnerBox(QPainter& hdc, RECT& rct, int32_t& FillColour);
    void DrawSmallOuterBox(QPainter& hdc, RECT& rct, int32_t& FillColour);
    void DrawSmallInnerBox(QPainter& hdc, RECT& rct, int32_t& FillColour);
};

} // namespace orvale
