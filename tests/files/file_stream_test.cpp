/*
 * Opens real files in a temporary folder through TFileStream. The tests check that buffered reads
 * of any size and at any position return the file's bytes. They also check that read-write opening
 * of a read-only file is refused, and that opening never creates a missing file. Finally, read and
 * open errors must carry a message naming the file, with the system's error text.
 */
#include "files/file_stream.h"

#include <gtest/gtest.h>

#include "base/exceptions.h"
#include "files/system_error.h"
#include "tests/support/temp_dir.h"

namespace {
// Neighbouring bytes differ, and the i / 251 term breaks any period of 256, so a read from the
// wrong offset shows as a mismatch; e.g. i = 251 gives 1757 + 1 = 1758, low byte 0xDE.
std::string Pattern(std::size_t size) {
    std::string s(size, '\0');
    for (std::size_t i = 0; i < size; ++i)
        s[i] = static_cast<char>(i * 7 + i / 251);
    return s;
}
}  // namespace

TEST(FileStream, SmallLargeAndRepositionedReadsSeeTheFileAsItIs) {
    TempDir dir;
    const std::string content = Pattern(3 * TBufferedReadStream::kBufferSize + 1234);
    TFileStream s(dir.File("f.bin", content), fmOpenRead);
    EXPECT_EQ(s.Size(), static_cast<std::int64_t>(content.size()));

    std::string got;
    char block[64];
    // Small reads across the first refill of the buffer.
    for (int i = 0; i < TBufferedReadStream::kBufferSize / 64 + 10; ++i) {
        ASSERT_EQ(s.Read(block, 64), 64);
        got.append(block, 64);
    }
    // A read larger than the buffer, straddling what is buffered.
    std::string big(TBufferedReadStream::kBufferSize + 100, '\0');
    ASSERT_EQ(s.Read(big.data(), static_cast<std::int32_t>(big.size())),
              static_cast<std::int32_t>(big.size()));
    got += big;
    // rest is sized to the whole file so the call asks for more than remains; only the n bytes it
    // returns, the tail, are kept.
    std::string rest(content.size(), '\0');
    const std::int32_t n = s.Read(rest.data(), static_cast<std::int32_t>(rest.size()));
    got.append(rest.data(), static_cast<std::size_t>(n));
    EXPECT_EQ(got, content);
    EXPECT_EQ(s.Position(), s.Size());
    EXPECT_EQ(s.Read(block, 64), 0);

    // Seeks back into bytes already read, then to three bytes before 2 * kBufferSize, so the
    // six-byte read takes three bytes on each side of that boundary.
    s.SetPosition(5);
    ASSERT_EQ(s.Read(block, 10), 10);
    EXPECT_EQ(std::string(block, 10), content.substr(5, 10));
    s.SetPosition(2 * TBufferedReadStream::kBufferSize - 3);
    ASSERT_EQ(s.Read(block, 6), 6);
    EXPECT_EQ(std::string(block, 6), content.substr(2 * TBufferedReadStream::kBufferSize - 3, 6));
}

TEST(FileStream, ReadOnlyFilesOpenForReadingOnly) {
    TempDir dir;
    const std::string f = dir.File("ro.txt", "abc");
    ::SetFileAttributesA(f.c_str(), FILE_ATTRIBUTE_READONLY);
    EXPECT_NO_THROW(TFileStream(f, fmOpenRead));
    EXPECT_THROW(TFileStream(f, fmOpenReadWrite), EFOpenError);
}

TEST(FileStream, ANewOpenNeverCreatesAFile) {
    TempDir dir;
    // Read-write on a missing name throws, and the attribute query afterwards shows that no file
    // was left behind.
    EXPECT_THROW(TFileStream(dir.Path("none.txt"), fmOpenReadWrite), EFOpenError);
    EXPECT_EQ(::GetFileAttributesA(dir.Path("none.txt").c_str()), INVALID_FILE_ATTRIBUTES);
}

TEST(FileStream, AReadErrorNamesTheFileAndTheSystemText) {
    TempDir dir;
    const std::string f = dir.File("r.bin", "abc");
    TFileStream s(f, fmOpenRead);
    try {
        // RaiseReadError is given a system code directly, so the message format is checked without
        // a failing disk.
        s.RaiseReadError(ERROR_CRC);
        FAIL() << "no error";
    } catch (const EReadError& e) {
        const std::string message = e.Message();
        // The message must start with the quoted file name and a period and end with the fixed
        // suffix; the length bound checks that system text sits between them.
        EXPECT_EQ(message.rfind("ファイル \"" + f + "\". ", 0), 0u) << message;
        EXPECT_TRUE(message.ends_with(" は読み込めません")) << message;
        EXPECT_GT(message.size(), f.size() + 40) << "no system text in: " << message;
    }
}

TEST(FileStream, BytesThatSpellNoNameAreRefusedNotGuessedAt) {
    // "表.txt" in code page 932; read as UTF-8 with a guess, it would name ".txt" in a folder
    // "\uFFFD", which is there.
    TempDir dir;
    dir.Folder("\uFFFD");
    dir.File("\uFFFD\\.txt", "abc");
    const std::string name = dir.Path("\x95\x5C.txt");
    try {
        TFileStream(name, fmOpenRead);
        FAIL() << "opened a file for a name that is none";
    } catch (const EFOpenError& e) {
        // The expected text is built from SystemErrorText for the same code, so it holds in any
        // system language; the check after it rules out an empty system text.
        EXPECT_EQ(e.Message(), "ファイル \"" + name + "\". " + SystemErrorText(ERROR_INVALID_NAME) +
                                   " は開けません");
    }
    EXPECT_FALSE(SystemErrorText(ERROR_INVALID_NAME).empty());
}
