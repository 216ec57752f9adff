#include "platform/cab/cab_writer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <cerrno>
#include <cstring>

#include "platform/cab/lzx_encoder.h"
#include "platform/core/datetime.h"
#include "platform/core/file.h"
#include "platform/core/lasterror.h"
#include "platform/os/paths.h"

namespace platform::cab {

namespace {

// A raw deflate stream of one block with the previous block as dictionary.
bool DeflateBlock(z_stream& z, const std::vector<uint8_t>& dictionary, const uint8_t* data, uint32_t size,
                  std::vector<uint8_t>& out) {
    if (deflateReset(&z) != Z_OK) return false;
    if (!dictionary.empty() &&
        deflateSetDictionary(&z, dictionary.data(), static_cast<uInt>(dictionary.size())) != Z_OK)
        return false;
    const size_t start = out.size();
    out.resize(start + deflateBound(&z, size));
    z.next_in = const_cast<Bytef*>(data);
    z.avail_in = size;
    z.next_out = out.data() + start;
    z.avail_out = static_cast<uInt>(out.size() - start);
    if (deflate(&z, Z_FINISH) != Z_STREAM_END) return false;
    out.resize(out.size() - z.avail_out);
    return true;
}

// One stored deflate block (5 bytes of header), which always fits the
// format's limit of 32,768 + 12 bytes per block.
void StoredBlock(const uint8_t* data, uint32_t size, std::vector<uint8_t>& out) {
    out.push_back(0x01);  // last block, stored
    PutU16(out, static_cast<uint16_t>(size));
    PutU16(out, static_cast<uint16_t>(~size));
    out.insert(out.end(), data, data + size);
}

}  // namespace

// The folder's data blocks, compressed as the bytes arrive.
class CabWriter::Folder {
public:
    Folder(uint16_t type, const std::function<void(uint32_t)>& onBlock) : type_(type), onBlock_(onBlock) {
        if (TypeMethod(type) == kMethodLzx) lzx_ = std::make_unique<LzxEncoder>(TypeWindowBits(type));
        if (TypeMethod(type) == kMethodMszip) {
            std::memset(&z_, 0, sizeof z_);
            zlibReady_ = deflateInit2(&z_, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) == Z_OK;
        }
    }
    ~Folder() {
        if (zlibReady_) deflateEnd(&z_);
    }

    bool Ready() const { return TypeMethod(type_) != kMethodMszip || zlibReady_; }
    uint64_t Size() const { return size_; }
    uint16_t BlockCount() const { return blockCount_; }
    const std::vector<uint8_t>& Blocks() const { return blocks_; }

    bool Feed(const uint8_t* data, size_t size) {
        while (size > 0) {
            const size_t take = std::min<size_t>(size, kBlockSize - pending_.size());
            pending_.insert(pending_.end(), data, data + take);
            data += take;
            size -= take;
            size_ += take;
            if (pending_.size() == kBlockSize && !Emit()) return false;
        }
        return true;
    }
    bool Finish() { return pending_.empty() || Emit(); }

private:
    bool Emit() {
        const uint32_t n = static_cast<uint32_t>(pending_.size());
        std::vector<uint8_t> packed;
        switch (TypeMethod(type_)) {
        case kMethodNone:
            packed = pending_;
            break;
        case kMethodMszip:
            packed = {'C', 'K'};
            if (!DeflateBlock(z_, dictionary_, pending_.data(), n, packed)) return false;
            // Incompressible data: one stored block is the shortest form.
            if (packed.size() > 2 + 5 + n) {
                packed.resize(2);
                StoredBlock(pending_.data(), n, packed);
            }
            dictionary_ = pending_;
            break;
        case kMethodLzx:
            lzx_->EncodeFrame(pending_.data(), n, packed);
            break;
        default:
            return false;
        }
        if (blockCount_ == 0xFFFF || packed.size() > 0xFFFF) return false;
        const uint32_t sum = DataBlockChecksum(packed.data(), static_cast<uint16_t>(packed.size()),
                                               static_cast<uint16_t>(n));
        PutU32(blocks_, sum);
        PutU16(blocks_, static_cast<uint16_t>(packed.size()));
        PutU16(blocks_, static_cast<uint16_t>(n));
        blocks_.insert(blocks_.end(), packed.begin(), packed.end());
        ++blockCount_;
        pending_.clear();
        if (onBlock_) onBlock_(n);
        return true;
    }

    uint16_t type_;
    const std::function<void(uint32_t)>& onBlock_;
    std::vector<uint8_t> pending_;
    std::vector<uint8_t> blocks_;
    uint16_t blockCount_ = 0;
    uint64_t size_ = 0;
    std::unique_ptr<LzxEncoder> lzx_;
    z_stream z_;
    bool zlibReady_ = false;
    std::vector<uint8_t> dictionary_;
};

CabWriter::CabWriter(uint16_t compressionType) : type_(compressionType) {}

CabWriter::~CabWriter() = default;

bool CabWriter::Fail(int code, uint32_t systemError) {
    error_ = code;
    systemError_ = systemError;
    return false;
}

void CabWriter::Reset() {
    files_.clear();
    folder_.reset();
}

bool CabWriter::BeginFile(const std::string& storedName) {
    const int method = TypeMethod(type_);
    if (method != kMethodNone && method != kMethodMszip && method != kMethodLzx) return Fail(kCompressBadType);
    if (storedName.empty() || storedName.size() > kMaxNameBytes || storedName.find('\0') != std::string::npos)
        return Fail(kCompressOpenSource, ERROR_INVALID_NAME);
    if (files_.size() >= 0xFFFF) return Fail(kCompressCabFile);
    if (!folder_) {
        folder_ = std::make_unique<Folder>(type_, onBlock);
        if (!folder_->Ready()) {
            folder_.reset();
            return Fail(kCompressNoMemory);
        }
    }
    return true;
}

bool CabWriter::AddData(const uint8_t* data, size_t size, const std::string& storedName, uint16_t dosDate,
                        uint16_t dosTime, uint16_t attributes) {
    if (!BeginFile(storedName)) return false;
    if (folder_->Size() + size > kMaxFolderBytes) return Fail(kCompressCabFile);
    const uint32_t offset = static_cast<uint32_t>(folder_->Size());
    if (!folder_->Feed(data, size)) return Fail(kCompressFailed);
    files_.push_back({storedName, static_cast<uint32_t>(size), offset, dosDate, dosTime,
                      static_cast<uint16_t>(attributes & kAttributeMask)});
    error_ = kCompressOk;
    systemError_ = 0;
    return true;
}

bool CabWriter::AddFile(const std::u16string& source, const std::string& storedName) {
    if (!BeginFile(storedName)) return false;
    const int fd = ::open(CFile::SystemPath(source.c_str()).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return Fail(kCompressOpenSource, ErrnoToLastError(errno));
    struct stat st {};
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return Fail(kCompressOpenSource, ERROR_ACCESS_DENIED);
    }
    // Last-write time in local time, as a DOS date and time (1980-01-01 when out of range).
    WORD date = 0x21, time = 0;
    DateTimeToDosDateTime(COleDateTime(static_cast<int64_t>(st.st_mtime)), date, time);
    uint16_t attributes = kAttributeArchive;
    if (!(st.st_mode & S_IWUSR)) attributes |= kAttributeReadOnly;

    const uint32_t offset = static_cast<uint32_t>(folder_->Size());
    uint64_t size = 0;
    std::vector<uint8_t> chunk(1 << 16);
    for (;;) {
        const ssize_t got = ::read(fd, chunk.data(), chunk.size());
        if (got < 0) {
            if (errno == EINTR) continue;
            const int e = errno;
            ::close(fd);
            return Fail(kCompressReadSource, ErrnoToLastError(e));
        }
        if (got == 0) break;
        size += static_cast<uint64_t>(got);
        if (folder_->Size() + static_cast<uint64_t>(got) > kMaxFolderBytes) {
            ::close(fd);
            return Fail(kCompressCabFile);
        }
        if (!folder_->Feed(chunk.data(), static_cast<size_t>(got))) {
            ::close(fd);
            return Fail(kCompressFailed);
        }
    }
    ::close(fd);
    files_.push_back({storedName, static_cast<uint32_t>(size), offset, date, time, attributes});
    error_ = kCompressOk;
    systemError_ = 0;
    return true;
}

bool CabWriter::Flush(const std::u16string& path) {
    if (folder_ && !folder_->Finish()) {
        Reset();
        return Fail(kCompressFailed);
    }
    const uint16_t blockCount = folder_ ? folder_->BlockCount() : 0;
    static const std::vector<uint8_t> kNoBlocks;
    const std::vector<uint8_t>& blocks = folder_ ? folder_->Blocks() : kNoBlocks;
    const uint16_t folders = files_.empty() ? 0 : 1;

    size_t filesSize = 0;
    for (const Entry& e : files_) filesSize += kFileFixedSize + e.name.size() + 1;
    const size_t dataStart = kHeaderSize + folders * kFolderSize + filesSize;
    const size_t total = dataStart + blocks.size();
    if (total > 0x7FFFFFFFu) {
        Reset();
        return Fail(kCompressCabFile);
    }

    std::vector<uint8_t> head;
    head.reserve(dataStart);
    head.insert(head.end(), {'M', 'S', 'C', 'F'});
    PutU32(head, 0);
    PutU32(head, static_cast<uint32_t>(total));
    PutU32(head, 0);
    PutU32(head, static_cast<uint32_t>(kHeaderSize + folders * kFolderSize));
    PutU32(head, 0);
    head.push_back(3);  // version 1.3
    head.push_back(1);
    PutU16(head, folders);
    PutU16(head, static_cast<uint16_t>(files_.size()));
    PutU16(head, 0);  // flags: no reserve, no previous or next cabinet
    PutU16(head, 0);  // set ID
    PutU16(head, 0);  // first cabinet of its set
    if (folders) {
        PutU32(head, static_cast<uint32_t>(dataStart));
        PutU16(head, blockCount);
        PutU16(head, type_);
    }
    for (const Entry& e : files_) {
        PutU32(head, e.size);
        PutU32(head, e.offset);
        PutU16(head, 0);
        PutU16(head, e.date);
        PutU16(head, e.time);
        PutU16(head, e.attributes);
        head.insert(head.end(), e.name.begin(), e.name.end());
        head.push_back(0);
    }

    // Into a new file beside the target (the file a link leads to), which
    // then takes its place with its owner, group, permissions and attributes
    // (or the file written in place where they cannot all be given).
    platform::os::ReplacementFile file;
    const std::string target = CFile::SystemPath(path.c_str());
    if (const int e = file.Create(target); e != 0) {
        Reset();
        return Fail(kCompressCabFile, ErrnoToLastError(e, target));
    }
    const int fd = file.Descriptor();
    bool ok = true;
    int e = 0;
    auto put = [&](const uint8_t* p, size_t n) {
        while (ok && n > 0) {
            const ssize_t w = ::write(fd, p, n);
            if (w < 0 && errno == EINTR) continue;
            if (w <= 0) {
                e = errno ? errno : ENOSPC;
                ok = false;
                break;
            }
            p += w;
            n -= static_cast<size_t>(w);
        }
    };
    put(head.data(), head.size());
    put(blocks.data(), blocks.size());
    if (ok && (e = file.Replace()) != 0) ok = false;
    Reset();
    if (!ok) return Fail(kCompressCabFile, ErrnoToLastError(e));
    error_ = kCompressOk;
    systemError_ = 0;
    return true;
}

}  // namespace platform::cab
