// Fetching ftp:// URLs (through libcurl), for Fetch.
#pragma once

#include "platform/net/http.h"

namespace platform::net {

// Downloads the file the URL names. Credentials in the URL
// (ftp://user:password@host/...) are used for the login, anonymous without;
// they never appear in the error text. The request's time and size bounds
// hold as for HTTP; its headers do not apply.
bool FetchFtp(const FetchRequest& request, FetchReply& reply);

}  // namespace platform::net
