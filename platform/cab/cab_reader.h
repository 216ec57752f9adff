// Reading a cabinet through libmspack (MSZIP, LZX and Quantum).
//
// Open reads the header and the file records; the member list is kept in
// cabinet order with the stored name bytes and their wide form (CP932, or
// UTF-8 when the member's name flag says so). Extract writes one member to
// a target path, counts every byte written through onWrite, sets the
// member's modification time (its DOS date and time taken as local time)
// and its read-only attribute. The member is written into a new file beside
// the target that takes the target's place only when whole, so a failed
// extraction leaves the target as it was (platform::os::ReplacementFile: a
// link is written through, a replaced file keeps who may use it, or is
// written in place behind a copy of its old contents). Reading
// a cabinet changes nothing on disk.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/cab/cab_format.h"

struct mscab_decompressor;
struct mscabd_cabinet;

namespace platform::cab {

struct CabMember {
    std::string storedName;  // the bytes of the file record
    std::u16string name;
    uint32_t size = 0;
    uint16_t dosDate = 0, dosTime = 0, attributes = 0;
    uint16_t compressionType = 0;
};

class CabReader {
public:
    CabReader();
    ~CabReader();
    CabReader(const CabReader&) = delete;
    CabReader& operator=(const CabReader&) = delete;

    // False (Error() tells why) when the file cannot be read or is no cabinet.
    bool Open(const std::u16string& path);
    void Close();
    bool IsOpen() const { return cabinet_ != nullptr; }

    const std::vector<CabMember>& Members() const { return members_; }

    // Writes member `index` to target (made, or replaced when it exists).
    bool Extract(size_t index, const std::u16string& target);

    // The extraction code of the last failure, kExtractOk after success;
    // the system's error code behind it where there is one (a target that
    // could not be made or put in place), else 0.
    int Error() const { return error_; }
    uint32_t SystemError() const { return systemError_; }

    // Called with the size of every write to an extracted file.
    std::function<void(uint32_t)> onWrite;

    struct System;  // the file access libmspack is given

private:
    bool Fail(int code, uint32_t systemError = 0) {
        error_ = code;
        if (systemError != 0) systemError_ = systemError;
        return false;
    }
    int MapError(int mspackError, int method) const;

    System* system_ = nullptr;
    mscab_decompressor* decompressor_ = nullptr;
    mscabd_cabinet* cabinet_ = nullptr;
    std::string path_;
    std::vector<CabMember> members_;
    std::vector<void*> records_;  // libmspack's file record of each member
    int error_ = kExtractOk;
    uint32_t systemError_ = 0;
};

// The safe form of a member name for writing into a folder: the part behind
// its last '\\' or '/'. Empty (refused) for names that hold a NUL or another
// control character, absolute names, drive names and names with a ".."
// component, and when nothing is left.
std::u16string SafeMemberName(const std::u16string& name);

}  // namespace platform::cab
