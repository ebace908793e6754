#pragma once
// A fixture with the program's main window shown, made anew for each test.
#include <gtest/gtest.h>

#include "app/Varrow.h"
#include "files/text_encoding.h"
#include "framework/application.h"
#include "tests/support/gui.h"
#include "tests/support/moments.h"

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

    // A drop on the stamping area with the pickers at 2024-02-29 12:00.
    void DropOnStampPanel(const std::vector<std::string>& names) {
        form->DateTimePicker1->Model().Replace(At(2024, 2, 29));
        form->DateTimePicker2->Model().Replace(At(2000, 1, 1, 12));
        std::vector<std::wstring> wide;
        for (const std::string& name : names)
            wide.push_back(Utf8ToWide(name));
        SendWideDrop(form->Panel1->WindowHandle(), wide);
    }

    TfrmVarrow* form = nullptr;
};
