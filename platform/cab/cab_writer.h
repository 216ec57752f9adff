// Writing a cabinet of one folder.
//
// Files are added in order; each is read and compressed at once into the
// folder's data blocks (kept in memory), so a source may change or go away
// after it was added. Flush writes the cabinet: to a new file created
// exclusively in the cabinet's folder, which then replaces the target, so a
// failed write never leaves a half cabinet under the target's name
// (platform::os::ReplacementFile: a link is written through, a replaced
// file keeps who may use it, or is written in place behind a copy of its
// old contents). After a flush the writer starts an empty
// cabinet again.
//
// Compression: none, MSZIP (a raw deflate stream per block, "CK" first, with
// the previous block as its dictionary) and LZX (our own encoder). Quantum
// is read but not written: it fails with kCompressBadType.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/cab/cab_format.h"

namespace platform::cab {

class CabWriter {
public:
    explicit CabWriter(uint16_t compressionType);
    ~CabWriter();
    CabWriter(const CabWriter&) = delete;
    CabWriter& operator=(const CabWriter&) = delete;

    uint16_t CompressionType() const { return type_; }

    // Adds a file under its stored name (CP932 bytes, 1 to 255, no NUL):
    // date and time are its last-write time in local time as DOS date and
    // time, attributes its attributes masked with 0x27.
    bool AddFile(const std::u16string& source, const std::string& storedName);
    // Adds bytes as a file with the given DOS date, time and attributes.
    bool AddData(const uint8_t* data, size_t size, const std::string& storedName, uint16_t dosDate, uint16_t dosTime,
                 uint16_t attributes);

    // Writes the cabinet to path and starts a new, empty one.
    bool Flush(const std::u16string& path);

    // Whether files were added since the last flush.
    bool HasPending() const { return !files_.empty(); }

    // The code of the last failure (kCompressOk after success) and the
    // system error behind it (0 when none).
    int Error() const { return error_; }
    uint32_t SystemError() const { return systemError_; }

    // Called with the uncompressed size of every data block written.
    std::function<void(uint32_t)> onBlock;

private:
    struct Entry {
        std::string name;
        uint32_t size;
        uint32_t offset;
        uint16_t date, time, attributes;
    };
    class Folder;

    bool Fail(int code, uint32_t systemError = 0);
    bool BeginFile(const std::string& storedName);
    void Reset();

    uint16_t type_;
    std::vector<Entry> files_;
    std::unique_ptr<Folder> folder_;
    int error_ = kCompressOk;
    uint32_t systemError_ = 0;
};

}  // namespace platform::cab
