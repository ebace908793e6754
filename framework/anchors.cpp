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
        ::SetWindowPos(c.window, nullptr, next.left, next.top, next.right - next.left,
                       next.bottom - next.top, SWP_NOZORDER | SWP_NOACTIVATE);
        // A panel draws its bevel along its edges: a new size needs all of it drawn anew.
        if (next.right - next.left != width || next.bottom - next.top != height)
            ::InvalidateRect(c.window, nullptr, TRUE);
    }
}
