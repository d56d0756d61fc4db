/*
 * Signs with an Ed25519 private key, or derives its public key, through the browser's promises, in
 * web builds only. start() registers the callback under an id and passes that id to the
 * JavaScript, which calls tavrune_web_signed() with it once the browser has answered. The
 * callbacks then run from deliverSigned(), so it must be called regularly for any result to
 * arrive.
 */
#ifdef __EMSCRIPTEN__
#include "game/services/WebSigner.h"

#include <emscripten.h>

#include <utility>

#include "game/services/BoardsProtocol.h"
#include "game/services/LaterAnswers.h"

namespace {
using Result = std::pair<std::string, std::string>;  // hex, why not
LaterAnswers<Result>& waiting() {
    static LaterAnswers<Result> w;
    return w;
}

// WebCrypto takes an Ed25519 private key as PKCS#8: the raw 32 bytes after a fixed prefix.
// `length` < 0 asks for the public key, as the x of the key's JWK. WebCrypto exists only on
// a secure page (https, or this machine itself).
EM_JS(void, tavrune_web_sign, (int id, const char* keyHex, const char* message, int length), {
    const done = (hex, error) => ccall("tavrune_web_signed", null, ["number", "string", "string"], [id, hex, error]);
    const hex = (bytes) => Array.from(new Uint8Array(bytes), (b) => b.toString(16).padStart(2, "0")).join("");
    const seed = UTF8ToString(keyHex).match(/../g).map((h) => parseInt(h, 16));
    const pkcs8 = new Uint8Array([0x30, 0x2e, 0x02, 0x01, 0x00, 0x30, 0x05, 0x06, 0x03, 0x2b, 0x65, 0x70, 0x04, 0x22, 0x04, 0x20, ...seed]);
    const bytes = length >= 0 ? HEAPU8.slice(message, message + length) : null;
    (async () => {
        if (!globalThis.crypto || !crypto.subtle) throw new Error("this page is not secure (https), so the browser does not sign");
        const key = await crypto.subtle.importKey("pkcs8", pkcs8, { name: "Ed25519" }, bytes === null, ["sign"]);
        if (bytes !== null) return done(hex(await crypto.subtle.sign({ name: "Ed25519" }, key, bytes)), "");
        const x = (await crypto.subtle.exportKey("jwk", key)).x.replace(/-/g, "+").replace(/_/g, "/");
        done(hex(Uint8Array.from(atob(x), (c) => c.charCodeAt(0))), "");
    })().catch((e) => done("", "the browser cannot sign with Ed25519: " + String(e && e.message || e)));
});

// A null `message` asks for the public key and is sent as length -1. An empty message has length 0
// and is still signed.
void start(const std::string& privateKey, const std::string* message, web::Signed done) {
    // Registered before the key is checked, so that a refusal takes the same road as an answer and
    // reaches `done` from deliverSigned(), not inside this call.
    const int id = waiting().wait([done = std::move(done)](Result r) { done(std::move(r.first), std::move(r.second)); });
    if (privateKey.size() != boards::kPrivateKeyBytes) {
        waiting().answered(id, {"", "the player key is not one"});
        return;
    }
    // The hex text is a temporary and the message is the caller's, so the JavaScript copies both
    // before its first await. Hex also matters because a raw key may hold a zero byte, which would
    // end a C string early.
    tavrune_web_sign(id, boards::toHex(privateKey).c_str(), message ? message->data() : nullptr,
                     message ? static_cast<int>(message->size()) : -1);
}
} // namespace

// The JavaScript finds this by its plain C name, and the keep-alive mark stops the linker from
// dropping it. Both strings are copied here, as ccall frees them when the call returns.
extern "C" EMSCRIPTEN_KEEPALIVE void tavrune_web_signed(int id, const char* hex, const char* error) {
    waiting().answered(id, {hex ? hex : "", error ? error : ""});
}

namespace web {

void playerIdOf(const std::string& privateKey, Signed done) { start(privateKey, nullptr, std::move(done)); }

void sign(const std::string& privateKey, const std::string& message, Signed done) {
    start(privateKey, &message, std::move(done));
}

int deliverSigned() { return waiting().deliver(); }

} // namespace web
#endif
