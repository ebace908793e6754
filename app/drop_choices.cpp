/*
 * Loads the three drop choices from the user's settings and saves all of them together, and builds
 * the menu rows that flip one choice and store it at once.
 */
#include "app/drop_choices.h"

#include "framework/settings.h"

namespace {
constexpr wchar_t kGoOnValue[] = L"GoOnPastFailures";
constexpr wchar_t kFolderContentsValue[] = L"DigestFolderContents";
constexpr wchar_t kCompareClipboardValue[] = L"CompareClipboard";

// Any stored nonzero value counts as on. A missing or unreadable value gives fallback.
bool ReadFlag(const wchar_t* name, bool fallback) {
    const std::optional<DWORD> value = ReadSettingDword(name);
    return value ? *value != 0 : fallback;
}
}  // namespace

DropChoices LoadDropChoices() {
    DropChoices choices;
    // Each fallback is the struct's default, so a fresh user starts with compareClipboard on and
    // the other two off.
    choices.goOnPastFailures = ReadFlag(kGoOnValue, choices.goOnPastFailures);
    choices.digestFolderContents = ReadFlag(kFolderContentsValue, choices.digestFolderContents);
    choices.compareClipboard = ReadFlag(kCompareClipboardValue, choices.compareClipboard);
    return choices;
}

// All three are written on every save, even when only one has changed.
void SaveDropChoices(const DropChoices& choices) {
    WriteSettingDword(kGoOnValue, choices.goOnPastFailures ? 1 : 0);
    WriteSettingDword(kFolderContentsValue, choices.digestFolderContents ? 1 : 0);
    WriteSettingDword(kCompareClipboardValue, choices.compareClipboard ? 1 : 0);
}

// choice is a pointer to one bool member, so a single function serves every row, for example
// &DropChoices::digestFolderContents.
TMenuItem DropChoiceItem(std::string caption, DropChoices& choices, bool DropChoices::*choice) {
    return MenuCheck(
        std::move(caption),
        [&choices, choice] {
            choices.*choice = !(choices.*choice);
            SaveDropChoices(choices);
        },
        [&choices, choice] { return choices.*choice; });
}

TMenuItem GoOnPastFailuresItem(DropChoices& choices) {
    return DropChoiceItem("エラーがあっても続ける(&E)", choices, &DropChoices::goOnPastFailures);
}
