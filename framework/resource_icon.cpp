#include "framework/resource_icon.h"

#include <map>
#include <utility>

#include "framework/gdi_handles.h"

HICON ResourceIcon(int id, int pixels) {
    // Not LR_SHARED: Windows finds a shared icon again by its module and resource alone,
    // whatever size is asked for, so the second size would come back as the first one.
    static std::map<std::pair<int, int>, UniqueIcon> loaded;
    UniqueIcon& icon = loaded[{id, pixels}];
    if (!icon) {
        icon.Reset(
            static_cast<HICON>(::LoadImageW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(id),
                                            IMAGE_ICON, pixels, pixels, LR_DEFAULTCOLOR)));
    }
    return icon.Get();
}
