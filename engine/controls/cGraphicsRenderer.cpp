/*
 * Forwards four box-painting calls to the shared picture store. Instance() is asked again on each
 * call, so no reference to the store is kept here and painting after an Unload simply loads it
 * again.
 */
#include "engine/controls/cGraphicsRenderer.h"

namespace orvale {

using controls::frmGraphicsHolder;

void cGraphicsRenderer::DrawOuterBox(QPainter& hdc, RECT& rct, int32_t& FillColour) {
    frmGraphicsHolder::Instance().DrawOuterBox(hdc, rct, FillColour);
}
void cGraphicsRenderer::DrawInnerBox(QPainter& hdc, RECT& rct, int32_t& FillColour) {
    frmGraphicsHolder::Instance().DrawInnerBox(hdc, rct, FillColour);
}
void cGraphicsRenderer::DrawSmallOuterBox(QPainter& hdc, RECT& rct, int32_t& FillColour) {
    frmGraphicsHolder::Instance().DrawSmallOuterBox(hdc, rct, FillColour);
}
void cGraphicsRenderer::DrawSmallInnerBox(QPainter& hdc, RECT& rct, int32_t& FillColour) {
    frmGraphicsHolder::Instance().DrawSmallInnerBox(hdc, rct, FillColour);
}

} // namespace orvale
