// ftp:// through libcurl, restricted to FTP for the whole transfer (no other
// protocol, no redirect, no proxy from the environment).
#include "platform/net/ftp.h"

#include <curl/curl.h>

#include <algorithm>
#include <limits>
#include <memory>
#include <mutex>
#include <string>

namespace platform::net {
namespace {

bool FailFtp(FetchReply& reply, uint32_t error, std::string text)
{
    reply.error = error;
    reply.errorText = std::move(text);
    return false;
}

// What the body may grow to; past it the transfer is aborted.
struct FtpSink {
    FetchReply* reply;
    uint64_t maxBytes;
    bool tooLarge = false;
};

size_t WriteFtpBody(char* data, size_t size, size_t count, void* user)
{
    auto* sink = static_cast<FtpSink*>(user);
    const size_t n = size * count;
    std::vector<uint8_t>& body = sink->reply->body;
    if (n > sink->maxBytes - body.size()) {
        sink->tooLarge = true;
        return 0;  // short: libcurl aborts with a write error
    }
    body.insert(body.end(), data, data + n);
    return n;
}

uint32_t FtpErrorOf(CURLcode code)
{
    switch (code) {
    case CURLE_OPERATION_TIMEDOUT:
        return kErrorTimeout;
    case CURLE_URL_MALFORMAT:
        return kErrorInvalidUrl;
    case CURLE_UNSUPPORTED_PROTOCOL:
        return kErrorUnrecognizedScheme;
    case CURLE_COULDNT_RESOLVE_HOST:
        return kErrorNameNotResolved;
    case CURLE_COULDNT_CONNECT:
        return kErrorCannotConnect;
    case CURLE_LOGIN_DENIED:
        return kErrorLoginFailure;
    case CURLE_FILESIZE_EXCEEDED:
        return kErrorTooLarge;
    case CURLE_REMOTE_FILE_NOT_FOUND:
    case CURLE_REMOTE_ACCESS_DENIED:
    case CURLE_FTP_COULDNT_RETR_FILE:
    case CURLE_FTP_COULDNT_SET_TYPE:
    case CURLE_FTP_ACCEPT_FAILED:
    case CURLE_FTP_CANT_GET_HOST:
    case CURLE_FTP_WEIRD_PASV_REPLY:
    case CURLE_FTP_WEIRD_227_FORMAT:
    case CURLE_FTP_WEIRD_PASS_REPLY:
    case CURLE_FTP_WEIRD_SERVER_REPLY:
    case CURLE_FTP_PORT_FAILED:
    case CURLE_QUOTE_ERROR:
        return kErrorExtended;
    case CURLE_RECV_ERROR:
    case CURLE_SEND_ERROR:
    case CURLE_GOT_NOTHING:
    case CURLE_PARTIAL_FILE:
        return kErrorConnectionReset;
    default:
        return kErrorInternal;
    }
}

// The password of the URL's user information, as written (still encoded).
std::string UrlPassword(const std::string& url)
{
    const size_t start = url.find("://") + 3;
    const size_t end = url.find_first_of("/?#", start);
    const std::string authority = url.substr(start, end == std::string::npos ? std::string::npos : end - start);
    const size_t at = authority.rfind('@');
    if (at == std::string::npos)
        return {};
    const size_t colon = authority.find(':');
    return colon < at ? authority.substr(colon + 1, at - colon - 1) : std::string();
}

// The text with every occurrence of the secret (as written and decoded) blanked.
std::string Blanked(std::string text, const std::string& secret)
{
    if (secret.empty())
        return text;
    std::string forms[2] = {secret, secret};
    int decodedLength = 0;
    if (char* decoded = curl_easy_unescape(nullptr, secret.data(), static_cast<int>(secret.size()), &decodedLength)) {
        forms[1].assign(decoded, static_cast<size_t>(decodedLength));
        curl_free(decoded);
    }
    for (const std::string& form : forms) {
        if (form.empty())
            continue;
        for (size_t at = text.find(form); at != std::string::npos; at = text.find(form, at + 3))
            text.replace(at, form.size(), "***");
    }
    return text;
}

struct CurlEasyDeleter {
    void operator()(CURL* easy) const { curl_easy_cleanup(easy); }
};

}  // namespace

bool FetchFtp(const FetchRequest& request, FetchReply& reply)
{
    reply = FetchReply();
    const std::string& url = request.url;
    // Bytes that could end or split a command line are refused, written or
    // encoded (libcurl refuses the encoded ones as well).
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7F)
            return FailFtp(reply, kErrorInvalidUrl, "invalid URL");
    if (request.timeoutMs <= 0)
        return FailFtp(reply, kErrorTimeout, "timed out");

    static std::once_flag once;
    static CURLcode initialised = CURLE_FAILED_INIT;
    std::call_once(once, [] { initialised = curl_global_init(CURL_GLOBAL_DEFAULT); });
    if (initialised != CURLE_OK)
        return FailFtp(reply, kErrorInternal, "libcurl could not start");
    std::unique_ptr<CURL, CurlEasyDeleter> easy(curl_easy_init());
    if (!easy)
        return FailFtp(reply, kErrorInternal, "libcurl could not start");

    CURL* e = easy.get();
    FtpSink sink{&reply, request.maxBytes};
    char message[CURL_ERROR_SIZE] = {};
    const long timeout = request.timeoutMs;
    // FTP knows no redirects, and none is followed; were one followed, it
    // could lead to FTP alone.
    const bool set = curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "ftp") == CURLE_OK &&
               curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "ftp") == CURLE_OK &&
               curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L) == CURLE_OK &&
               curl_easy_setopt(e, CURLOPT_PROXY, "") == CURLE_OK &&
               curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L) == CURLE_OK &&
               curl_easy_setopt(e, CURLOPT_NETRC, static_cast<long>(CURL_NETRC_IGNORED)) == CURLE_OK &&
               // Data connections go to the server's own address whatever
               // address its passive reply names.
               curl_easy_setopt(e, CURLOPT_FTP_SKIP_PASV_IP, 1L) == CURLE_OK &&
               curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, timeout) == CURLE_OK &&
               curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, timeout) == CURLE_OK &&
               curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE,
                                static_cast<curl_off_t>(std::min<uint64_t>(request.maxBytes, std::numeric_limits<curl_off_t>::max()))) ==
                   CURLE_OK &&
               curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &WriteFtpBody) == CURLE_OK &&
               curl_easy_setopt(e, CURLOPT_WRITEDATA, &sink) == CURLE_OK &&
               curl_easy_setopt(e, CURLOPT_ERRORBUFFER, message) == CURLE_OK;
    if (!set)
        return FailFtp(reply, kErrorInternal, "libcurl refused an option");
    if (curl_easy_setopt(e, CURLOPT_URL, url.c_str()) != CURLE_OK)
        return FailFtp(reply, kErrorInvalidUrl, "invalid URL");

    const CURLcode code = curl_easy_perform(e);
    if (code != CURLE_OK) {
        reply.body.clear();
        if (sink.tooLarge)
            return FailFtp(reply, kErrorTooLarge, "reply too large");
        std::string text = message[0] ? message : curl_easy_strerror(code);
        return FailFtp(reply, FtpErrorOf(code), Blanked(std::move(text), UrlPassword(url)));
    }
    reply.status = 200;
    curl_off_t length = -1;
    if (curl_easy_getinfo(e, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length) == CURLE_OK && length >= 0) {
        reply.hasLength = true;
        reply.length = static_cast<uint64_t>(length);
    }
    return true;
}

}  // namespace platform::net
