#pragma once

#include <string>

struct HttpReply {
    long status = 0;  // 0 when no response came
    std::string contentType;
    std::string body;
};

// One GET through libcurl on a connection of its own, closed afterwards.
HttpReply httpGet(const std::string& url);
