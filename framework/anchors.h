#pragma once
// Controls that follow the edges of their parents as a window is resized. Each control keeps, in
// screen pixels, its distance from the edges it is anchored to, measured when it is added: a
// control anchored left and right grows with its parent's width, one anchored right and bottom
// only moves with that corner, one anchored left and top stays where it is.
#include <windows.h>

#include <vector>

#include "framework/controls.h"

enum TAnchors : BYTE { akLeft = 1, akTop = 2, akRight = 4, akBottom = 8 };

class TAnchorLayout {
  public:
    // The control's window and its parent's must exist; add parents before what is inside them.
    void Add(TWinControl& control, BYTE anchors);
    // Places every control after its parent has changed size, parents first.
    void Apply() const;

  private:
    struct Anchored {
        HWND window;
        BYTE anchors;
        RECT margins;  // from the parent's client edges: left, top, right, bottom
    };
    std::vector<Anchored> controls_;
};
