/*
 * The constructor starts COM for this thread and creates the taskbar list. If either step fails,
 * list_ stays null, and Show and the destructor skip it. CoUninitialize runs only when
 * CoInitializeEx succeeded, which includes an already-started apartment.
 */
#include "framework/taskbar_progress.h"

#include <objbase.h>
#include <shobjidl.h>

TaskbarProgress::TaskbarProgress(HWND window) : window_(window) {
    comStarted_ = SUCCEEDED(::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
    if (FAILED(::CoCreateInstance(CLSID_TaskbarList, nullptr, CLSCTX_INPROC_SERVER,
                                  IID_ITaskbarList3, reinterpret_cast<void**>(&list_)))) {
        list_ = nullptr;
    } else if (FAILED(list_->HrInit())) {
        list_->Release();
        list_ = nullptr;
    }
}

TaskbarProgress::~TaskbarProgress() {
    if (list_ != nullptr) {
        list_->SetProgressState(window_, TBPF_NOPROGRESS);
        list_->Release();
    }
    if (comStarted_)
        ::CoUninitialize();
}

void TaskbarProgress::Show(int percent) {
    if (list_ != nullptr)
        list_->SetProgressValue(window_, static_cast<ULONGLONG>(percent), 100);
}
