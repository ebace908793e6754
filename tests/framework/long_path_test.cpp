/*
 * Checks the extended-length prefix rules. Drive paths gain \\?\, server shares swap their leading
 * backslash pair for \\?\UNC\, and already-prefixed and device forms stay as they are.
 * PathForOpening gives the plain name only while both the name and its full path fit under
 * kPlainPathLimit; otherwise it gives the prefixed full path.
 */
#include "framework/long_path.h"

#include <gtest/gtest.h>

TEST(ExtendedLengthPath, DrivesAndServersTakeTheirPrefixesDeviceFormsStay) {
    const struct {
        std::u16string full, extended;
    } cases[] = {
        {u"C:\\a\\b.txt", u"\\\\?\\C:\\a\\b.txt"},
        {u"z:\\", u"\\\\?\\z:\\"},
        {u"\\\\server\\share\\a.txt", u"\\\\?\\UNC\\server\\share\\a.txt"},
        {u"\\\\?\\C:\\a.txt", u"\\\\?\\C:\\a.txt"},
        {u"\\\\?\\UNC\\server\\share", u"\\\\?\\UNC\\server\\share"},
        {u"\\\\.\\COM1", u"\\\\.\\COM1"},
        // Nothing the prefix would keep the meaning of.
        {u"C:", u"C:"},
        {u"\\\\", u"\\\\"},
        {u"", u""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ExtendedLengthPath(c.full), c.extended);
}

TEST(PathForOpening, ThePlainNameWhileBothFitThePrefixedFullPathOnceEitherDoesNot) {
    const std::u16string folder = u"C:\\" + std::u16string(240, u'd');
    // folder is 3 + 240 = 243 characters, so fits is 243 + 1 + 15 = 259 characters, one under the
    // limit, and tooLong is 260.
    const std::u16string fits = folder + u"\\" + std::u16string(259 - folder.size() - 1, u'f');
    const std::u16string tooLong = fits + u"g";
    ASSERT_EQ(fits.size(), kPlainPathLimit - 1);

    EXPECT_EQ(PathForOpening(fits, fits), fits);
    EXPECT_EQ(PathForOpening(tooLong, tooLong), u"\\\\?\\" + tooLong);
    // A short relative name whose full path is long, and a long name that expands short.
    EXPECT_EQ(PathForOpening(u"a.txt", tooLong), u"\\\\?\\" + tooLong);
    std::u16string roundabout = u"C:\\";
    for (int i = 0; i < 60; ++i)
        roundabout += u"d\\..\\";
    roundabout += u"a.txt";
    EXPECT_EQ(PathForOpening(roundabout, u"C:\\a.txt"), u"\\\\?\\C:\\a.txt");
    // No full path: the name as it is.
    EXPECT_EQ(PathForOpening(tooLong, u""), tooLong);
    const std::u16string unc = u"\\\\server\\share\\" + std::u16string(300, u'n');
    EXPECT_EQ(PathForOpening(unc, unc), u"\\\\?\\UNC\\server\\share\\" + std::u16string(300, u'n'));
}
