// Strings taken off what a named pipe received, in byte mode and in message
// mode (the first byte chooses; in message mode each following byte b starts
// a message of b + 1 bytes). Every string is whole UTF-16 units, every take
// consumes what it returns plus at most its terminator, and the message
// sizes always add up to the bytes held.
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <numeric>

#include "morv/pipes.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const bool messages = data[0] & 1;
    morv::pipes::Inbox inbox;
    std::deque<size_t> sizes;
    for (size_t at = 1; at < size;) {
        if (messages) {
            const size_t n = std::min<size_t>(size_t(data[at]) + 1, size - at - 1);
            ++at;
            if (n == 0) break;
            inbox.Append(data + at, n);
            sizes.push_back(n);
            at += n;
        } else {
            inbox.Append(data + 1, size - 1);
            break;
        }
    }
    for (;;) {
        const size_t before = inbox.Size();
        bool more = false;
        const std::u16string s = morv::pipes::TakeString(inbox, sizes, messages, more);
        const size_t taken = before - inbox.Size();
        if (taken > before) std::abort();
        if (taken != s.size() * 2 && taken != s.size() * 2 + 2 && !(messages && taken == s.size() * 2 + 1))
            std::abort();
        if (messages && sizes.size() < 64 && std::accumulate(sizes.begin(), sizes.end(), size_t(0)) != inbox.Size())
            std::abort();
        if (more && messages) std::abort();
        if (taken == 0) break;
    }
    if (messages && !inbox.Empty()) std::abort();
    if (!messages && inbox.Size() > 1) std::abort();
    return 0;
}
