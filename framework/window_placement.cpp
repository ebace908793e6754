#include "framework/window_placement.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <optional>
#include <string>

#include "framework/settings.h"

namespace {

// The setting's text: "left,top,client width,client height,dots per inch", in screen pixels.
struct KeptPlacement {
    int left, top, clientWidth, clientHeight, dpi;
};

std::optional<KeptPlacement> ParsePlacement(const std::string& text) {
    int values[5];
    const char* p = text.data();
    const char* const end = p + text.size();
    for (int i = 0; i < 5; ++i) {
        if (i > 0) {
            if (p == end || *p != ',')
                return std::nullopt;
            ++p;
        }
        const auto [next, error] = std::from_chars(p, end, values[i]);
        if (error != std::errc())
            return std::nullopt;
        p = next;
    }
    const KeptPlacement kept{values[0], values[1], values[2], values[3], values[4]};
    // Sizes and dots per inch beyond any screen are damage, not a choice.
    constexpr int kLimit = 1 << 16;
    if (p != end || kept.dpi < 24 || kept.dpi > 2400 || kept.clientWidth <= 0 ||
        kept.clientHeight <= 0 || kept.clientWidth > kLimit || kept.clientHeight > kLimit ||
        std::abs(kept.left) > kLimit || std::abs(kept.top) > kLimit) {
        return std::nullopt;
    }
    return kept;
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

void RestoreWindowPlacement(TForm& form, const wchar_t* setting) {
    const std::optional<std::string> text = ReadSettingString(setting);
    const std::optional<KeptPlacement> kept = text ? ParsePlacement(*text) : std::nullopt;
    if (!kept)
        return;
    HWND window = form.Handle();
    const int dpi = ScreenDpi();
    const SIZE least = form.DesignClientSize();
    const SIZE frame =
        form.FrameSizeFor(std::max<int>(least.cx, ::MulDiv(kept->clientWidth, dpi, kept->dpi)),
                          std::max<int>(least.cy, ::MulDiv(kept->clientHeight, dpi, kept->dpi)));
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
}

void KeepWindowPlacement(TForm& form, const wchar_t* setting) {
    if (!form.HandleAllocated())
        return;
    HWND window = form.WindowHandle();
    RECT place;
    if (::IsIconic(window)) {
        // The restored place, which the system gives in work-area coordinates.
        WINDOWPLACEMENT placement{};
        placement.length = sizeof placement;
        ::GetWindowPlacement(window, &placement);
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
    const std::string text = std::to_string(place.left) + "," + std::to_string(place.top) + "," +
                             std::to_string(place.right - place.left - border.cx) + "," +
                             std::to_string(place.bottom - place.top - border.cy) + "," +
                             std::to_string(ScreenDpi());
    WriteSettingString(setting, text);
}
