#include "app/value_dialog.h"

#include "framework/text_prompt.h"

std::optional<TPastedDigest> AskDigestValue(TForm& owner) {
    std::optional<TPastedDigest> digest;
    const std::optional<std::string> typed = PromptForText(
        &owner, "値を入力して照合", "ダイジェストの値 (MD5、SHA-1、SHA-256、SHA-512、CRC32):", "",
        [&digest](const std::string& text) -> std::string {
            // Unlike a clipboard merely watched, a value typed on purpose that is none is told.
            digest = ReadPastedDigest(text);
            return digest
                       ? std::string()
                       : "入力した値はダイジェストとして読めません。16 進数で MD5 は 32 桁、"
                         "SHA-1 は 40 桁、SHA-256 は 64 桁、SHA-512 は 128 桁、CRC32 は 8 桁の値を "
                         "1 つ入力してください";
        },
        360);
    if (!typed)
        return std::nullopt;
    return digest;
}
