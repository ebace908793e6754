#pragma once
// The real main window for the drop benchmarks, shown, with message boxes printed instead of
// waiting for a hand to close them.
#include <windows.h>

#include <cstdio>

#include "app/Varrow.h"
#include "framework/application.h"
#include "tests/support/gui.h"

inline int WINAPI PrintBox(HWND, LPCWSTR text, LPCWSTR, UINT) {
    std::fwprintf(stderr, L"message box: %ls\n", text);
    return IDOK;
}

inline TfrmVarrow* ShowMainWindowForBench() {
    Application->Initialize();
    Application->SetTitle("Varrow");
    Application->MessageBoxFunction = PrintBox;
    auto* form = Application->CreateForm<TfrmVarrow>();
    form->Show();
    PumpMessages();
    return form;
}
