// Texts of the server's replies as the uploader reads them: the progress of
// a progress reply and the request ID of a final reply.
#include <cstddef>
#include <cstdint>

#include "shipper/upload/uploadsession.h"
#include "tether/exchange/protocol.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const CStringW text = tether::ReplyText(data, size);
    const double p = shipper::ParseProgress(text);
    if (!(p >= 0.0 && p <= 1.0)) __builtin_trap();
    const int position = shipper::ProgressPosition(p);
    if (position < 0 || position > 100) __builtin_trap();
    if (shipper::RequestIDOf(text).GetLength() > 36) __builtin_trap();
    return 0;
}
