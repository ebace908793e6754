// The program's icons hold an image for every size a screen asks for, and the windows take
// the size the screen's DPI gives.
#include <gtest/gtest.h>

#include <set>

#include "app/res/resource_ids.h"
#include "framework/gdi_handles.h"
#include "tests/support/main_window_test.h"

namespace {

#pragma pack(push, 2)
struct IconGroupEntry {
    BYTE width, height, colours, reserved;
    WORD planes, bitCount;
    DWORD bytes;
    WORD id;
};
struct IconGroup {
    WORD reserved, type, count;
    IconGroupEntry entries[1];
};
#pragma pack(pop)

// The resource types by number, as the W functions take them.
const LPCWSTR kIconType = MAKEINTRESOURCEW(3), kIconGroupType = MAKEINTRESOURCEW(14);

const IconGroup* GroupOf(int id) {
    HRSRC found = ::FindResourceW(nullptr, MAKEINTRESOURCEW(id), kIconGroupType);
    return found != nullptr
               ? static_cast<const IconGroup*>(::LockResource(::LoadResource(nullptr, found)))
               : nullptr;
}

// The width of the image an icon draws without stretching.
int WidthOf(HICON icon) {
    ICONINFO info{};
    if (icon == nullptr || !::GetIconInfo(icon, &info))
        return 0;
    UniqueGdiObject color(info.hbmColor), mask(info.hbmMask);
    BITMAP bitmap{};
    ::GetObjectW(info.hbmColor != nullptr ? info.hbmColor : info.hbmMask, sizeof bitmap, &bitmap);
    return bitmap.bmWidth;
}

const std::set<int> kSizes = {16, 20, 24, 32, 40, 48, 64, 256};

}  // namespace

TEST(Icons, EveryIconHoldsAnImageOfEverySizeThatTheSystemCanRead) {
    for (int id : {IDI_VARROW_MAIN, IDI_VARROW_LETTER, IDI_VARROW_WARNING}) {
        const IconGroup* group = GroupOf(id);
        ASSERT_NE(group, nullptr) << id;
        std::set<int> sizes;
        for (int i = 0; i < group->count; ++i) {
            const IconGroupEntry& entry = group->entries[i];
            EXPECT_EQ(entry.width, entry.height) << id;
            sizes.insert(entry.width == 0 ? 256 : entry.width);
        }
        EXPECT_EQ(sizes, kSizes) << id;
        for (int size : kSizes) {
            // The image the system picks for the size, read as the system reads it.
            const int image = ::LookupIconIdFromDirectoryEx(
                reinterpret_cast<BYTE*>(const_cast<IconGroup*>(group)), TRUE, size, size,
                LR_DEFAULTCOLOR);
            HRSRC found = ::FindResourceW(nullptr, MAKEINTRESOURCEW(image), kIconType);
            ASSERT_NE(found, nullptr) << id << " " << size;
            UniqueIcon icon(::CreateIconFromResourceEx(
                static_cast<BYTE*>(::LockResource(::LoadResource(nullptr, found))),
                ::SizeofResource(nullptr, found), TRUE, 0x00030000, size, size, LR_DEFAULTCOLOR));
            EXPECT_EQ(WidthOf(icon.Get()), size) << id;
        }
    }
}

class IconsOnWindows : public MainWindowTest {};

TEST_F(IconsOnWindows, TheTitleBarAndTheTaskbarButtonTakeTheSizesTheScreenAsksFor) {
    HWND window = form->WindowHandle();
    const auto big = reinterpret_cast<HICON>(::SendMessageW(window, WM_GETICON, ICON_BIG, 0));
    const auto small = reinterpret_cast<HICON>(::SendMessageW(window, WM_GETICON, ICON_SMALL, 0));
    HDC screen = ::GetDC(nullptr);
    const int dpi = ::GetDeviceCaps(screen, LOGPIXELSY);
    ::ReleaseDC(nullptr, screen);
    // 32 and 16 at 96 dpi, 40 and 20 at 120, 48 and 24 at 144.
    EXPECT_EQ(WidthOf(big), ::MulDiv(32, dpi, 96)) << ::GetSystemMetrics(SM_CXICON);
    EXPECT_EQ(WidthOf(small), ::MulDiv(16, dpi, 96)) << ::GetSystemMetrics(SM_CXSMICON);
}
