#include "framework/window_placement.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <optional>
#include <string>

#include "framework/settings.h"

namespace {

// The setting's text: "left,top,client width,client height,dots per inch", in screen pixels, then
// ",design width,design height,shown": the client size the layout had for its design at that
// moment (it scales by its font, which does not follow the dots per inch exactly), and 1 when
// the window was maximised (its normal place and size come first). A kept size is scaled by the
// design's sizes, then and now, so that it comes back exactly at the same scale and in
// proportion at another; a text of the first five values alone, as earlier versions kept it,
// scales by the dots per inch.
struct KeptPlacement {
    int left, top, clientWidth, clientHeight, dpi;
    int designWidth = 0, designHeight = 0;  // 0: not kept
    bool maximized = false;
};

std::optional<KeptPlacement> ParsePlacement(const std::string& text) {
    int values[8] = {};
    int count = 0;
    const char* p = text.data();
    const char* const end = p + text.size();
    for (; count < 8 && (count == 0 || p != end); ++count) {
        if (count > 0) {
            if (*p != ',')
                return std::nullopt;
            ++p;
        }
        const auto [next, error] = std::from_chars(p, end, values[count]);
        if (error != std::errc())
            return std::nullopt;
        p = next;
    }
    if (p != end || (count != 5 && count != 8))
        return std::nullopt;
    KeptPlacement kept{values[0], values[1], values[2], values[3], values[4]};
    if (count == 8) {
        kept.designWidth = values[5];
        kept.designHeight = values[6];
        if (values[7] != 0 && values[7] != 1)
            return std::nullopt;
        kept.maximized = values[7] == 1;
        if (kept.designWidth <= 0 || kept.designHeight <= 0)
            return std::nullopt;
    }
    // Sizes and dots per inch beyond any screen are damage, not a choice.
    constexpr int kLimit = 1 << 16;
    if (kept.dpi < 24 || kept.dpi > 2400 || kept.clientWidth <= 0 || kept.clientHeight <= 0 ||
        kept.clientWidth > kLimit || kept.clientHeight > kLimit || std::abs(kept.left) > kLimit ||
        std::abs(kept.top) > kLimit || kept.designWidth > kLimit || kept.designHeight > kLimit) {
        return std::nullopt;
    }
    return kept;
}

// The kept client size at this screen's scale: in proportion to the design's size, then and
// now, where it was kept; else by the dots per inch.
SIZE ScaledClient(const KeptPlacement& kept, SIZE design, int dpi) {
    if (kept.designWidth > 0)
        return {::MulDiv(kept.clientWidth, design.cx, kept.designWidth),
                ::MulDiv(kept.clientHeight, design.cy, kept.designHeight)};
    return {::MulDiv(kept.clientWidth, dpi, kept.dpi), ::MulDiv(kept.clientHeight, dpi, kept.dpi)};
}

RECT WorkAreaOf(HMONITOR monitor) {
    MONITORINFO info{};
    info.cbSize = sizeof info;
    ::GetMonitorInfoW(monitor, &info);
    return info.rcWork;
}

// One side of the window inside one side of the work area: no longer than it, unless the least
// size asks for more, and moved in from whichever edge it crosses.
void FitSpan(LONG& from, LONG& to, LONG least, LONG areaFrom, LONG areaTo) {
    const LONG length = std::max(least, std::min(to - from, areaTo - areaFrom));
    from = std::max(areaFrom, std::min<LONG>(from, areaTo - length));
    to = from + length;
}

}  // namespace

bool TWindowPlacementKeeper::Restore() {
    TForm& form = form_;
    const std::optional<std::string> text = ReadSettingString(setting_);
    const std::optional<KeptPlacement> kept = text ? ParsePlacement(*text) : std::nullopt;
    if (!kept)
        return false;
    HWND window = form.Handle();
    const SIZE least = form.DesignClientSize();
    const SIZE scaled = ScaledClient(*kept, least, ScreenDpi());
    const SIZE client{std::max<LONG>(least.cx, scaled.cx), std::max<LONG>(least.cy, scaled.cy)};
    const SIZE frame = form.FrameSizeFor(client.cx, client.cy);
    RECT place{kept->left, kept->top, kept->left + frame.cx, kept->top + frame.cy};
    if (::MonitorFromRect(&place, MONITOR_DEFAULTTONULL) == nullptr) {
        // Off every screen: where the system put the window, at the kept size.
        RECT system;
        ::GetWindowRect(window, &system);
        ::OffsetRect(&place, system.left - place.left, system.top - place.top);
    }
    const RECT work = WorkAreaOf(::MonitorFromRect(&place, MONITOR_DEFAULTTONEAREST));
    const SIZE leastFrame = form.FrameSizeFor(least.cx, least.cy);
    FitSpan(place.left, place.right, leastFrame.cx, work.left, work.right);
    FitSpan(place.top, place.bottom, leastFrame.cy, work.top, work.bottom);
    ::SetWindowPos(window, nullptr, place.left, place.top, place.right - place.left,
                   place.bottom - place.top, SWP_NOZORDER | SWP_NOACTIVATE);
    if (kept->designWidth > 0 && place.right - place.left == frame.cx &&
        place.bottom - place.top == frame.cy) {
        restoredClient_ = client;
        restoredSize_ = std::to_string(kept->clientWidth) + "," + std::to_string(kept->clientHeight) +
                        "," + std::to_string(kept->dpi) + "," + std::to_string(kept->designWidth) +
                        "," + std::to_string(kept->designHeight);
    }
    return kept->maximized;
}

void TWindowPlacementKeeper::Keep() {
    TForm& form = form_;
    if (!form.HandleAllocated())
        return;
    HWND window = form.WindowHandle();
    RECT place;
    WINDOWPLACEMENT placement{};
    placement.length = sizeof placement;
    ::GetWindowPlacement(window, &placement);
    // Minimised from maximised, it comes back maximised.
    const bool maximized = ::IsZoomed(window) ||
                           (::IsIconic(window) && (placement.flags & WPF_RESTORETOMAXIMIZED));
    if (::IsIconic(window) || maximized) {
        // The normal place, which the system gives in work-area coordinates.
        place = placement.rcNormalPosition;
        HMONITOR monitor = ::MonitorFromRect(&place, MONITOR_DEFAULTTONEAREST);
        MONITORINFO info{};
        info.cbSize = sizeof info;
        ::GetMonitorInfoW(monitor, &info);
        ::OffsetRect(&place, info.rcWork.left - info.rcMonitor.left,
                     info.rcWork.top - info.rcMonitor.top);
    } else {
        ::GetWindowRect(window, &place);
    }
    const SIZE border = form.FrameSizeFor(0, 0);
    const SIZE client{place.right - place.left - border.cx, place.bottom - place.top - border.cy};
    const SIZE design = form.DesignClientSize();
    const std::string size =
        !restoredSize_.empty() && client.cx == restoredClient_.cx &&
                client.cy == restoredClient_.cy
            ? restoredSize_
            : std::to_string(client.cx) + "," + std::to_string(client.cy) + "," +
                  std::to_string(ScreenDpi()) + "," + std::to_string(design.cx) + "," +
                  std::to_string(design.cy);
    WriteSettingString(setting_, std::to_string(place.left) + "," + std::to_string(place.top) +
                                     "," + size + "," + (maximized ? "1" : "0"));
}
