/*
 * Finds out, once per process, which instruction set extensions the processor has and whether the
 * system saves their registers, by reading CPUID leaves 1 and 7 and the XCR0 register. Each
 * exported query keeps its answer in a function-local static, so CPUID runs on the first call only
 * and later calls just return the stored value. VpclmulUsable builds on Avx512Usable and
 * ClmulUsable. Where the processor is not x86, every query answers false.
 */
#include "hashes/processor_features.h"

#include <cstdint>

#if defined(__i386__) || defined(__x86_64__)
#include <cpuid.h>
#endif

namespace {

#if defined(__i386__) || defined(__x86_64__)
// XGETBV without the xsave target flag, so that this file needs no special options.
std::uint64_t ReadXcr0() {
    std::uint32_t low, high;
    // ECX 0 selects XCR0; the instruction returns its high half in EDX and its low half in EAX.
    __asm__("xgetbv" : "=a"(low), "=d"(high) : "c"(0));
    return std::uint64_t{high} << 32 | low;
}

struct TCpuidRegisters {
    unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
};

TCpuidRegisters Leaf1() {
    TCpuidRegisters r;
    // Where leaf 1 is missing, __get_cpuid writes nothing, so the zeroed registers report no
    // features.
    __get_cpuid(1, &r.eax, &r.ebx, &r.ecx, &r.edx);
    return r;
}

// Leaf 7, subleaf 0; all zero where the processor has no such leaf.
TCpuidRegisters Leaf7() {
    TCpuidRegisters r;
    // __cpuid_count does not check the highest leaf itself, hence the test; subleaf 0 goes in ECX.
    if (__get_cpuid_max(0, nullptr) >= 7)
        __cpuid_count(7, 0, r.eax, r.ebx, r.ecx, r.edx);
    return r;
}

bool ProcessorAndSystemRunAvx512() {
    constexpr unsigned kOsxsave = 1u << 27;
    // XGETBV faults unless the system has set OSXSAVE, so this test must come before ReadXcr0.
    if (!(Leaf1().ecx & kOsxsave))
        return false;
    // The system must save SSE, AVX, opmask and both halves of the ZMM state (XCR0 bits 1, 2,
    // 5, 6, 7); otherwise a thread switch would lose them.
    constexpr std::uint64_t kZmmState = 0b1110'0110;
    if ((ReadXcr0() & kZmmState) != kZmmState)
        return false;
    constexpr unsigned kAvx512f = 1u << 16, kAvx512vl = 1u << 31;
    const unsigned ebx = Leaf7().ebx;
    return (ebx & kAvx512f) && (ebx & kAvx512vl);
}

bool ProcessorAndSystemRunAvx() {
    constexpr unsigned kOsxsave = 1u << 27, kAvx = 1u << 28;
    const unsigned ecx = Leaf1().ecx;
    if (!(ecx & kOsxsave) || !(ecx & kAvx))
        return false;
    // SSE and AVX state (XCR0 bits 1 and 2).
    constexpr std::uint64_t kYmmState = 0b110;
    return (ReadXcr0() & kYmmState) == kYmmState;
}

bool ProcessorAndSystemRunAvx2() {
    // AVX2 uses the YMM registers, so AVX's XCR0 test must hold as well.
    if (!ProcessorAndSystemRunAvx())
        return false;
    constexpr unsigned kAvx2 = 1u << 5, kBmi2 = 1u << 8;
    const unsigned ebx = Leaf7().ebx;
    return (ebx & kAvx2) && (ebx & kBmi2);
}

bool ProcessorRunsClmul() {
    constexpr unsigned kPclmulqdq = 1u << 1, kSsse3 = 1u << 9, kSse41 = 1u << 19;
    const unsigned ecx = Leaf1().ecx;
    return (ecx & kPclmulqdq) && (ecx & kSsse3) && (ecx & kSse41);
}

bool ProcessorRunsVpclmulqdq() {
    constexpr unsigned kVpclmulqdq = 1u << 10;
    return (Leaf7().ecx & kVpclmulqdq) != 0;
}

bool ProcessorRunsShaNi() {
    constexpr unsigned kSsse3 = 1u << 9, kSse41 = 1u << 19;
    const unsigned ecx = Leaf1().ecx;
    constexpr unsigned kSha = 1u << 29;
    return (ecx & kSsse3) && (ecx & kSse41) && (Leaf7().ebx & kSha);
}
#else
bool ProcessorAndSystemRunAvx512() {
    return false;
}
bool ProcessorAndSystemRunAvx() {
    return false;
}
bool ProcessorAndSystemRunAvx2() {
    return false;
}
bool ProcessorRunsClmul() {
    return false;
}
bool ProcessorRunsVpclmulqdq() {
    return false;
}
bool ProcessorRunsShaNi() {
    return false;
}
#endif

}  // namespace

bool Avx512Usable() {
    // C++ initializes a local static once, even under concurrent first calls.
    static const bool usable = ProcessorAndSystemRunAvx512();
    return usable;
}

bool ShaNiUsable() {
    static const bool usable = ProcessorRunsShaNi();
    return usable;
}

bool Sse2Usable() {
#if defined(__i386__) || defined(__x86_64__)
    return true;
#else
    return false;
#endif
}

bool AvxUsable() {
    static const bool usable = ProcessorAndSystemRunAvx();
    return usable;
}

bool Avx2Usable() {
    static const bool usable = ProcessorAndSystemRunAvx2();
    return usable;
}

bool ClmulUsable() {
    static const bool usable = ProcessorRunsClmul();
    return usable;
}

bool VpclmulUsable() {
    // The && stops early, so the leaf 7 query runs only when both earlier tests hold.
    static const bool usable = Avx512Usable() && ClmulUsable() && ProcessorRunsVpclmulqdq();
    return usable;
}
