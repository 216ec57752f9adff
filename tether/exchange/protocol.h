// The web viewer exchange protocol: a request frame from the client (total
// length, module type, request type, payload) and reply frames from the
// server (total length, reply type, text length, UTF-16LE text with its
// NUL). Every integer is an unsigned 32-bit little-endian value. One
// connection carries one request.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/core/cstring.h"
#include "platform/core/types.h"

namespace tether {

using Bytes = std::vector<BYTE>;

// The server's port.
constexpr UINT kServerPort = 3604;
// "No ID" in requests and status rows.
constexpr DWORD kNoID = 0x7FFFFFFF;
// The module that every request of the uploader carries.
constexpr DWORD kUploaderModule = 5;

enum RequestType : DWORD {
    RequestUploadCompany = 11,
    RequestUploadProject = 12,
    RequestBuildingsStatus = 13,
    RequestDeleteBuildings = 19,
};

enum ReplyType : int {
    ReplyProgress = 14,
    ReplyInfo = 15,
    ReplySuccess = 16,
    ReplyRequestFailed = 17,
    // Never on the wire: the client's own network, protocol and internal errors.
    ReplyLocalError = 18,
};

constexpr size_t kRequestHeaderSize = 12;
constexpr size_t kReplyHeaderSize = 12;
// The longest reply text a client takes (bytes, its NUL included); a longer
// announcement is a damaged reply.
constexpr DWORD kMaxReplyText = 16u << 20;
// The most building IDs one request frame carries.
constexpr int kMaxRequestIDs = 1 << 20;

// The client's own errors (reply type 18) and the server's failure texts.
inline constexpr char16_t kNetworkErrorText[] = u"何らかのネットワークエラーが発生しました";
inline constexpr char16_t kUnknownMessageText[] = u"不明なメッセージが返されました";
inline constexpr char16_t kInternalErrorText[] = u"何らかの内部エラーが発生しました";
inline constexpr char16_t kWebServerFailedText[] = u"ウェブサーバーへの接続に失敗しました";
inline constexpr char16_t kProjectOpenFailedText[] = u"プロジェクトを開くことに失敗しました";
inline constexpr char16_t kStatusConnectFailedText[] = u"サーバーへの接続に失敗しました(0)";

// True for replies after which no further reply of the conversation comes
// (success, request failed, local error).
inline bool IsFinalReply(int type) {
    return type == ReplySuccess || type == ReplyRequestFailed || type == ReplyLocalError;
}

void PutUInt32(Bytes& out, DWORD value);
DWORD GetUInt32(const BYTE* bytes);

// A request frame: header and the payload's 32-bit values.
Bytes MakeRequest(DWORD module, DWORD request, const DWORD* payload, size_t count);
// Buildings status: 16 bytes.
Bytes MakeStatusRequest(DWORD projectID, DWORD module = kUploaderModule);
// Upload project, long form: project, a reserved 0, the count and the IDs
// (24 + 4n bytes). An empty frame when count is negative or too large.
Bytes MakeUploadRequest(DWORD projectID, const DWORD* buildingIDs, int count, DWORD module = kUploaderModule);
// Delete buildings: project, the count and the IDs (20 + 4n bytes). An
// empty frame when count is negative or too large.
Bytes MakeDeleteRequest(DWORD projectID, const DWORD* buildingIDs, int count, DWORD module = kUploaderModule);

// A reply frame of 2c + 14 bytes for a text of c characters.
Bytes MakeReply(DWORD type, const CStringW& text);

// The text of a reply's text bytes: UTF-16LE characters up to the first NUL
// (or the end; an odd last byte is left out).
CStringW ReplyText(const BYTE* bytes, size_t size);

}  // namespace tether
