#pragma once
// What a window shows and does while it works through a long drop on its one thread: every
// 50 ms or so the work gives the window a turn, in which paint messages and messages sent by
// other programs are handled (keyboard and mouse input waits until the drop ends), and an Esc
// pressed since the drop began stops the work, as does a request to close the window, which then
// closes. A drop that lasts longer than 0.4 s shows its share done in the caption
// ("Varrow - 37%") and on the taskbar button, and the busy cursor over the window. Everything goes
// back to normal when the object ends, also when an error ends it, so before the error is shown.
#include <windows.h>

#include <functional>
#include <memory>

#include "base/progress.h"

class TForm;
class TaskbarProgress;

class TBusyDrop final : public TProgress {
  public:
    explicit TBusyDrop(TForm& form);
    ~TBusyDrop() override;
    TBusyDrop(const TBusyDrop&) = delete;
    TBusyDrop& operator=(const TBusyDrop&) = delete;

    void SetTotal(std::int64_t total) override { total_ = total; }
    // Raises EAbort when the turn finds that the user pressed Esc or asked to close the window.
    void Advance(std::int64_t amount) override;

    // Runs first in every turn, so that what the drop has made so far is painted in it.
    std::function<void()> OnTurn;

  private:
    void Turn(ULONGLONG now);
    void ShowProgress();
    void Reset();
    bool EscapePressed();

    TForm& form_;
    HWND window_;
    std::int64_t total_ = 0, done_ = 0;
    ULONGLONG started_, nextTurn_;
    DWORD startTick_;  // in the terms of message times
    bool escapeDownAtStart_;
    int shownPercent_ = -1;  // -1: nothing shown yet
    HCURSOR savedCursor_ = nullptr;
    std::unique_ptr<TaskbarProgress> taskbar_;
};
