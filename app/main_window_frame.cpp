#include "app/main_window_frame.h"

#include <memory>

#include "app/Varrow.h"
#include "framework/anchors.h"
#include "framework/window_placement.h"

namespace {

constexpr wchar_t kPlacementSetting[] = L"WindowPlacement";

}  // namespace

void AttachWindowFrame(TfrmVarrow& form) {
    // The controls above keep their places; the panels widen, the lower one and its list grow
    // down too, and the version link stays in the lower right corner.
    auto layout = std::make_shared<TAnchorLayout>();
    // clang-format off
    const std::pair<TWinControl*, BYTE> anchors[] = {
        {form.Panel1,       akLeft | akTop | akRight},
        {form.Panel2,       akLeft | akTop | akRight | akBottom},
        {form.memMD5Digest, akLeft | akTop | akRight | akBottom},
        {form.Label5,       akRight | akBottom},
    };
    // clang-format on
    for (auto [control, sides] : anchors)
        layout->Add(*control, sides);
    form.OnResize = [layout](TObject*) { layout->Apply(); };

    auto placement = std::make_shared<TWindowPlacementKeeper>(form, kPlacementSetting);
    form.SetShowMaximized(placement->Restore());
    form.OnClose = [placement](TObject*) { placement->Keep(); };

    form.AddSystemMenuItem("バージョン情報(&A)...", [&form] { form.Label5Click(&form); });
    form.Shortcuts.Add({VK_F1, 0}, [&form] { form.Label5Click(&form); });
}
