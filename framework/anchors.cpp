#include "framework/anchors.h"

namespace {

// The window's place in its parent's client area, and the size of that area.
void PlaceInParent(HWND window, RECT& place, SIZE& parentSize) {
    HWND parent = ::GetParent(window);
    ::GetWindowRect(window, &place);
    ::MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&place), 2);
    RECT client;
    ::GetClientRect(parent, &client);
    parentSize = {client.right, client.bottom};
}

}  // namespace

void TAnchorLayout::Add(TWinControl& control, BYTE anchors) {
    HWND window = control.Handle();
    RECT place;
    SIZE parent;
    PlaceInParent(window, place, parent);
    controls_.push_back(
        {window,
         anchors,
         {place.left, place.top, parent.cx - place.right, parent.cy - place.bottom}});
}

void TAnchorLayout::Apply() const {
    for (const Anchored& c : controls_) {
        if (!::IsWindow(c.window))
            continue;
        RECT place;
        SIZE parent;
        PlaceInParent(c.window, place, parent);
        const int width = place.right - place.left, height = place.bottom - place.top;
        // An edge anchored on both sides stretches; on the far side only, it moves.
        RECT next = place;
        if (c.anchors & akRight) {
            next.right = parent.cx - c.margins.right;
            next.left = c.anchors & akLeft ? c.margins.left : next.right - width;
        }
        if (c.anchors & akBottom) {
            next.bottom = parent.cy - c.margins.bottom;
            next.top = c.anchors & akTop ? c.margins.top : next.bottom - height;
        }
        if (EqualRect(&next, &place))
            continue;
        // Drawn anew wherever it lands, never copied from its old place: under Wine a control
        // moved into the part a growing window has just gained showed the blank bits copied with
        // it until the window was minimised and restored. A panel also draws its bevel along
        // its edges, which a new size moves.
        ::SetWindowPos(c.window, nullptr, next.left, next.top, next.right - next.left,
                       next.bottom - next.top, SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOCOPYBITS);
        ::InvalidateRect(c.window, nullptr, TRUE);
    }
}
