#include "app/value_dialog.h"

#include "framework/text_prompt.h"

std::optional<TPastedDigest> AskDigestValue(TForm& owner) {
    std::optional<TPastedDigest> digest;
    const std::optional<std::string> typed = PromptForText(
        &owner, "値を入力して照合", "ダイジェストの値 (MD5、SHA-1、SHA-256、SHA-512、CRC32):", "",
        [&digest](const std::string& text) -> std::string {
            // Unlike a clipboard merely watched, a value typed on purpose that is none is told.
            digest = ReadPastedDigest(text);
            return digest ? std::string()
                          : std::string("入力した値はダイジェストとして読めません。") +
                                kPastedDigestForm + "入力してください";
        },
        360);
    if (!typed)
        return std::nullopt;
    return digest;
}
