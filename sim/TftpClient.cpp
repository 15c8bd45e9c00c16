#include "TftpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <memory>
#include <thread>

namespace ksrsim {

namespace {

// Holds each block until the pace allows it. curl acknowledges a received
// block (or sends the next one) only after the callback has returned, so
// holding the callback holds the transfer.
struct Pacer {
    TftpPace pace;
    std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();

    // False when the transfer is to be given up (after a stall).
    bool hold(size_t moved) const {
        if (pace.stallAfter >= 0 && static_cast<long long>(moved) >= pace.stallAfter) {
            std::this_thread::sleep_for(std::chrono::milliseconds(pace.stallMs));
            return false;
        }
        if (pace.bytesPerSecond > 0)
            std::this_thread::sleep_until(start + std::chrono::microseconds(static_cast<long long>(
                                                      moved * 1000000.0 / static_cast<double>(pace.bytesPerSecond))));
        return true;
    }
};

struct Download {
    std::string* data;
    const Pacer* pacer;
};

struct Upload {
    const std::string* data;
    const Pacer* pacer;
    size_t pos = 0;
};

size_t onReceive(char* ptr, size_t size, size_t n, void* user) {
    auto* down = static_cast<Download*>(user);
    down->data->append(ptr, size * n);
    return down->pacer->hold(down->data->size()) ? size * n : 0;
}

size_t onSend(char* buffer, size_t size, size_t n, void* user) {
    auto* up = static_cast<Upload*>(user);
    size_t len = std::min(size * n, up->data->size() - up->pos);
    if (!up->pacer->hold(up->pos + len)) return CURL_READFUNC_ABORT;
    std::memcpy(buffer, up->data->data() + up->pos, len);
    up->pos += len;
    return len;
}

TftpResult transfer(const std::string& host, uint16_t port, const std::string& name, const std::string* upload,
                    unsigned timeoutSeconds, const TftpPace& pace) {
    TftpResult r;
    std::unique_ptr<CURL, void (*)(CURL*)> curl(curl_easy_init(), curl_easy_cleanup);
    if (!curl) {
        r.error = "curl_easy_init failed";
        return r;
    }
    // The file name travels as the request's name: escape it for the URL
    // so that blanks or '#' do not cut it short.
    char* escaped = curl_easy_escape(curl.get(), name.c_str(), static_cast<int>(name.size()));
    std::string url = "tftp://" + host + ":" + std::to_string(port) + "/" + (escaped ? escaped : "");
    curl_free(escaped);
    char errbuf[CURL_ERROR_SIZE] = {};
    const Pacer pacer{pace};
    Upload up{upload, &pacer};
    Download down{&r.data, &pacer};
    CURL* c = curl.get();
    curl_easy_setopt(c, CURLOPT_URL, url.c_str());
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, errbuf);
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    // A bare RFC 1350 request, as the access point sends it.
    curl_easy_setopt(c, CURLOPT_TFTP_NO_OPTIONS, 1L);
    curl_easy_setopt(c, CURLOPT_TIMEOUT, static_cast<long>(timeoutSeconds));
    if (upload) {
        curl_easy_setopt(c, CURLOPT_UPLOAD, 1L);
        curl_easy_setopt(c, CURLOPT_READFUNCTION, onSend);
        curl_easy_setopt(c, CURLOPT_READDATA, &up);
        curl_easy_setopt(c, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(upload->size()));
    } else {
        curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, onReceive);
        curl_easy_setopt(c, CURLOPT_WRITEDATA, &down);
    }
    CURLcode rc = curl_easy_perform(c);
    r.ok = rc == CURLE_OK;
    r.bytes = upload ? up.pos : r.data.size();
    if (!r.ok) r.error = errbuf[0] ? errbuf : curl_easy_strerror(rc);
    return r;
}

}  // namespace

TftpResult tftpGet(const std::string& host, uint16_t port, const std::string& name, unsigned timeoutSeconds,
                   const TftpPace& pace) {
    return transfer(host, port, name, nullptr, timeoutSeconds, pace);
}

TftpResult tftpPut(const std::string& host, uint16_t port, const std::string& name, const std::string& data,
                   unsigned timeoutSeconds, const TftpPace& pace) {
    return transfer(host, port, name, &data, timeoutSeconds, pace);
}

}  // namespace ksrsim
