#pragma once
// The share done of a task on a window's taskbar button, where the system offers it
// (ITaskbarList3); elsewhere nothing.
#include <windows.h>

struct ITaskbarList3;

class TaskbarProgress {
  public:
    explicit TaskbarProgress(HWND window);
    // The button goes back to showing no progress.
    ~TaskbarProgress();
    TaskbarProgress(const TaskbarProgress&) = delete;
    TaskbarProgress& operator=(const TaskbarProgress&) = delete;

    void Show(int percent);

  private:
    HWND window_;
    bool comStarted_ = false;
    ITaskbarList3* list_ = nullptr;
};
