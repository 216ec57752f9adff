// Reading an HTTP/1.1 reply as its bytes arrive, apart from the socket that
// brings them: the status line, the headers, and a body sized by
// Content-Length, sent in chunks, or running to the connection's end.
// Nothing the peer sends makes the reader hold more than its size cap.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace platform::net {

class ReplyReader {
public:
    enum class State { More, Done, Failed };

    // maxBytes: the largest body accepted (a larger one fails with the
    // "too large" error).
    explicit ReplyReader(uint64_t maxBytes);

    // The next bytes of the reply. Bytes after a complete reply are ignored.
    State Add(const char* data, size_t size);
    // The peer closed: a body that runs to the end is complete, any other
    // unfinished reply fails.
    State End();
    State GetState() const { return m_state; }

    int Status() const { return m_status; }
    // The Location header's value (leading blanks removed), empty without one.
    const std::string& Location() const { return m_location; }
    // The length the Content-Length header named. A chunked reply has none:
    // its chunks size the body, and a Content-Length beside them is dropped.
    bool HasLength() const { return m_hasLength; }
    uint64_t Length() const { return m_length; }
    const std::vector<uint8_t>& Body() const { return m_body; }
    std::vector<uint8_t>& Body() { return m_body; }
    // When failed: the internet error code and a text.
    uint32_t Error() const { return m_error; }
    const std::string& ErrorText() const { return m_errorText; }

    // Longest accepted head (status line and headers) and chunk-size line.
    static constexpr size_t kMaxHead = 64 * 1024;
    static constexpr size_t kMaxChunkLine = 4096;

private:
    enum class Part { Head, Sized, ToEnd, ChunkSize, ChunkData, ChunkEnd };

    State Fail(uint32_t error, const char* text);
    State ReadHead();
    State AddBody(const char* data, size_t size);
    State TakeChunkLine();
    bool Append(const char* data, size_t size);

    uint64_t m_maxBytes;
    State m_state = State::More;
    Part m_part = Part::Head;
    std::string m_head;  // the head, then a partial chunk-size line
    int m_status = 0;
    std::string m_location;
    bool m_hasLength = false;
    bool m_chunked = false;
    uint64_t m_length = 0;
    uint64_t m_chunkLeft = 0;
    std::vector<uint8_t> m_body;
    uint32_t m_error = 0;
    std::string m_errorText;
};

// The address a redirect leads to from a request by `scheme` (lower case) to
// `authority`, or empty when it is not to be followed: only http and https
// addresses are followed, and never from https down to http. A location that
// starts with '/' is on the same host.
std::string RedirectTarget(const std::string& scheme, const std::string& authority, const std::string& location);

}  // namespace platform::net
