#pragma once

#include <cstdint>
#include <string>

// One HTTP GET of `path` on 127.0.0.1:`port`, waiting at most two seconds. Status 0: no answer.
struct HttpAnswer {
    int Status = 0;
    std::string Body;
};
HttpAnswer HttpGet(uint16_t port, const std::string& path);
