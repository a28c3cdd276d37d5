/*
 * Performs one blocking GET with libcurl's easy interface, whose callback gathers the body piece
 * by piece.
 */
#include "support/http_get.h"

#include <curl/curl.h>

namespace {

size_t appendToBody(char* data, size_t size, size_t count, void* body)
{
    static_cast<std::string*>(body)->append(data, size * count);
    // Returning any other count would make libcurl abort the transfer.
    return size * count;
}

}  // namespace

HttpReply httpGet(const std::string& url)
{
    HttpReply reply;
    CURL* curl = curl_easy_init();
    if (!curl)
        return reply;
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, 5L);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, appendToBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &reply.body);
    if (curl_easy_perform(curl) == CURLE_OK) {
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &reply.status);
        const char* type = nullptr;
        curl_easy_getinfo(curl, CURLINFO_CONTENT_TYPE, &type);
        // The string belongs to the handle, so it is copied before the cleanup; it is null when no
        // type was sent.
        reply.contentType = type ? type : "";
    }
    curl_easy_cleanup(curl);
    return reply;
}
