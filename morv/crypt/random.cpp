#include "morv/crypt/random.h"

#include <sys/random.h>

#include <cerrno>

#include "platform/core/exceptions.h"

namespace morv {

void SecureRandom(void* buffer, size_t size) {
    auto* p = static_cast<unsigned char*>(buffer);
    size_t got = 0;
    while (got < size) {
        ssize_t n = getrandom(p + got, size - got, 0);
        if (n < 0) {
            if (errno == EINTR) continue;
            AfxThrowResourceException();
        }
        got += static_cast<size_t>(n);
    }
}

}  // namespace morv
