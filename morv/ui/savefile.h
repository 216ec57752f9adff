// Writing an exported file as a save command should: the writer fills a
// temporary file beside the target, which replaces the target only when the
// writer succeeded. The right to replace a file is the effective user's, as
// for every other write of the suite. What the user set up stays: a target
// that is a symbolic link is written through to the file it leads to (the
// link stays; a link that leads nowhere gets its file made), a replaced
// file keeps its owner, group, permissions and extended attributes, or,
// where the user may not give a new file all of that, is written in place
// behind a copy of its old contents (platform::os::ReplacementFile; any
// failure but the lack of that privilege is told and writes nothing), and a
// file made read-only (no write permission bit, also for root) is refused
// and left as it was. A folder that cannot be written, a writer that fails
// or a failed replacement is told in the suite's file-error message (the
// cause and the file's path, then a copy of the old contents that could not
// be put back) and leaves no file behind. After a save, copies that killed
// saves in place left beside the file are named in a message.
#pragma once

#include <functional>

#include "platform/core/cstring.h"
#include "platform/os/paths.h"

// `write` gets the temporary file's path (with the target's extension) and
// returns whether it wrote it. True when the target now holds the output.
bool SaveFileThrough(const CStringW& path, const std::function<bool(const CStringW& temporary)>& write);

// The call that gives the new file the replaced file's owner (the one every
// replacement file uses).
using platform::os::ChangeOwnerCall;
using platform::os::SetChangeOwner;
