#pragma once
// libcurl's functions, from its library loaded when the first download begins. It brings some
// thirty other libraries with it (TLS, Kerberos, LDAP, ...), which linked in would load, and
// take about ten milliseconds to, with every start of the game, headless runs and the save
// tools included.
#ifndef __EMSCRIPTEN__
// Plain declarations: the type-checking macros would stand in for the names taken here.
#define CURL_DISABLE_TYPECHECK 1
#include <curl/curl.h>

#include <string>

namespace Engine {

#define QZ_CURL_FUNCTIONS(X)                                                                                 \
    X(curl_global_init)                                                                                      \
    X(curl_easy_init)                                                                                        \
    X(curl_easy_reset)                                                                                       \
    X(curl_easy_setopt)                                                                                      \
    X(curl_easy_getinfo)                                                                                     \
    X(curl_easy_strerror)                                                                                    \
    X(curl_easy_cleanup)                                                                                     \
    X(curl_multi_init)                                                                                       \
    X(curl_multi_add_handle)                                                                                 \
    X(curl_multi_remove_handle)                                                                              \
    X(curl_multi_perform)                                                                                    \
    X(curl_multi_info_read)                                                                                  \
    X(curl_multi_poll)                                                                                       \
    X(curl_multi_cleanup)

struct CurlLibrary {
#define QZ_CURL_DECLARE(name) decltype(&::name) name = nullptr;
    QZ_CURL_FUNCTIONS(QZ_CURL_DECLARE)
#undef QZ_CURL_DECLARE

    // The functions, loaded (and libcurl set up) on the first call; null, with the reason, when
    // the library or a function is missing (downloads then fail and say so).
    static const CurlLibrary* Get(std::string* error = nullptr);
};

} // namespace Engine
#endif
