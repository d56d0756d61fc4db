#include "game/services/BoardsClient.h"

#include <curl/curl.h>

#include <cctype>
#include <cstdlib>
#include <mutex>

#include <nlohmann/json.hpp>

#include "game/services/BoardsProtocol.h"

namespace {
size_t collect(char* data, size_t size, size_t count, void* out) {
    static_cast<std::string*>(out)->append(data, size * count);
    return size * count;
}

size_t header(char* data, size_t size, size_t count, void* out) {
    std::string line(data, size * count);
    const std::string name = "retry-after:";
    if (line.size() > name.size()) {
        std::string lower = line.substr(0, name.size());
        for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (lower == name) *static_cast<double*>(out) = std::atof(line.c_str() + name.size());
    }
    return size * count;
}

int progress(void* cancelled, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    auto& f = *static_cast<const std::function<bool()>*>(cancelled);
    return f && f() ? 1 : 0;
}

std::string field(const std::string& body, const char* key) {
    nlohmann::json j = nlohmann::json::parse(body, nullptr, false);
    if (!j.is_object() || !j.contains(key) || !j[key].is_string()) return {};
    return j[key].get<std::string>();
}
} // namespace

std::string BoardsClient::Answer::reason() const { return field(body, "reason"); }
std::string BoardsClient::Answer::message() const { return field(body, "message"); }

BoardsClient::BoardsClient(std::string address, std::function<bool()> cancelled)
    : address_(std::move(address)), cancelled_(std::move(cancelled)) {
    while (!address_.empty() && address_.back() == '/') address_.pop_back();
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

BoardsClient::Answer BoardsClient::post(const std::string& path, const std::string& body, const std::string& signature) const {
    return request(path, &body, signature, kRequestSeconds);
}

BoardsClient::Answer BoardsClient::get(const std::string& path, long maxSeconds) const {
    return request(path, nullptr, {}, maxSeconds);
}

BoardsClient::Answer BoardsClient::request(const std::string& path, const std::string* body, const std::string& signature,
                                           long maxSeconds) const {
    Answer a;
    if (address_.rfind("http://", 0) != 0 && address_.rfind("https://", 0) != 0) {
        a.error = "the boards address \"" + address_ + "\" is not an http or https address";
        return a;
    }
    CURL* curl = curl_easy_init();
    if (!curl) {
        a.error = "cannot start an HTTP request";
        return a;
    }
    const std::string url = address_ + path;
    curl_slist* headers = nullptr;
    headers = curl_slist_append(headers, "Accept: application/json");
    if (body) {
        headers = curl_slist_append(headers, "Content-Type: application/json");
        headers = curl_slist_append(headers, (std::string(boards::kSignatureHeader) + ": " + signature).c_str());
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body->data());
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body->size()));
    }
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    // Only the service's own scheme; no redirects elsewhere, no signals from a worker thread.
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, kConnectSeconds);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, maxSeconds);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, collect);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &a.body);
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, header);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, &a.retryAfter);
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, progress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &cancelled_);
    const CURLcode done = curl_easy_perform(curl);
    if (done == CURLE_OK) {
        long status = 0;
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
        a.status = static_cast<int>(status);
    } else {
        a.error = std::string(curl_easy_strerror(done)) + " (" + url + ")";
        a.body.clear();
    }
    curl_slist_free_all(headers);
    curl_easy_cleanup(curl);
    return a;
}

std::optional<ScoreStore::Board> BoardsClient::board(const std::string& name, const std::string& playerId,
                                                     std::string& error) const {
    auto failed = [&](const Answer& a) {
        error = a.status == 0 ? a.error : "the service answered " + std::to_string(a.status) + ": " + a.message();
        return std::nullopt;
    };
    Answer top = get("/v1/boards/" + name + "?top=" + std::to_string(ScoreStore::kTopCount));
    if (top.status != 200) return failed(top);
    nlohmann::json j = nlohmann::json::parse(top.body, nullptr, false);
    if (!j.is_object() || !j["entries"].is_array()) {
        error = "the service's answer is not a board";
        return std::nullopt;
    }
    ScoreStore::Board out;
    for (const nlohmann::json& e : j["entries"]) {
        if (!e.is_object()) continue;
        out.top.push_back({e.value("name", ""), e.value("score", int64_t(0)), e.value("achievedAt", "")});
    }
    if (playerId.empty()) return out;
    Answer me = get("/v1/boards/" + name + "/players/" + playerId);
    if (me.status == 200) {
        nlohmann::json s = nlohmann::json::parse(me.body, nullptr, false);
        if (s.is_object()) {
            out.best = s.value("best", int64_t(0));
            out.rank = static_cast<int>(s.value("rank", int64_t(0)));
        }
    } else if (me.status != 404) {
        return failed(me);
    }
    return out;
}
