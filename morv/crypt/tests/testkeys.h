// RSA keys of the tests, made independently (Python): a 125-bit modulus and
// a 1024-bit modulus with its top bit set, both with e = 65537.
#pragma once

#include "morv/crypt/rsakey.h"
#include "morv/crypt/tests/hexnumber.h"

namespace testkeys {

inline const char* const kModulus125 = "1dc642eeef5b266ad21b11ece8eb2b3f";
inline const char* const kPrivate125 = "624baf9d71c7d2427b376b0c939ae49";
inline const char* const kModulus1024 =
    "9fbcdc6e660984d1f879907dd6ae061b9e22c7e9ce629eca2552d578e5dba4828b5c5bc4259b691749ed22bbc1dbe40d1649a542c4906a7d"
    "496ffaac2f506475ae5898f281669063b17241585d0350556596290a796344e6969cbe30903823fc3e737fa6fe8b44d90cf79ca810e040"
    "98ebbb1ca94b2987544d14a36820ebf44b";
inline const char* const kPrivate1024 =
    "42b1e4e9b571e90290781563ed5468d9742bfa837d38412b8eece893db895b456471b2211240b2ded5ef8cae8f7143e550f67be9864ff4"
    "1e8ea0922dfd6d581bffa2ab9f74705d46f7f27626ebc2eb4b43714ef6e727fe1efe55ccf3290f2c6be9ba8110e919d19d79c0206a793a"
    "6cfb46c9ecffd4158e1b15cf75377113c3a9";

template <int N>
SRsaKeyBase<N> Public(const char* modulus) {
    return SRsaKeyBase<N>(FromHex<N>(modulus), SHugeUint<N>(65537));
}
template <int N>
SRsaKeyBase<N> Private(const char* modulus, const char* exponent) {
    return SRsaKeyBase<N>(FromHex<N>(modulus), FromHex<N>(exponent));
}

}  // namespace testkeys
