#include "files/file_identity.h"

#include <gtest/gtest.h>

#include "files/open_existing.h"
#include "tests/support/links.h"
#include "tests/support/temp_dir.h"

namespace {

UniqueFileHandle OpenAttributes(const std::string& name) {
    return OpenExisting(name, FILE_READ_ATTRIBUTES,
                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, 0);
}

}  // namespace

// The index alone, asked without the volume, must tell files apart as the whole identity does:
// the stamp record keeps only it to notice a name that reaches another file at undo.
TEST(FileIdentity, TheIndexAloneTellsFilesApartAsTheWholeIdentityDoes) {
    TempDir dir;
    const std::string a = dir.File("a.txt", "a"), b = dir.File("b.txt", "b");
    const std::string link = dir.Path("link-to-a.txt");
    ASSERT_TRUE(MakeHardLink(link, a));
    const UniqueFileHandle ha = OpenAttributes(a), hb = OpenAttributes(b),
                           hl = OpenAttributes(link);
    const std::optional<std::uint64_t> index = FileIndexOfHandle(ha.Get());
    ASSERT_TRUE(index);
    EXPECT_EQ(index, IdentityOfHandle(ha.Get())->fileIndex);
    EXPECT_EQ(FileIndexOfHandle(hl.Get()), index);
    EXPECT_NE(FileIndexOfHandle(hb.Get()), index);
    EXPECT_EQ(IdentityOfName(link), IdentityOfHandle(ha.Get()));
    EXPECT_FALSE(FileIndexOfHandle(INVALID_HANDLE_VALUE));
}
