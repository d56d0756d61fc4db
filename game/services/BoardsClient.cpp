/*
 * Turns a call into one HTTP request, its reply into an Answer, and one or two Answers into a
 * Board. Native calls all end in request(), which sets up a fresh libcurl handle, blocks until the
 * transfer ends and returns the Answer. Web calls leave their callback in fetches() under a number
 * and hand that number to JavaScript, which brings it back through tavrune_boards_answered();
 * deliver() must then be called for the callback to run. Both builds share the paths, the address
 * check and readBoard(), so a board is read by the same rules in each.
 */
#include "game/services/BoardsClient.h"

#ifndef __EMSCRIPTEN__
#include <curl/curl.h>
#else
#include <emscripten.h>

#include "game/services/LaterAnswers.h"
#endif

#include <cctype>
#include <cstdlib>
#include <mutex>

#include <nlohmann/json.hpp>

#include "game/services/BoardsProtocol.h"

namespace {
bool webAddress(const std::string& address) { return address.rfind("http://", 0) == 0 || address.rfind("https://", 0) == 0; }

std::string notAnAddress(const std::string& address) {
    return "the boards address \"" + address + "\" is not an http or https address";
}

#ifndef __EMSCRIPTEN__
// A body can arrive in several chunks, so each is appended. Returning less than the chunk's size
// would make libcurl fail the transfer.
size_t collect(char* data, size_t size, size_t count, void* out) {
    static_cast<std::string*>(out)->append(data, size * count);
    return size * count;
}

// Runs once per header line, which has no terminating zero, hence the copy. Header names ignore
// case, so the name is compared in lower case: "Retry-After: 30" stores 30, atof skipping the
// space. The header's date form gives 0, as if it were absent.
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

// A nonzero return makes curl_easy_perform() stop with an error, so a cancelled call ends as an
// Answer with status 0. The function is tested first because calling an empty one throws.
int progress(void* cancelled, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    auto& f = *static_cast<const std::function<bool()>*>(cancelled);
    return f && f() ? 1 : 0;
}
#endif

// The `false` turns parse exceptions off: a body that is not JSON, such as an HTML error page,
// becomes a value that is no object and gives an empty string, as a missing or non-string key
// does.
std::string field(const std::string& body, const char* key) {
    nlohmann::json j = nlohmann::json::parse(body, nullptr, false);
    if (!j.is_object() || !j.contains(key) || !j[key].is_string()) return {};
    return j[key].get<std::string>();
}
} // namespace

std::string BoardsClient::Answer::reason() const { return field(body, "reason"); }
std::string BoardsClient::Answer::message() const { return field(body, "message"); }

std::string BoardsClient::topPath(const std::string& board) {
    return "/v1/boards/" + board + "?top=" + std::to_string(ScoreStore::kTopCount);
}

std::string BoardsClient::playerPath(const std::string& board, const std::string& playerId) {
    return "/v1/boards/" + board + "/players/" + playerId;
}

// Works on answers already fetched, which is why both builds can use it. Without a good top list
// there is no board; `me` only adds the player's own numbers.
std::optional<ScoreStore::Board> BoardsClient::readBoard(const Answer& top, const Answer* me, std::string& error) {
    // With status 0 no reply came, so the transport's error is the text; otherwise it is built
    // from the reply, as in "the service answered 503: busy".
    auto failed = [&](const Answer& a) {
        error = a.status == 0 ? a.error : "the service answered " + std::to_string(a.status) + ": " + a.message();
        return std::nullopt;
    };
    if (top.status != 200) return failed(top);
    nlohmann::json j = nlohmann::json::parse(top.body, nullptr, false);
    // The object test must come first, as a string key does not work on other JSON values. A
    // missing "entries" is added as null by the lookup and so fails the array test.
    if (!j.is_object() || !j["entries"].is_array()) {
        error = "the service's answer is not a board";
        return std::nullopt;
    }
    ScoreStore::Board out;
    for (const nlohmann::json& e : j["entries"]) {
        if (!e.is_object()) continue;
        // Missing fields become an empty string or 0, so an incomplete entry still takes its place
        // in the list.
        out.top.push_back({e.value("name", ""), e.value("score", int64_t(0)), e.value("achievedAt", "")});
    }
    if (!me) return out;
    // 200 fills best and rank; 404 leaves them at the Board's defaults and still returns the top
    // list; other statuses, 0 included, fail the whole read.
    if (me->status == 200) {
        nlohmann::json s = nlohmann::json::parse(me->body, nullptr, false);
        if (s.is_object()) {
            out.best = s.value("best", int64_t(0));
            out.rank = static_cast<int>(s.value("rank", int64_t(0)));
        }
    } else if (me->status != 404) {
        return failed(*me);
    }
    return out;
}

BoardsClient::BoardsClient(std::string address, std::function<bool()> cancelled)
    : address_(std::move(address)), cancelled_(std::move(cancelled)) {
    while (!address_.empty() && address_.back() == '/') address_.pop_back();
#ifndef __EMSCRIPTEN__
    // The global setup has to precede the first handle. Should clients be built on several
    // threads, call_once lets one run it while the others wait.
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
#endif
}

#ifndef __EMSCRIPTEN__
int BoardsClient::deliver() { return 0; }

BoardsClient::Answer BoardsClient::post(const std::string& path, const std::string& body, const std::string& signature) const {
    return request(path, &body, signature, kRequestSeconds);
}

BoardsClient::Answer BoardsClient::get(const std::string& path, long maxSeconds) const {
    return request(path, nullptr, {}, maxSeconds);
}

// A null `body` makes a GET; a non-null one, even empty, makes a POST with its signature header.
// Failures before and during the transfer look alike to the caller: status 0 and `error` set.
BoardsClient::Answer BoardsClient::request(const std::string& path, const std::string* body, const std::string& signature,
                                           long maxSeconds) const {
    Answer a;
    if (!webAddress(address_)) {
        a.error = notAnAddress(address_);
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
        // libcurl keeps this pointer without copying the bytes, so `body` must live until the
        // transfer ends, which it does inside this function. The explicit size on the next line
        // lets the body contain zero bytes.
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body->data());
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body->size()));
    }
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    // Only the service's own scheme; no redirects elsewhere, no signals from a worker thread.
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    // Connecting counts towards the total limit: a default get() has 5 seconds in all, of which
    // connecting may take 3.
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, kConnectSeconds);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, maxSeconds);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, collect);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &a.body);
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, header);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, &a.retryAfter);
    // Progress callbacks are off by default; without this line `cancelled_` would not be asked.
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, progress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &cancelled_);
    const CURLcode done = curl_easy_perform(curl);
    // CURLE_OK means a complete reply, whatever its status: a 404 or 500 lands here with its body,
    // for the caller to judge.
    if (done == CURLE_OK) {
        long status = 0;
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
        a.status = static_cast<int>(status);
    } else {
        a.error = std::string(curl_easy_strerror(done)) + " (" + url + ")";
        // A transfer cut off midway may have left part of a body, which must not be taken for an
        // answer.
        a.body.clear();
    }
    // The handle refers to this list during the transfer, so it can be freed only now.
    curl_slist_free_all(headers);
    curl_easy_cleanup(curl);
    return a;
}

std::optional<ScoreStore::Board> BoardsClient::board(const std::string& name, const std::string& playerId,
                                                     std::string& error) const {
    const Answer top = get(topPath(name));
    // A failed top list makes the second request pointless, so readBoard() reports it at once.
    // Otherwise, with a player, the two calls can block for 5 seconds each in turn.
    if (top.status != 200 || playerId.empty()) return readBoard(top, nullptr, error);
    const Answer me = get(playerPath(name, playerId));
    return readBoard(top, &me, error);
}
#else
// The page's side (the fetch itself is in JavaScript, below): a request's `done` waits under
// its number until its answer comes, and runs from deliver(), on a frame.
namespace {
// One table serves the whole page, because deliver() is static and JavaScript comes back with a
// number, not with a client.
LaterAnswers<BoardsClient::Answer>& fetches() {
    static LaterAnswers<BoardsClient::Answer> f;
    return f;
}

// Starts the request and returns at once; its end calls tavrune_boards_answered. No
// credentials (the service needs none and must never get a page's cookies), no redirects,
// and an answer too large for a board or a verdict is an error rather than a copy of it.
EM_JS(void, tavrune_boards_fetch, (int id, const char* method, const char* url, const char* body, int bodyLength,
                                   const char* signature, int maxSeconds), {
    const answer = (status, text, retryAfter, error) =>
        ccall("tavrune_boards_answered", null, ["number", "number", "string", "number", "string"],
              [id, status, text, retryAfter, error]);
    const init = { method: UTF8ToString(method), headers: { "Accept": "application/json" }, credentials: "omit",
                   cache: "no-store", redirect: "error" };
    if (bodyLength >= 0) {
        init.headers["Content-Type"] = "application/json";
        init.headers["X-Tavrune-Signature"] = UTF8ToString(signature);
        // slice() copies the bytes out of the program's memory, as the fetch may still need them
        // after the C++ string is gone. A length of -1, not 0, marks a request without a body.
        init.body = HEAPU8.slice(body, body + bodyLength);
    }
    const target = UTF8ToString(url);
    const abort = new AbortController();
    init.signal = abort.signal;
    const timer = setTimeout(() => abort.abort(), maxSeconds * 1000);
    fetch(target, init).then(async (response) => {
        const text = await response.text();
        clearTimeout(timer);
        if (text.length > 65536) return answer(0, "", 0, "the answer of " + target + " is too large");
        answer(response.status, text, Number(response.headers.get("Retry-After")) || 0, "");
    }).catch((e) => {
        clearTimeout(timer);
        answer(0, "", 0, (abort.signal.aborted ? "no answer within " + maxSeconds + " s" : String(e && e.message || e)) +
                         " (" + target + ")");
    });
});
} // namespace

// Called from JavaScript by name, hence the C linkage and KEEPALIVE, without which the linker
// could drop it. The strings last only for the call, so they are copied into the Answer.
extern "C" EMSCRIPTEN_KEEPALIVE void tavrune_boards_answered(int id, int status, const char* body, double retryAfter,
                                                              const char* error) {
    BoardsClient::Answer a;
    a.status = status;
    a.body = body ? body : "";
    a.error = error ? error : "";
    a.retryAfter = retryAfter;
    fetches().answered(id, std::move(a));
}

int BoardsClient::deliver() { return fetches().deliver(); }

void BoardsClient::request(const char* method, const std::string& path, const std::string* body,
                           const std::string& signature, long maxSeconds, Done done) const {
    // Registered before the address is checked, so a refused address reaches `done` by the same
    // route as a real reply, from deliver().
    const int id = fetches().wait(std::move(done));
    if (!webAddress(address_)) {
        Answer a;
        a.error = notAnAddress(address_);
        fetches().answered(id, std::move(a));
        return;
    }
    const std::string url = address_ + path;
    tavrune_boards_fetch(id, method, url.c_str(), body ? body->data() : nullptr, body ? static_cast<int>(body->size()) : -1,
                         signature.c_str(), static_cast<int>(maxSeconds));
}

void BoardsClient::post(const std::string& path, const std::string& body, const std::string& signature, Done done) const {
    request("POST", path, &body, signature, kRequestSeconds, std::move(done));
}

void BoardsClient::get(const std::string& path, Done done, long maxSeconds) const {
    request("GET", path, nullptr, {}, maxSeconds, std::move(done));
}

// The callbacks outlive this call, so they hold copies: `self` rather than `this`, as the client
// may be destroyed before the answer comes.
void BoardsClient::board(const std::string& name, const std::string& playerId,
                         std::function<void(std::optional<ScoreStore::Board>, std::string)> done) const {
    get(topPath(name), [self = *this, name, playerId, done = std::move(done)](Answer top) {
        std::string error;
        if (top.status != 200 || playerId.empty()) {
            std::optional<ScoreStore::Board> b = readBoard(top, nullptr, error);
            return done(std::move(b), error);
        }
        // Asked only after the top list has succeeded; `top` travels along because readBoard()
        // needs both answers together.
        self.get(playerPath(name, playerId), [top, done](Answer me) {
            std::string error;
            std::optional<ScoreStore::Board> b = readBoard(top, &me, error);
            done(std::move(b), error);
        });
    });
}
#endif
