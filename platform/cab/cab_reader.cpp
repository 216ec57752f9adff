#include "platform/cab/cab_reader.h"

#include <fcntl.h>
#include <mspack.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/core/cp932.h"
#include "platform/core/cstring.h"
#include "platform/core/datetime.h"
#include "platform/core/file.h"
#include "platform/core/lasterror.h"
#include "platform/os/paths.h"

namespace platform::cab {

namespace {

// The name under which libmspack asks for the file being extracted.
constexpr char kTargetKey[] = "\x01target";

struct File {
    int fd;
    bool target;
    CabReader::System* system;
};

}  // namespace

struct CabReader::System {
    mspack_system base;  // first: libmspack hands this pointer back
    CabReader* owner;
    int targetFd = -1;
    uint64_t written = 0;
    int writeError = 0;  // the errno of a failed write to the target
};

namespace {

mspack_file* SysOpen(mspack_system* self, const char* filename, int mode) {
    auto* system = reinterpret_cast<CabReader::System*>(self);
    if (mode == MSPACK_SYS_OPEN_WRITE && std::strcmp(filename, kTargetKey) == 0 && system->targetFd >= 0)
        return reinterpret_cast<mspack_file*>(new File{system->targetFd, true, system});
    if (mode != MSPACK_SYS_OPEN_READ) return nullptr;
    const int fd = ::open(filename, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return nullptr;
    return reinterpret_cast<mspack_file*>(new File{fd, false, system});
}

void SysClose(mspack_file* file) {
    auto* f = reinterpret_cast<File*>(file);
    if (!f) return;
    if (!f->target) ::close(f->fd);
    delete f;
}

int SysRead(mspack_file* file, void* buffer, int bytes) {
    auto* f = reinterpret_cast<File*>(file);
    if (!f || bytes < 0) return -1;
    int done = 0;
    while (done < bytes) {
        const ssize_t got = ::read(f->fd, static_cast<char*>(buffer) + done, static_cast<size_t>(bytes - done));
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return -1;
        if (got == 0) break;
        done += static_cast<int>(got);
    }
    return done;
}

int SysWrite(mspack_file* file, void* buffer, int bytes) {
    auto* f = reinterpret_cast<File*>(file);
    if (!f || bytes < 0) return -1;
    int done = 0;
    while (done < bytes) {
        const ssize_t put = ::write(f->fd, static_cast<const char*>(buffer) + done, static_cast<size_t>(bytes - done));
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) {
            if (f->target) f->system->writeError = put < 0 ? errno : ENOSPC;
            return -1;
        }
        done += static_cast<int>(put);
    }
    if (f->target) {
        f->system->written += static_cast<uint64_t>(bytes);
        if (f->system->owner->onWrite) f->system->owner->onWrite(static_cast<uint32_t>(bytes));
    }
    return bytes;
}

int SysSeek(mspack_file* file, off_t offset, int mode) {
    auto* f = reinterpret_cast<File*>(file);
    if (!f) return -1;
    const int whence = mode == MSPACK_SYS_SEEK_START ? SEEK_SET : mode == MSPACK_SYS_SEEK_CUR ? SEEK_CUR : SEEK_END;
    return ::lseek(f->fd, offset, whence) < 0 ? -1 : 0;
}

off_t SysTell(mspack_file* file) {
    auto* f = reinterpret_cast<File*>(file);
    return f ? ::lseek(f->fd, 0, SEEK_CUR) : -1;
}

void SysMessage(mspack_file*, const char*, ...) {}
void* SysAlloc(mspack_system*, size_t bytes) { return std::malloc(bytes); }
void SysFree(void* p) { std::free(p); }
void SysCopy(void* src, void* dest, size_t bytes) { std::memmove(dest, src, bytes); }

std::u16string MemberName(const char* stored, int attributes) {
    if (attributes & kAttributeUtf8Name) {
        const CStringW w = Utf8ToUtf16(stored, -1);
        return std::u16string(w.GetString(), static_cast<size_t>(w.GetLength()));
    }
    const CStringW w = cp932::ToWide(stored);
    return std::u16string(w.GetString(), static_cast<size_t>(w.GetLength()));
}

}  // namespace

CabReader::CabReader() : system_(new System{}) {
    system_->base = {SysOpen, SysClose, SysRead, SysWrite, SysSeek, SysTell, SysMessage,
                     SysAlloc, SysFree, SysCopy, nullptr};
    system_->owner = this;
}

CabReader::~CabReader() {
    Close();
    delete system_;
}

void CabReader::Close() {
    if (cabinet_) decompressor_->close(decompressor_, cabinet_);
    cabinet_ = nullptr;
    // The decompressor keeps its input file and decoder state by the
    // address of the cabinet record, which the next cabinet may reuse: a
    // fresh one per cabinet never continues from another file.
    if (decompressor_) mspack_destroy_cab_decompressor(decompressor_);
    decompressor_ = nullptr;
    members_.clear();
    records_.clear();
}

int CabReader::MapError(int mspackError, int method) const {
    switch (mspackError) {
    case MSPACK_ERR_OK: return kExtractOk;
    case MSPACK_ERR_OPEN: return kExtractNoCabinet;
    case MSPACK_ERR_SIGNATURE: return kExtractNotCabinet;
    case MSPACK_ERR_DATAFORMAT:
        return method > kMethodLzx ? kExtractBadType : kExtractCorrupt;
    case MSPACK_ERR_CHECKSUM:
    case MSPACK_ERR_READ: return kExtractCorrupt;
    case MSPACK_ERR_NOMEMORY: return kExtractNoMemory;
    case MSPACK_ERR_DECRUNCH: return kExtractDecompress;
    case MSPACK_ERR_WRITE: return kExtractWrite;
    default: return kExtractBadCabinet;
    }
}

bool CabReader::Open(const std::u16string& path) {
    Close();
    error_ = kExtractOk;
    systemError_ = 0;
    decompressor_ = mspack_create_cab_decompressor(&system_->base);
    if (!decompressor_) return Fail(kExtractNoMemory);
    path_ = CFile::SystemPath(path.c_str());
    // The signature and the format version first.
    const int fd = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return Fail(kExtractNoCabinet);
    uint8_t head[kHeaderSize];
    File headFile{fd, false, system_};
    const int got = SysRead(reinterpret_cast<mspack_file*>(&headFile), head, sizeof head);
    ::close(fd);
    if (got < 4 || std::memcmp(head, "MSCF", 4) != 0) return Fail(kExtractNotCabinet);
    if (got == static_cast<int>(kHeaderSize) && head[25] != 1) return Fail(kExtractUnknownVersion);

    cabinet_ = decompressor_->open(decompressor_, path_.c_str());
    if (!cabinet_) return Fail(MapError(decompressor_->last_error(decompressor_), 0));
    for (mscabd_file* f = cabinet_->files; f; f = f->next) {
        CabMember m;
        m.storedName = f->filename ? f->filename : "";
        m.name = MemberName(m.storedName.c_str(), f->attribs);
        m.size = f->length;
        m.dosDate = static_cast<uint16_t>(((f->date_y - 1980) << 9) | (f->date_m << 5) | f->date_d);
        m.dosTime = static_cast<uint16_t>((f->time_h << 11) | (f->time_m << 5) | (f->time_s >> 1));
        m.attributes = static_cast<uint16_t>(f->attribs);
        m.compressionType = f->folder ? static_cast<uint16_t>(f->folder->comp_type) : 0;
        members_.push_back(std::move(m));
        records_.push_back(f);
    }
    return true;
}

bool CabReader::Extract(size_t index, const std::u16string& target) {
    error_ = kExtractOk;
    systemError_ = 0;
    if (!cabinet_ || index >= members_.size()) return Fail(kExtractBadCabinet);
    const CabMember& m = members_[index];
    // The member goes into a new file beside the target, which takes the
    // target's place only when whole: a failed extraction (a full disk)
    // leaves an existing file as it was. A link is followed to the file it
    // leads to. A file the user may not write, a folder or a device is not
    // replaced, as when the target was opened for writing. An existing file
    // keeps who may use it (or is written in place behind a copy of it); a
    // new one gets the permissions a newly created file would. A target that
    // cannot be made, or a write the system refuses, stops the pass with the
    // write error and the system's cause.
    platform::os::ReplacementFile file;
    const std::string path = CFile::SystemPath(target.c_str());
    if (const int e = file.Create(path); e != 0) return Fail(kExtractWrite, ErrnoToLastError(e, path));
    const int fd = file.Descriptor();
    system_->targetFd = fd;
    system_->written = 0;
    system_->writeError = 0;
    const int result = decompressor_->extract(decompressor_, static_cast<mscabd_file*>(records_[index]), kTargetKey);
    system_->targetFd = -1;
    int code = MapError(result, TypeMethod(m.compressionType));
    // A write the system refused (a full disk) carries its cause.
    if (code == kExtractWrite && system_->writeError != 0) systemError_ = ErrnoToLastError(system_->writeError);
    if (code == kExtractOk && system_->written != m.size) code = kExtractSizeMismatch;
    if (code == kExtractOk) {
        // The stored date and time are local time; the read-only bit maps to the write permissions.
        int64_t t = 0;
        if (DosDateTimeToDateTime(m.dosDate, m.dosTime).GetAsUnixTime(t)) {
            const struct timespec times[2] = {{static_cast<time_t>(t), 0}, {static_cast<time_t>(t), 0}};
            ::futimens(fd, times);
        }
        struct stat st {};
        if ((m.attributes & kAttributeReadOnly) && ::fstat(fd, &st) == 0)
            ::fchmod(fd, st.st_mode & ~static_cast<mode_t>(S_IWUSR | S_IWGRP | S_IWOTH) & 07777);
        if (const int e = file.Replace(); e != 0) {
            code = kExtractWrite;
            systemError_ = ErrnoToLastError(e, path);
        }
    }
    if (code != kExtractOk) return Fail(code);
    return true;
}

std::u16string SafeMemberName(const std::u16string& name) {
    if (name.empty()) return {};
    for (char16_t c : name)
        if (c < 0x20 || c == 0x7F) return {};
    if (name[0] == u'/' || name[0] == u'\\') return {};
    if (name.size() >= 2 && name[1] == u':') return {};
    size_t start = 0;
    for (;;) {
        const size_t cut = name.find_first_of(u"/\\", start);
        const std::u16string part = name.substr(start, cut == std::u16string::npos ? std::u16string::npos : cut - start);
        if (part == u"..") return {};
        if (cut == std::u16string::npos) break;
        start = cut + 1;
    }
    const size_t last = name.find_last_of(u"/\\");
    std::u16string base = last == std::u16string::npos ? name : name.substr(last + 1);
    if (base.empty() || base == u".") return {};
    return base;
}

}  // namespace platform::cab
