// libFuzzer target for the photo readers: any bytes must give a moment that exists or a failure
// with a reason, never a crash, a read outside the bytes or a hang. Each input is read twice:
// whole, as a file no longer than its head, and with only its first bytes as the head and the
// rest read in pieces on request, as the program reads a large file; both must agree, unless the
// second ran out of pieces. The same bytes are also read as a file name and as a typed offset.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "phototime/byte_reading.h"
#include "phototime/name_date.h"
#include "phototime/photo_taken.h"
#include "phototime/time_offset.h"

namespace {

constexpr std::size_t kSmallHead = 512;

void Require(bool condition, int line = __builtin_LINE()) {
    if (!condition) {
        std::fprintf(stderr, "requirement on line %d failed\n", line);
        std::abort();
    }
}

void RequireReal(const TTakenMoment& m) {
    Require(IsRealCalendarMoment(m.year, m.month, m.day, m.hour, m.minute, m.second));
    Require(m.fraction100ns < 10'000'000);
    Require(!m.utcOffsetMinutes ||
            (*m.utcOffsetMinutes > -24 * 60 && *m.utcOffsetMinutes < 24 * 60));
    Require(!(m.isUtc && m.utcOffsetMinutes));
}

// The moment as text, or the failure's message.
std::string Outcome(TFileBytes& file) {
    try {
        const TTakenMoment m = PhotoTakenMoment(file);
        RequireReal(m);
        char text[96];
        std::snprintf(text, sizeof text, "%d-%d-%d %d:%d:%d.%u %d %d", m.year, m.month, m.day,
                      m.hour, m.minute, m.second, m.fraction100ns,
                      m.utcOffsetMinutes.value_or(9999), m.isUtc);
        return text;
    } catch (const ETakenMomentError& e) {
        Require(!e.Message().empty());
        return e.Message();
    }
}

void ReadAsPhoto(std::string_view bytes) {
    TFileBytes whole(bytes, bytes.size());
    const std::string wholeOutcome = Outcome(whole);

    int reads = 0;
    TFileBytes inPieces(bytes.substr(0, kSmallHead), bytes.size(),
                        [&](std::uint64_t offset, std::size_t length) {
                            Require(offset <= bytes.size() && length <= bytes.size() - offset);
                            Require(length <= kMaxPieceBytes);
                            ++reads;
                            return std::string(bytes.substr(offset, length));
                        });
    const std::string piecesOutcome = Outcome(inPieces);
    Require(reads <= kMaxPieceReads);
    Require(piecesOutcome == wholeOutcome || piecesOutcome == kDateOutOfReach);
}

void ReadAsName(std::string_view bytes) {
    try {
        RequireReal(DateInFileName(bytes));
    } catch (const ETakenMomentError& e) {
        Require(e.Message() == kNoNameDate || e.Message() == kBadNameDate);
    }
}

void ReadAsOffset(std::string_view bytes) {
    try {
        const TTimeOffset offset = ParseTimeOffset(bytes);
        Require(ParseTimeOffset(TimeOffsetText(offset)) == offset);
    } catch (const ETimeOffsetError& e) {
        Require(!e.Message().empty());
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    ReadAsPhoto(bytes);
    ReadAsName(bytes.substr(0, 256));
    ReadAsOffset(bytes.substr(0, 64));
    return 0;
}
