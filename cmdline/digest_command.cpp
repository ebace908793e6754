#include "cmdline/digest_command.h"

#include "cmdline/each_name.h"
#include "digest/digest_listing.h"
#include "framework/file_stream.h"

bool RunDigestCommand(const TCommand& command, TCommandOutput& output) {
    return ForEachName(command.names, false, output, [&](const std::string& name) {
        TFileStream file(name, fmOpenRead);
        output.Out(Md5HexOfStream(file) + " *" + name);
    });
}
