#include "tether/exchange/protocol.h"

namespace tether {

void PutUInt32(Bytes& out, DWORD value) {
    out.push_back(static_cast<BYTE>(value));
    out.push_back(static_cast<BYTE>(value >> 8));
    out.push_back(static_cast<BYTE>(value >> 16));
    out.push_back(static_cast<BYTE>(value >> 24));
}

DWORD GetUInt32(const BYTE* bytes) {
    return static_cast<DWORD>(bytes[0]) | static_cast<DWORD>(bytes[1]) << 8 | static_cast<DWORD>(bytes[2]) << 16 |
           static_cast<DWORD>(bytes[3]) << 24;
}

Bytes MakeRequest(DWORD module, DWORD request, const DWORD* payload, size_t count) {
    Bytes out;
    out.reserve(kRequestHeaderSize + 4 * count);
    PutUInt32(out, static_cast<DWORD>(kRequestHeaderSize + 4 * count));
    PutUInt32(out, module);
    PutUInt32(out, request);
    for (size_t i = 0; i < count; ++i) PutUInt32(out, payload[i]);
    return out;
}

Bytes MakeStatusRequest(DWORD projectID, DWORD module) {
    return MakeRequest(module, RequestBuildingsStatus, &projectID, 1);
}

namespace {
// The header values followed by count IDs; empty for a count out of range.
Bytes RequestWithIDs(DWORD module, DWORD request, std::vector<DWORD> values, const DWORD* ids, int count) {
    if (count < 0 || count > kMaxRequestIDs || (count > 0 && !ids)) return {};
    values.push_back(static_cast<DWORD>(count));
    values.insert(values.end(), ids, ids + count);
    return MakeRequest(module, request, values.data(), values.size());
}
}  // namespace

Bytes MakeUploadRequest(DWORD projectID, const DWORD* buildingIDs, int count, DWORD module) {
    return RequestWithIDs(module, RequestUploadProject, {projectID, 0}, buildingIDs, count);
}

Bytes MakeDeleteRequest(DWORD projectID, const DWORD* buildingIDs, int count, DWORD module) {
    return RequestWithIDs(module, RequestDeleteBuildings, {projectID}, buildingIDs, count);
}

Bytes MakeReply(DWORD type, const CStringW& text) {
    const size_t chars = static_cast<size_t>(text.GetLength());
    const DWORD textBytes = static_cast<DWORD>(2 * chars + 2);
    Bytes out;
    out.reserve(kReplyHeaderSize + textBytes);
    PutUInt32(out, static_cast<DWORD>(kReplyHeaderSize) + textBytes);
    PutUInt32(out, type);
    PutUInt32(out, textBytes);
    const char16_t* p = text.GetString();
    for (size_t i = 0; i < chars; ++i) {
        out.push_back(static_cast<BYTE>(p[i]));
        out.push_back(static_cast<BYTE>(p[i] >> 8));
    }
    out.push_back(0);
    out.push_back(0);
    return out;
}

CStringW ReplyText(const BYTE* bytes, size_t size) {
    std::u16string text;
    for (size_t i = 0; i + 1 < size; i += 2) {
        const char16_t c = static_cast<char16_t>(bytes[i] | bytes[i + 1] << 8);
        if (c == 0) break;
        text.push_back(c);
    }
    return CStringW(std::u16string_view(text));
}

}  // namespace tether
