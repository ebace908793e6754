// The transform of each algorithm is the one that ran fastest here, among those the processor can
// run; tests and benchmarks may force another.
#include <gtest/gtest.h>

#include <vector>

#include "hashes/fastest_transform.h"
#include "hashes/crc32/crc32_transform.h"
#include "hashes/md5/md5_transform.h"
#include "hashes/sha1/sha1_transform.h"
#include "hashes/sha2/sha256_transform.h"
#include "hashes/sha2/sha512_transform.h"

namespace {

// Being volatile, every store to it must happen, so the compiler cannot drop the hashing whose
// result lands here.
volatile std::uint32_t sink;

// One pass of the portable MD5 transform over count blocks, in the shape IndexOfFastest times;
// only the first state word is kept.
void Once(const std::uint8_t* blocks, std::size_t count) {
    TDigest state;
    Md5BlocksPortable(state, blocks, count);
    sink = state.A;
}
// The same work thirty times over: slower than Once by far more than any noise of the timing.
void ThirtyTimes(const std::uint8_t* blocks, std::size_t count) {
    for (int i = 0; i < 30; ++i)
        Once(blocks, count);
}

}  // namespace

// The fast candidate goes first and then last among slow ones, so that no position wins by itself.
// A list of one must give index 0 whatever its speed.
TEST(TransformChoice, TheTimingPicksTheClearlyFasterWhereverItStands) {
    const std::vector<TTimedTransform> fastFirst{Once, ThirtyTimes, ThirtyTimes};
    const std::vector<TTimedTransform> fastLast{ThirtyTimes, ThirtyTimes, Once};
    EXPECT_EQ(IndexOfFastest(fastFirst), 0u);
    EXPECT_EQ(IndexOfFastest(fastLast), 2u);
    const std::vector<TTimedTransform> alone{ThirtyTimes};
    EXPECT_EQ(IndexOfFastest(alone), 0u);
}

// Each chosen transform must be portable or one whose processor feature is reported usable. For
// CRC32, Clmul needs ClmulUsable, and any other fast kind needs VpclmulUsable.
TEST(TransformChoice, ChosenTransformsRunHereAndForcingOneLeavesTheChoiceAsItWas) {
    const TMd5Transform md5 = ChosenMd5Transform();
    EXPECT_TRUE(md5 == TMd5Transform::Portable || Avx512Usable()) << Md5TransformName(md5);
    const TSha256Transform sha256 = ChosenSha256Transform();
    EXPECT_TRUE(sha256 == TSha256Transform::Portable || ShaNiUsable())
        << Sha256TransformName(sha256);
    const TSha1Transform sha1 = ChosenSha1Transform();
    EXPECT_TRUE(sha1 == TSha1Transform::Portable || ShaNiUsable()) << Sha1TransformName(sha1);
    const TSha512Transform sha512 = ChosenSha512Transform();
    EXPECT_TRUE(sha512 == TSha512Transform::Portable || Avx2Usable())
        << Sha512TransformName(sha512);
    const TCrc32Transform crc32 = ChosenCrc32Transform();
    EXPECT_TRUE(crc32 == TCrc32Transform::Portable ||
                (crc32 == TCrc32Transform::Clmul && ClmulUsable()) || VpclmulUsable())
        << Crc32TransformName(crc32);
    // Printed so the test log shows which transforms won on this machine.
    std::cout << "chosen here: MD5 " << Md5TransformName(md5) << ", SHA-1 "
              << Sha1TransformName(sha1) << ", SHA-256 " << Sha256TransformName(sha256)
              << ", SHA-512 " << Sha512TransformName(sha512) << ", CRC32 "
              << Crc32TransformName(crc32) << '\n';

    // A transform the processor lacks is refused, and the one in force stays.
    const TCrc32Transform crcBefore = ActiveCrc32Transform();
    // The request returns whether it was accepted, and the dispatched function changes only when
    // it was; without VPCLMUL both stay as before.
    EXPECT_EQ(UseCrc32Transform(TCrc32Transform::Avx512Clmul), VpclmulUsable());
    EXPECT_EQ(Crc32() == &Crc32Avx512Clmul, VpclmulUsable());
    // Portable has no processor needs, so forcing it must succeed on any machine.
    ASSERT_TRUE(UseCrc32Transform(TCrc32Transform::Portable));
    EXPECT_EQ(Crc32(), &Crc32Portable);
    // Forcing changes the active transform, not the one the timing chose.
    EXPECT_EQ(ChosenCrc32Transform(), crc32);
    // Restored so later tests in the process see the transform that was in force.
    UseCrc32Transform(crcBefore);

    const TSha256Transform before = ActiveSha256Transform();
    ASSERT_TRUE(UseSha256Transform(TSha256Transform::Portable));
    EXPECT_EQ(ActiveSha256Transform(), TSha256Transform::Portable);
    EXPECT_EQ(Sha256Blocks(), &Sha256BlocksPortable);
    EXPECT_EQ(ChosenSha256Transform(), sha256);
    // ShaNi is accepted exactly when the processor reports SHA-NI usable.
    EXPECT_EQ(UseSha256Transform(TSha256Transform::ShaNi), ShaNiUsable());
    UseSha256Transform(before);
}
