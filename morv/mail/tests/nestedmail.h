// Hostile mail structure shared by the MIME and POP3 tests.
#pragma once

#include <string>

// A message of `depth` multiparts, each the only part of the one above, around
// one text part. Boundaries end in "z" so that none is the start of another.
inline std::string NestedMultiparts(int depth) {
    std::string s;
    for (int i = 0; i < depth; ++i) {
        const std::string b = "b" + std::to_string(i) + "z";
        s += "Content-Type: multipart/mixed; boundary=\"" + b + "\"\r\n\r\n--" + b + "\r\n";
    }
    s += "Content-Type: text/plain\r\n\r\ninnermost\r\n";
    for (int i = depth - 1; i >= 0; --i) s += "--b" + std::to_string(i) + "z--\r\n";
    return s;
}
