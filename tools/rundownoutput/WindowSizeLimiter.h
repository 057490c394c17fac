// The window size limiter of the log history window, and the window
// subclassing component it works through.
//
// The limiter answers the three sizing messages of a window as the system
// sends them: the tracking sizes asked for (WM_GETMINMAXINFO, Windows 95
// family), the rectangle being dragged (WM_SIZING, NT family) and the size
// after a change (WM_SIZE, NT family).  The subclasser hands a Qt window's
// size changes to its sink as those messages before the window handles them.
// A Qt window's own drag gives no WM_SIZING, so on this platform the NT
// family's correction after each size change is what holds a window's size;
// the other messages are answered for whoever sends them.
#pragma once
#include <QObject>
#include <cstdint>
#include <vector>

class QWidget;

namespace orvale {

namespace winmsg {
inline constexpr uint32_t WM_SIZE = 5;
inline constexpr uint32_t WM_GETMINMAXINFO = 36;
inline constexpr uint32_t WM_SIZING = 532;
inline constexpr intptr_t SIZE_RESTORED = 0;
inline constexpr intptr_t SIZE_MINIMIZED = 1;
inline constexpr intptr_t SIZE_MAXIMIZED = 2;
struct POINT {
    int32_t x = 0;
    int32_t y = 0;
};
struct RECT {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
};
struct MINMAXINFO {
    POINT ptReserved, ptMaxSize, ptMaxPosition, ptMinTrackSize, ptMaxTrackSize;
};
} // namespace winmsg

// The sink of the subclassing component ({012A34BE-6FB0-418A-A94F-93B74050A680}).
class ISubclassingSink {
public:
    static constexpr char InterfaceId[] = "{012A34BE-6FB0-418A-A94F-93B74050A680}";
    virtual ~ISubclassingSink() = default;
    virtual void Before(bool& bHandled, intptr_t& lReturn, QWidget* hWnd, uint32_t uMsg, intptr_t wParam,
                        intptr_t lParam) = 0;
    virtual void After(intptr_t& lReturn, QWidget* hWnd, uint32_t uMsg, intptr_t wParam, intptr_t lParam) = 0;
};

// The subclassing component ({B32452C9-857E-4E01-BB17-A890416957EE}): for
// every registered message it asks the sink first.  A Qt window's resize is
// WM_SIZE (lParam: width in the low word, height in the high word); its
// showing asks WM_GETMINMAXINFO and applies the tracking sizes the sink
// handled as the window's smallest and largest size.
class cSubclasser : public QObject {
    Q_OBJECT
public:
    static constexpr char ClassId[] = "{B32452C9-857E-4E01-BB17-A890416957EE}";
    void AddMsg(uint32_t uMsg, int32_t when, int32_t flags);
    void Subclass(QWidget* hWnd, ISubclassingSink* sink);
    void UnSubclass();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool registered(uint32_t uMsg) const;
    QWidget* window_ = nullptr;
    ISubclassingSink* sink_ = nullptr;
    std::vector<uint32_t> messages_;
    bool inside_ = false;
};

class WindowSizeLimiter {
public:
    // platform: 1 the Windows 95 family, 2 the NT family (this platform
    // behaves as the NT family); twips per pixel across and down.
    explicit WindowSizeLimiter(int32_t platform = 2, double twipsPerPixelX = 15, double twipsPerPixelY = 15);
    ~WindowSizeLimiter();

    bool LimitSize = false;
    bool CorrectAfterSize = false;
    int32_t MinWidth = 0;        // twips; -1 no limit
    int32_t MaxWidth = 32000;
    int32_t MinHeight = 0;
    int32_t MaxHeight = 32000;
    int32_t Platform() const { return platform_; }

    // lParam points to the message's record (MINMAXINFO, RECT) where it has one.
    intptr_t WindowProc(QWidget* hWnd, uint32_t uMsg, intptr_t wParam, intptr_t lParam, bool& bHandled);
    void AttachSubclasser(cSubclasser& subclasser) const;

private:
    // The size within the limits, in pixels (before any correction; the
    // maximum is tested last and wins).
    int32_t limitedWidth(int32_t width) const;
    int32_t limitedHeight(int32_t height) const;
    int32_t platform_;
    double twipsX_;
    double twipsY_;
};

} // namespace orvale
