// A small synchronous URL fetcher for the layer's internet session:
// http and https through Qt Network, ftp through libcurl, file URLs from the
// file system.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace platform::net {

struct FetchRequest {
    std::string url;                                          // UTF-8
    std::vector<std::pair<std::string, std::string>> headers; // extra request headers
    int timeoutMs = 30000;
    uint64_t maxBytes = 64u << 20;                            // larger bodies are refused
};

struct FetchReply {
    int status = 0;              // HTTP status; 200 for file and ftp URLs
    bool hasLength = false;      // the reply named its length
    uint64_t length = 0;
    std::vector<uint8_t> body;
    uint32_t error = 0;          // internet error code when the fetch failed
    std::string errorText;
};

// Error codes as the internet session reports them.
enum : uint32_t {
    kErrorTimeout = 12002,
    kErrorExtended = 12003,           // the server refused the request (an FTP file that is missing, say)
    kErrorInternal = 12004,
    kErrorInvalidUrl = 12005,
    kErrorUnrecognizedScheme = 12006,
    kErrorNameNotResolved = 12007,
    kErrorLoginFailure = 12015,
    kErrorCannotConnect = 12029,
    kErrorConnectionReset = 12031,
    kErrorSecureFailure = 12175,
    kErrorTooLarge = 12155,
};

// Fetches the URL. False when nothing usable came back (error set); a reply
// with any HTTP status is a success here and the caller judges the status.
bool Fetch(const FetchRequest& request, FetchReply& reply);

}  // namespace platform::net
