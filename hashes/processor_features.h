#pragma once
// What the processor and the system can run, asked once: the transforms built for instruction
// set extensions may run only where these hold.

// The processor has AVX-512F and AVX-512VL and the system saves their registers.
bool Avx512Usable();

// The processor has the SHA extensions, SSSE3 and SSE4.1 (whose registers every system that
// runs SSE2 code saves).
bool ShaNiUsable();

// The processor runs SSE2, which the program is built for throughout: any x86 processor it runs
// on. False elsewhere.
bool Sse2Usable();

// The processor has AVX and the system saves the YMM registers.
bool AvxUsable();

// The processor has AVX2 and BMI2 and the system saves the YMM registers.
bool Avx2Usable();

// The processor has PCLMULQDQ, SSSE3 and SSE4.1.
bool ClmulUsable();

// Avx512Usable() holds and the processor has VPCLMULQDQ (carry-less multiplication on 512-bit
// registers) beside PCLMULQDQ.
bool VpclmulUsable();
