#include "platform/net/httpreply.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "platform/net/http.h"

namespace platform::net {
namespace {

std::string LowerText(std::string s)
{
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

std::string Trimmed(const std::string& s)
{
    size_t b = 0, e = s.size();
    while (b < e && (s[b] == ' ' || s[b] == '\t'))
        ++b;
    while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t'))
        --e;
    return s.substr(b, e - b);
}

int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

}  // namespace

ReplyReader::ReplyReader(uint64_t maxBytes) : m_maxBytes(maxBytes) {}

ReplyReader::State ReplyReader::Fail(uint32_t error, const char* text)
{
    m_state = State::Failed;
    m_error = error;
    m_errorText = text;
    m_body.clear();
    return m_state;
}

bool ReplyReader::Append(const char* data, size_t size)
{
    if (size > m_maxBytes - m_body.size())
        return false;
    m_body.insert(m_body.end(), data, data + size);
    return true;
}

ReplyReader::State ReplyReader::Add(const char* data, size_t size)
{
    if (m_state != State::More || size == 0)
        return m_state;
    if (m_part != Part::Head)
        return AddBody(data, size);
    // Only the new bytes (and the three before them) can complete the blank line.
    const size_t before = m_head.size();
    const size_t from = before >= 3 ? before - 3 : 0;
    m_head.append(data, std::min(size, kMaxHead - before));
    const size_t end = m_head.find("\r\n\r\n", from);
    if (end == std::string::npos)
        return m_head.size() >= kMaxHead ? Fail(kErrorInternal, "reply head too large") : m_state;
    const size_t used = end + 4 - before;  // of these bytes
    m_head.resize(end + 4);
    if (ReadHead() != State::More)
        return m_state;
    return used < size ? AddBody(data + used, size - used) : m_state;
}

ReplyReader::State ReplyReader::ReadHead()
{
    const size_t lineEnd = m_head.find("\r\n");
    const std::string statusLine = m_head.substr(0, lineEnd);
    const size_t space = statusLine.find(' ');
    if (statusLine.compare(0, 5, "HTTP/") != 0 || space == std::string::npos)
        return Fail(kErrorInternal, "not an HTTP reply");
    m_status = std::atoi(statusLine.c_str() + space + 1);
    bool hasLocation = false;
    for (size_t at = lineEnd + 2; at + 2 < m_head.size();) {
        const size_t eol = m_head.find("\r\n", at);
        const std::string line = m_head.substr(at, eol - at);
        at = eol + 2;
        const size_t colon = line.find(':');
        if (colon == std::string::npos)
            continue;
        const std::string name = LowerText(Trimmed(line.substr(0, colon)));
        const std::string value = Trimmed(line.substr(colon + 1));
        if (name == "content-length") {
            if (value.empty() || value.size() > 19 || !std::all_of(value.begin(), value.end(), ::isdigit))
                return Fail(kErrorInternal, "bad content length");
            m_hasLength = true;
            m_length = std::strtoull(value.c_str(), nullptr, 10);
        } else if (name == "transfer-encoding") {
            m_chunked = m_chunked || LowerText(value).find("chunked") != std::string::npos;
        } else if (name == "location" && !hasLocation) {
            hasLocation = true;
            m_location = value;
        }
    }
    m_head.clear();
    if (m_chunked) {
        // The chunks size the body: a length named beside them is dropped.
        m_hasLength = false;
        m_length = 0;
        m_part = Part::ChunkSize;
    } else if (m_hasLength) {
        if (m_length > m_maxBytes)
            return Fail(kErrorTooLarge, "reply larger than allowed");
        m_part = Part::Sized;
        if (m_length == 0)
            m_state = State::Done;
    } else {
        m_part = Part::ToEnd;
    }
    return m_state;
}

ReplyReader::State ReplyReader::AddBody(const char* data, size_t size)
{
    const char* end = data + size;
    while (data < end && m_state == State::More) {
        switch (m_part) {
        case Part::Head:
            return m_state;
        case Part::Sized: {
            const size_t n = static_cast<size_t>(std::min<uint64_t>(m_length - m_body.size(), end - data));
            Append(data, n);  // within the length, checked against the cap before
            data += n;
            if (m_body.size() == m_length)
                m_state = State::Done;
            break;
        }
        case Part::ToEnd:
            if (!Append(data, static_cast<size_t>(end - data)))
                return Fail(kErrorTooLarge, "reply larger than allowed");
            data = end;
            break;
        case Part::ChunkSize: {
            const char* nl = std::find(data, end, '\n');
            const size_t take = static_cast<size_t>(nl == end ? end - data : nl + 1 - data);
            if (m_head.size() + take > kMaxChunkLine)
                return Fail(kErrorConnectionReset, "bad chunk size");
            m_head.append(data, take);
            data += take;
            if (nl != end && TakeChunkLine() != State::More)
                return m_state;
            break;
        }
        case Part::ChunkData: {
            const size_t n = static_cast<size_t>(std::min<uint64_t>(m_chunkLeft, end - data));
            Append(data, n);  // the whole chunk was checked against the cap
            data += n;
            m_chunkLeft -= n;
            if (m_chunkLeft == 0)
                m_part = Part::ChunkEnd;
            break;
        }
        case Part::ChunkEnd:
            // The CR LF after a chunk's data.
            m_head += *data++;
            if (m_head.size() == 2) {
                if (m_head != "\r\n")
                    return Fail(kErrorConnectionReset, "bad chunk end");
                m_head.clear();
                m_part = Part::ChunkSize;
            }
            break;
        }
    }
    return m_state;
}

// A chunk-size line: hexadecimal digits, then extensions after ';' (ignored).
ReplyReader::State ReplyReader::TakeChunkLine()
{
    std::string line;
    line.swap(m_head);
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
        line.pop_back();
    uint64_t size = 0;
    size_t i = 0;
    for (; i < line.size() && HexValue(line[i]) >= 0; ++i) {
        if (size > (m_maxBytes >> 4))
            return Fail(kErrorTooLarge, "reply larger than allowed");
        size = size * 16 + static_cast<uint64_t>(HexValue(line[i]));
    }
    size_t rest = i;
    while (rest < line.size() && (line[rest] == ' ' || line[rest] == '\t'))
        ++rest;
    if (i == 0 || (rest < line.size() && line[rest] != ';'))
        return Fail(kErrorConnectionReset, "bad chunk size");
    if (size > m_maxBytes - m_body.size())
        return Fail(kErrorTooLarge, "reply larger than allowed");
    if (size == 0) {
        // The last chunk; trailers, if any, are not needed.
        m_state = State::Done;
        return m_state;
    }
    m_chunkLeft = size;
    m_part = Part::ChunkData;
    return m_state;
}

ReplyReader::State ReplyReader::End()
{
    if (m_state != State::More)
        return m_state;
    switch (m_part) {
    case Part::Head:
        return Fail(kErrorConnectionReset, "incomplete reply");
    case Part::ToEnd:
        m_state = State::Done;
        return m_state;
    case Part::Sized:
        return Fail(kErrorConnectionReset, "incomplete body");
    default:
        return Fail(kErrorConnectionReset, "incomplete chunk");
    }
}

std::string RedirectTarget(const std::string& scheme, const std::string& authority, const std::string& location)
{
    if (location.empty())
        return {};
    if (location[0] == '/')
        return scheme + "://" + authority + location;
    const size_t colon = location.find("://");
    if (colon == std::string::npos)
        return {};
    const std::string to = LowerText(location.substr(0, colon));
    if (to != "http" && to != "https")
        return {};
    if (scheme == "https" && to != "https")
        return {};
    return location;
}

}  // namespace platform::net
