#include "cmdline/digest_command.h"

#include "checksum/checksum_writer.h"
#include "cmdline/each_name.h"
#include "digest/digests.h"
#include "framework/file_stream.h"

bool RunDigestCommand(const TCommand& command, TCommandOutput& output) {
    return ForEachName(command.names, false, output, [&](const std::string& name) {
        // Opened and read as a drop on the digest list opens and reads it.
        TFileStream file(name, fmOpenRead);
        const TChecksumEntry entry{name, command.algorithm,
                                   HexDigestOfStream(file, command.algorithm)};
        output.Out(ChecksumLine(entry, name, TChecksumLineForm::Binary));
    });
}
