#include "digest/digest_listing.h"

#include <algorithm>

#include "digest/HashMessageDigest.h"
#include "digest/digests.h"
#include "framework/exceptions.h"

std::string Md5HexOfStream(TStream& stream) {
    THashMessageDigest5 md5;
    stream.SetPosition(0);
    std::string hex = THash128::DigestToHex(md5.DigestOfStream(stream));
    std::transform(hex.begin(), hex.end(), hex.begin(),
                   [](char c) { return c >= 'A' && c <= 'F' ? static_cast<char>(c + 32) : c; });
    return hex;
}

void ListDigests(const TStrings& files, TStrings& lines, const StreamOpener& open,
                 TProgress& progress, TDigestAlgorithm algorithm) {
    for (int i = 0; i < files.Count(); ++i) {
        const std::unique_ptr<TStream> file = open(files[i]);
        lines.Add(files[i]);
        std::string hex;
        try {
            hex = HexDigestOfStream(*file, algorithm);
        } catch (const EAbort&) {
            // Stopped inside the file: the listing keeps whole entries only.
            lines.Delete(lines.Count() - 1);
            throw;
        }
        lines.Add(std::move(hex));
        progress.Advance(0);
    }
}
