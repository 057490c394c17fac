/*
 * Keeps a window's size within limits given in twips. cSubclasser filters the Qt window's events,
 * turns a resize or a show into the matching Windows message and gives it to its sink;
 * WindowSizeLimiter::WindowProc works out the answer to such a message. AttachSubclasser only
 * registers the messages, so the caller also has to call Subclass with a sink that passes them to
 * WindowProc. A correction resizes the window from inside the filter, and the inside_ flag stops
 * that from starting another round.
 */
#include "tools/rundownoutput/WindowSizeLimiter.h"
#include "Common/General/DebugLog.h"
#include <QEvent>
#include <QResizeEvent>
#include <QWidget>
#include <algorithm>
#include <cmath>

namespace orvale {

using namespace winmsg;

// ------------------------------------------------------------ the subclasser

void cSubclasser::AddMsg(uint32_t uMsg, int32_t, int32_t) {
    // Registering a message twice leaves one entry. The other two arguments are not used.
    if (!registered(uMsg)) messages_.push_back(uMsg);
}

bool cSubclasser::registered(uint32_t uMsg) const {
    return std::find(messages_.begin(), messages_.end(), uMsg) != messages_.end();
}

void cSubclasser::Subclass(QWidget* hWnd, ISubclassingSink* sink) {
    // Detaches from any earlier window first, so one subclasser watches one window at a time; the
    // registered messages are kept. Neither pointer is owned, and both have to stay valid until
    // UnSubclass. A null window just leaves it detached.
    UnSubclass();
    window_ = hWnd;
    sink_ = sink;
    if (window_) window_->installEventFilter(this);
}

void cSubclasser::UnSubclass() {
    if (window_) window_->removeEventFilter(this);
    window_ = nullptr;
    sink_ = nullptr;
}

bool cSubclasser::eventFilter(QObject* watched, QEvent* event) {
    if (watched != window_ || !sink_ || inside_) return QObject::eventFilter(watched, event);
    inside_ = true;   // a correction's own resize is not reported again
    bool handled = false;
    intptr_t result = 0;
    if (event->type() == QEvent::Resize && registered(WM_SIZE)) {
        const QSize size = static_cast<QResizeEvent*>(event)->size();
        const intptr_t state = window_->isMinimized() ? SIZE_MINIMIZED : window_->isMaximized() ? SIZE_MAXIMIZED : SIZE_RESTORED;
        // Height goes in the high 16 bits and width in the low: 640 by 480 gives 480 * 65536 + 640
        // = 31457920.
        const intptr_t lParam = intptr_t((uint32_t(size.height() & 0xFFFF) << 16) | uint32_t(size.width() & 0xFFFF));
        sink_->Before(handled, result, window_, WM_SIZE, state, lParam);
    } else if (event->type() == QEvent::Show && registered(WM_GETMINMAXINFO)) {
        // The record lives on this stack frame, so the sink may use the pointer only during the
        // call. It starts from the window's present limits, which means a field the sink leaves
        // alone is written back as it was, apart from the cap at 32767.
        MINMAXINFO info;
        info.ptMinTrackSize = POINT{window_->minimumWidth(), window_->minimumHeight()};
        info.ptMaxTrackSize = POINT{std::min(window_->maximumWidth(), 32767), std::min(window_->maximumHeight(), 32767)};
        sink_->Before(handled, result, window_, WM_GETMINMAXINFO, 0, reinterpret_cast<intptr_t>(&info));
        if (handled) {
            window_->setMinimumSize(info.ptMinTrackSize.x, info.ptMinTrackSize.y);
            window_->setMaximumSize(info.ptMaxTrackSize.x, info.ptMaxTrackSize.y);
        }
    }
    inside_ = false;
    // The base filter returns false, so the window still receives the event even when the sink
    // handled the message.
    return QObject::eventFilter(watched, event);
}

// ------------------------------------------------------------ the limiter

WindowSizeLimiter::WindowSizeLimiter(int32_t platform, double twipsPerPixelX, double twipsPerPixelY)
    : platform_(platform), twipsX_(twipsPerPixelX > 0 ? twipsPerPixelX : 15), twipsY_(twipsPerPixelY > 0 ? twipsPerPixelY : 15) {
    WriteDebugLog(QStringLiteral("Start WindowSizeLimiter::Initialise"), 5, dmIndent);
    WriteDebugLog(QStringLiteral("Finish WindowSizeLimiter::Initialise"), 5, dmOutdent);
}

WindowSizeLimiter::~WindowSizeLimiter() {
    WriteDebugLog(QStringLiteral("Start WindowSizeLimiter::Terminate"), 5, dmIndent);
    WriteDebugLog(QStringLiteral("Finish WindowSizeLimiter::Terminate"), 5, dmOutdent);
}

void WindowSizeLimiter::AttachSubclasser(cSubclasser& subclasser) const {
    subclasser.AddMsg(WM_SIZE, -1, 0);
    subclasser.AddMsg(WM_SIZING, -1, 0);
    subclasser.AddMsg(WM_GETMINMAXINFO, -1, 0);
}

// Limits become pixels on division by twipsX_, which the constructor keeps above zero. At 15 twips
// per pixel a MinWidth of 6000 is 400 pixels, so 350 becomes 400; a MaxWidth of 32000 is 2133.33,
// so 2200 becomes 2133. Both tests look at the width passed in, not at the result so far.
int32_t WindowSizeLimiter::limitedWidth(int32_t width) const {
    int32_t result = width;
    if (MinWidth != -1 && MinWidth / twipsX_ > width) result = int32_t(std::lround(MinWidth / twipsX_));
    if (MaxWidth != -1 && MaxWidth / twipsX_ < width) result = int32_t(std::lround(MaxWidth / twipsX_));
    return result;
}

// Same steps as limitedWidth, with the vertical scale.
int32_t WindowSizeLimiter::limitedHeight(int32_t height) const {
    int32_t result = height;
    if (MinHeight != -1 && MinHeight / twipsY_ > height) result = int32_t(std::lround(MinHeight / twipsY_));
    if (MaxHeight != -1 && MaxHeight / twipsY_ < height) result = int32_t(std::lround(MaxHeight / twipsY_));
    return result;
}

intptr_t WindowSizeLimiter::WindowProc(QWidget* hWnd, uint32_t uMsg, intptr_t wParam, intptr_t lParam, bool& bHandled) {
    bHandled = false;
    // The return value is 0 on every path; bHandled alone tells the caller whether the message was
    // answered.
    if (!LimitSize) return 0;
    if (uMsg == WM_GETMINMAXINFO && platform_ == 1 && lParam) {
        MINMAXINFO info = *reinterpret_cast<const MINMAXINFO*>(lParam);
        if (MinWidth != -1) info.ptMinTrackSize.x = int32_t(std::lround(MinWidth / twipsX_));
        if (MinHeight != -1) info.ptMinTrackSize.y = int32_t(std::lround(MinHeight / twipsY_));
        if (MaxWidth != -1) info.ptMaxTrackSize.x = int32_t(std::lround(MaxWidth / twipsX_));
        if (MaxHeight != -1) info.ptMaxTrackSize.y = int32_t(std::lround(MaxHeight / twipsY_));
        *reinterpret_cast<MINMAXINFO*>(lParam) = info;
        bHandled = true;
        return 0;
    }
    if (uMsg == WM_SIZING && platform_ == 2 && lParam) {
        RECT r = *reinterpret_cast<const RECT*>(lParam);
        const int32_t width = limitedWidth(int16_t(r.right - r.left));
        const int32_t height = limitedHeight(int16_t(r.bottom - r.top));
        // The code in wParam picks the edge to move, and the opposite edge stays put. Code 4 moves
        // top and left: with right at 500 and a limited width of 400, left becomes 100.
        if (wParam == 3 || wParam == 4 || wParam == 5) r.top = r.bottom - height;
        if (wParam == 6 || wParam == 7 || wParam == 8) r.bottom = r.top + height;
        if (wParam == 1 || wParam == 4 || wParam == 7) r.left = r.right - width;
        if (wParam == 2 || wParam == 5 || wParam == 8) r.right = r.left + width;
        *reinterpret_cast<RECT*>(lParam) = r;
        bHandled = true;
        return 0;
    }
    // Maximised and minimised windows are left alone, since their size is not one the user set by
    // resizing.
    if (uMsg == WM_SIZE && CorrectAfterSize && wParam == SIZE_RESTORED && platform_ == 2 && hWnd) {
        // Limits apply to the outer frame, but resize() sets the size without it, so only the
        // difference is added: a frame of 380 around a width of 364, limited to 400, gives 364 +
        // 20 = 384.
        const QRect outer = hWnd->frameGeometry();
        const int32_t width = limitedWidth(outer.width());
        const int32_t height = limitedHeight(outer.height());
        if (width == outer.width() && height == outer.height()) return 0;
        // the frame keeps its top-left corner; the client area takes the difference
        hWnd->resize(hWnd->width() + (width - outer.width()), hWnd->height() + (height - outer.height()));
        hWnd->update();
        bHandled = true;
        return 0;
    }
    return 0;
}

} // namespace orvale
