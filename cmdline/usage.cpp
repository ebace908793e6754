/*
 * Holds the help text as one fixed list of lines, which run_command writes to standard output for
 * /? and to standard error after a usage error.
 */
#include "cmdline/usage.h"

const std::vector<std::string_view>& UsageLines() {
    // A function-local static, built on the first call and kept for the program's life, so the
    // returned reference stays valid. Each string_view points at a string literal, and the two
    // adjacent literals in the /check description are joined into one line at compile time.
    static const std::vector<std::string_view> lines = {
        "使い方:",
        "  varrow",
        "      ウィンドウを開きます。",
        "  varrow /md5 [/recurse] ファイル...",
        "  varrow /sha1 [/recurse] ファイル...",
        "  varrow /sha256 [/recurse] ファイル...",
        "  varrow /sha512 [/recurse] ファイル...",
        "      ファイルのダイジェストを 1 行ずつ \"16進数 *ファイル名\" の形で出力します。",
        "  varrow /crc32 [/recurse] ファイル...",
        "      ファイルの CRC32 を 1 行ずつ .sfv の形 \"ファイル名 16進数\" で出力します。",
        "      /recurse フォルダーの中のファイルも計算します",
        "  varrow /check チェックサムファイル...",
        "      チェックサムファイル (md5sum、sha1sum、sha256sum、sha512sum の形、タグ付きの形、",
        "      .sfv) に書かれたファイルを検証し、1 行ずつ \"ファイル名: OK\"、",
        "      \"ファイル名: FAILED\" (不一致) か \"ファイル名: FAILED open or read\" "
        "を出力します。",
        "  varrow /stamp \"YYYY/MM/DD hh:mm:ss\" [/times CWA] [/recurse] ファイル...",
        "      ファイルやフォルダーの作成日時・更新日時・アクセス日時を指定の日時にします。",
        "      /times   変える日時: C 作成日時、W 更新日時、A アクセス日時 (既定は CWA)",
        "      /recurse フォルダーの中のファイルとフォルダーも変更します",
        "  varrow /?",
        "      この説明を表示します。",
        "",
        "ファイル名には * と ? を使えます。",
        "終了コード: 0 すべて成功、1 失敗したファイルか不一致あり、2 使い方の誤りか範囲外の日時。",
    };
    return lines;
}
