#include "files/wtf8.h"

#include <gtest/gtest.h>

namespace {

// Bytes as the test writes them, free of the compiler's idea of a character.
std::string Bytes(std::initializer_list<unsigned> bytes) {
    std::string s;
    for (unsigned b : bytes)
        s += static_cast<char>(b);
    return s;
}

}  // namespace

TEST(Wtf8, EveryUtf16SequenceRoundTripsThroughItsOneSpelling) {
    const struct {
        std::u16string units;
        std::string bytes;
    } cases[] = {
        {u"", ""},
        {u"a\\b.txt", "a\\b.txt"},
        {std::u16string(1, u'\0'), std::string(1, '\0')},
        {u"\u007F", Bytes({0x7F})},                          // last one-byte form
        {u"\u0080", Bytes({0xC2, 0x80})},                    // first two-byte form
        {u"caf\u00E9", Bytes({'c', 'a', 'f', 0xC3, 0xA9})},  // é
        {u"a\u00A5b", Bytes({'a', 0xC2, 0xA5, 'b'})},        // ¥, no backslash
        {u"\u07FF", Bytes({0xDF, 0xBF})},                    // last two-byte form
        {u"\u0800", Bytes({0xE0, 0xA0, 0x80})},              // first three-byte form
        {u"\u8868", Bytes({0xE8, 0xA1, 0xA8})},              // 表
        {u"\uD55C", Bytes({0xED, 0x95, 0x9C})},              // 한, just below the surrogates
        {u"\uE000", Bytes({0xEE, 0x80, 0x80})},              // just above them
        {u"\uFFFF", Bytes({0xEF, 0xBF, 0xBF})},              // last three-byte form
        {u"\U00010000", Bytes({0xF0, 0x90, 0x80, 0x80})},    // first pair
        {u"\U0001F600", Bytes({0xF0, 0x9F, 0x98, 0x80})},    // an emoji
        {u"\U0010FFFF", Bytes({0xF4, 0x8F, 0xBF, 0xBF})},    // last pair
        {{0xD800}, Bytes({0xED, 0xA0, 0x80})},               // lone high surrogate, first
        {{0xDBFF}, Bytes({0xED, 0xAF, 0xBF})},               // lone high surrogate, last
        {{0xDC00}, Bytes({0xED, 0xB0, 0x80})},               // lone low surrogate, first
        {{0xDFFF}, Bytes({0xED, 0xBF, 0xBF})},               // lone low surrogate, last
        {{u'x', 0xD83D}, Bytes({'x', 0xED, 0xA0, 0xBD})},    // high at the end
        {{0xDE00, u'x'}, Bytes({0xED, 0xB8, 0x80, 'x'})},    // low at the start
        {{0xDC00, 0xD800}, Bytes({0xED, 0xB0, 0x80, 0xED, 0xA0, 0x80})},  // low then high
        {{0xD800, 0xD800, 0xDC00}, Bytes({0xED, 0xA0, 0x80, 0xF0, 0x90, 0x80, 0x80})},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Wtf8FromUtf16(c.units), c.bytes) << c.bytes;
        EXPECT_EQ(Utf16FromWtf8(c.bytes), c.units) << c.bytes;
    }
}

TEST(Wtf8, BytesThatNoUtf16MakesAreRefused) {
    const std::string refused[] = {
        Bytes({0x80}),                                // a continuation byte alone
        Bytes({'a', 0xBF, 'b'}),                      //
        Bytes({0xC0, 0xAF}),                          // overlong "/"
        Bytes({0xC1, 0xBF}),                          // overlong
        Bytes({0xE0, 0x80, 0xAF}),                    // overlong three-byte form
        Bytes({0xF0, 0x80, 0x80, 0xAF}),              // overlong four-byte form
        Bytes({0xF4, 0x90, 0x80, 0x80}),              // above U+10FFFF
        Bytes({0xF5, 0x80, 0x80, 0x80}),              //
        Bytes({0xFF}),                                //
        Bytes({0xC3}),                                // cut short at the end
        Bytes({0xE8, 0xA1}),                          //
        Bytes({0xF0, 0x9F, 0x98}),                    //
        Bytes({0xE8, 'a', 0xA8}),                     // interrupted
        Bytes({0xED, 0xA0, 0xBD, 0xED, 0xB8, 0x80}),  // a pair as two three-byte forms
        Bytes({0x95, 0x5C}),                          // 表 in code page 932
    };
    for (const std::string& bytes : refused)
        EXPECT_EQ(Utf16FromWtf8(bytes), std::nullopt) << testing::PrintToString(bytes);
}

TEST(Wtf8, TheScreenShowsLoneSurrogatesAndBrokenBytesAsReplacements) {
    const struct {
        std::string bytes;
        std::u16string shown;
    } cases[] = {
        {"caf\xC3\xA9", u"caf\u00E9"},
        {Bytes({0xF0, 0x9F, 0x98, 0x80}), u"\U0001F600"},
        {Bytes({'a', 0xED, 0xA0, 0x80, 'b'}), u"a\uFFFDb"},
        {Bytes({0xED, 0xBF, 0xBF}), u"\uFFFD"},
        // Each half of a pair written as two three-byte forms is a surrogate of its own.
        {Bytes({0xED, 0xA0, 0xBD, 0xED, 0xB8, 0x80}), u"\uFFFD\uFFFD"},
        // One replacement for each longest start of a character, one for each other byte.
        {Bytes({0xE8, 0xA1, 'x'}), u"\uFFFDx"},
        {Bytes({0xF0, 0x9F, 0x98}), u"\uFFFD"},
        {Bytes({0xC0, 0xAF}), u"\uFFFD\uFFFD"},
        {Bytes({0xF4, 0x90, 0x80, 0x80}), u"\uFFFD\uFFFD\uFFFD\uFFFD"},
        {Bytes({0x95, 0x5C}), u"\uFFFD\\"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DisplayUtf16FromWtf8(c.bytes), c.shown) << testing::PrintToString(c.bytes);
}

TEST(Wtf8, AllTwoUnitSequencesRoundTrip) {
    // Every unit before and after every kind of neighbour, pairs and lone halves alike.
    const char16_t neighbours[] = {u'a', 0x07FF, 0xD7FF, 0xD800, 0xDBFF, 0xDC00, 0xDFFF, 0xFFFF};
    for (char32_t unit = 0; unit <= 0xFFFF; ++unit) {
        for (char16_t other : neighbours) {
            for (const std::u16string& units :
                 {std::u16string{static_cast<char16_t>(unit), other},
                  std::u16string{other, static_cast<char16_t>(unit)}}) {
                const std::string bytes = Wtf8FromUtf16(units);
                ASSERT_EQ(Utf16FromWtf8(bytes), units)
                    << static_cast<unsigned>(unit) << " " << static_cast<unsigned>(other);
            }
        }
    }
}
