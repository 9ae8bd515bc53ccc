/*
 * Each call builds its own httplib client and blocks until the request succeeds or fails.
 */
#include "tests/net/enet/HttpGet.h"

#include <httplib.h>

HttpAnswer HttpGet(uint16_t port, const std::string& path) {
    httplib::Client http("127.0.0.1", port);
    http.set_connection_timeout(2);
    http.set_read_timeout(2);
    auto response = http.Get(path);
    if (!response) {
        return {};
    }
    return {response->status, response->body};
}
