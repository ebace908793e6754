#include "digest/md5_transform.h"

#if defined(__i386__) || defined(__x86_64__)
#include <cpuid.h>
#endif

namespace {

#if defined(__i386__) || defined(__x86_64__)
// XGETBV without the xsave target flag, so that this file needs no special options.
std::uint64_t ReadXcr0() {
    std::uint32_t low, high;
    __asm__("xgetbv" : "=a"(low), "=d"(high) : "c"(0));
    return std::uint64_t{high} << 32 | low;
}

bool ProcessorAndSystemRunAvx512() {
    unsigned eax, ebx, ecx, edx;
    if (!__get_cpuid(1, &eax, &ebx, &ecx, &edx))
        return false;
    constexpr unsigned kOsxsave = 1u << 27;
    if (!(ecx & kOsxsave))
        return false;
    // The system must save SSE, AVX, opmask and both halves of the ZMM state (XCR0 bits 1, 2,
    // 5, 6, 7); otherwise a thread switch would lose them.
    constexpr std::uint64_t kZmmState = 0b1110'0110;
    if ((ReadXcr0() & kZmmState) != kZmmState)
        return false;
    if (__get_cpuid_max(0, nullptr) < 7)
        return false;
    __cpuid_count(7, 0, eax, ebx, ecx, edx);
    constexpr unsigned kAvx512f = 1u << 16, kAvx512vl = 1u << 31;
    return (ebx & kAvx512f) && (ebx & kAvx512vl);
}
#else
bool ProcessorAndSystemRunAvx512() {
    return false;
}
#endif

TMd5Transform Fastest() {
    return Avx512Usable() ? TMd5Transform::Avx512 : TMd5Transform::Portable;
}

TMd5Transform active = Fastest();

}  // namespace

bool Avx512Usable() {
    static const bool usable = ProcessorAndSystemRunAvx512();
    return usable;
}

Md5BlocksFunction Md5Blocks() {
    return active == TMd5Transform::Avx512 ? Md5BlocksAvx512 : Md5BlocksPortable;
}

TMd5Transform ActiveMd5Transform() {
    return active;
}

bool UseMd5Transform(TMd5Transform transform) {
    if (transform == TMd5Transform::Avx512 && !Avx512Usable())
        return false;
    active = transform;
    return true;
}

const char* Md5TransformName(TMd5Transform transform) {
    return transform == TMd5Transform::Avx512 ? "avx512" : "portable";
}
