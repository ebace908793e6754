#pragma once
// A fixture with the program's main window shown, made anew for each test.
#include <gtest/gtest.h>

#include "app/Varrow.h"
#include "framework/application.h"
#include "tests/support/gui.h"

class MainWindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Each window opens as at the first start, where the system places it.
        ::RegDeleteKeyValueW(HKEY_CURRENT_USER, L"Software\\Varrow", L"WindowPlacement");
        form = Application->CreateForm<TfrmVarrow>();
        form->Show();
        PumpMessages();
    }
    void TearDown() override { delete form; }

    std::string MemoText() const { return WindowText(form->memMD5Digest->WindowHandle()); }

    TfrmVarrow* form = nullptr;
};
