/*
 * Makes and checks the names, ids, keys and signatures used with the online boards. A random
 * private key yields the player's id, which is the Ed25519 public key in hex; sign() uses the same
 * private key, and verify() needs only the id, the message and the signature. Keys, digests and
 * signatures are raw bytes in a std::string until toHex() makes them text. Hashing, signing and
 * verifying are built natively, on OpenSSL; names, hex and random bytes work in a web page too.
 */
#include "game/services/BoardsProtocol.h"

#ifndef __EMSCRIPTEN__
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <openssl/sha.h>
#else
#include <unistd.h>
#endif

#include <algorithm>
#include <memory>
#include <stdexcept>

#include "game/Hex.h"

namespace boards {

namespace {
#ifndef __EMSCRIPTEN__
using PKey = std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)>;
using MdCtx = std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)>;

const unsigned char* bytesOf(const std::string& s) { return reinterpret_cast<const unsigned char*>(s.data()); }

// A key of the wrong length gives an empty pointer, so callers need one test for both a bad length
// and an OpenSSL failure.
PKey privateKey(const std::string& raw) {
    if (raw.size() != kPrivateKeyBytes) return PKey(nullptr, EVP_PKEY_free);
    return PKey(EVP_PKEY_new_raw_private_key(EVP_PKEY_ED25519, nullptr, bytesOf(raw), raw.size()), EVP_PKEY_free);
}
#endif

// The length of the UTF-8 sequence starting at `i`, or 0 when it is not a valid one.
size_t utf8Length(const std::string& s, size_t i, uint32_t& code) {
    auto c = static_cast<unsigned char>(s[i]);
    // The lead byte's high bits give the length, and its low bits start the code. For E2 82 AC, n
    // is 3 and the code goes 2, 0x82, 0x20AC, the euro sign.
    size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    if (n == 0 || i + n > s.size()) return 0;
    code = n == 1 ? c : n == 2 ? c & 0x1f : n == 3 ? c & 0x0f : c & 0x07;
    for (size_t k = 1; k < n; ++k) {
        auto d = static_cast<unsigned char>(s[i + k]);
        if ((d >> 6) != 2) return 0;
        code = (code << 6) | (d & 0x3f);
    }
    // Overlong forms, surrogates and values past Unicode are not text.
    static const uint32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
    // C0 80, for instance, decodes to 0, below the least value of 0x80 for two bytes, and is
    // refused.
    if (code < least[n] || (code >= 0xd800 && code <= 0xdfff) || code > 0x10ffff) return 0;
    return n;
}
} // namespace

bool isBoard(const std::string& name) { return name == "normal" || name == "pro"; }

// The limit counts characters, not bytes. White space is only remembered and written before the
// next kept character, so runs shrink to one space and both ends are trimmed: "  Ann \t Lee "
// becomes "Ann Lee".
std::string cleanName(const std::string& raw) {
    std::string out;
    size_t kept = 0;
    bool space = false;
    for (size_t i = 0; i < raw.size() && kept < kMaxNameChars;) {
        uint32_t code = 0;
        size_t n = utf8Length(raw, i, code);
        if (n == 0) {
            // Moves on by a single byte, so decoding picks up again at the next valid sequence.
            ++i;
            continue;
        }
        const bool control = code < 0x20 || (code >= 0x7f && code <= 0x9f);
        // Direction overrides and isolates can make a name display as something else.
        const bool bidi = (code >= 0x202a && code <= 0x202e) || (code >= 0x2066 && code <= 0x2069);
        // Tab and line breaks are control characters too; testing for white first makes them
        // separate words instead of vanishing.
        const bool white = code == ' ' || code == '\t' || code == '\n' || code == '\r' || code == 0xa0;
        if (white) {
            space = !out.empty();
        } else if (!control && !bidi) {
            // The space is written only if the character after it still fits, so a name cut at the
            // limit does not end in one.
            if (space && kept + 1 < kMaxNameChars) {
                out += ' ';
                ++kept;
            }
            space = false;
            out.append(raw, i, n);
            ++kept;
        }
        i += n;
    }
    return out.empty() ? "Player" : out;
}

std::string toHex(const std::string& bytes) { return encodeHex(bytes); }

std::optional<std::string> fromHex(const std::string& hex) { return decodeHex(hex, true); }

// Capital letters are refused, so an id has just one accepted spelling.
bool isHexId(const std::string& text, size_t chars) {
    return text.size() == chars && text.find_first_not_of("0123456789abcdef") == std::string::npos;
}

std::string newPrivateKey() { return randomBytes(kPrivateKeyBytes); }

#ifdef __EMSCRIPTEN__
// The browser's crypto.getRandomValues, through the C library.
std::string randomBytes(size_t count) {
    std::string out(count, '\0');
    // getentropy() refuses more than 256 bytes a call: 600 bytes are fetched as 256, 256 and 88.
    for (size_t done = 0; done < count; done += 256)
        if (::getentropy(out.data() + done, std::min<size_t>(256, count - done)) != 0)
            throw std::runtime_error("the browser's random source failed");
    return out;
}
#else
std::string randomBytes(size_t count) {
    std::string out(count, '\0');
    // Throwing keeps the zero-filled buffer from being used as a key.
    if (RAND_bytes(reinterpret_cast<unsigned char*>(out.data()), static_cast<int>(count)) != 1)
        throw std::runtime_error("the system's random source failed");
    return out;
}

std::string sha256Hex(const std::string& bytes) {
    unsigned char digest[SHA256_DIGEST_LENGTH];
    SHA256(bytesOf(bytes), bytes.size(), digest);
    return toHex(std::string(reinterpret_cast<char*>(digest), sizeof digest));
}

std::string playerIdOf(const std::string& raw) {
    PKey key = privateKey(raw);
    if (!key) return {};
    std::string pub(32, '\0');
    size_t length = pub.size();
    if (EVP_PKEY_get_raw_public_key(key.get(), reinterpret_cast<unsigned char*>(pub.data()), &length) != 1) return {};
    pub.resize(length);
    return toHex(pub);
}

std::string sign(const std::string& raw, const std::string& message) {
    PKey key = privateKey(raw);
    MdCtx ctx(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    // No digest is named because Ed25519 does its own hashing, which also means the message is
    // signed in one call. The result is empty on failure.
    if (!key || !ctx || EVP_DigestSignInit(ctx.get(), nullptr, nullptr, nullptr, key.get()) != 1) return {};
    std::string signature(64, '\0');
    size_t length = signature.size();
    if (EVP_DigestSign(ctx.get(), reinterpret_cast<unsigned char*>(signature.data()), &length, bytesOf(message),
                       message.size()) != 1)
        return {};
    signature.resize(length);
    return toHex(signature);
}

bool verify(const std::string& playerId, const std::string& message, const std::string& signatureHex) {
    if (!isHexId(playerId, kPlayerIdChars)) return false;
    std::optional<std::string> pub = fromHex(playerId);
    std::optional<std::string> signature = fromHex(signatureHex);
    if (!pub || !signature || signature->size() != 64) return false;
    PKey key(EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr, bytesOf(*pub), pub->size()), EVP_PKEY_free);
    MdCtx ctx(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    if (!key || !ctx || EVP_DigestVerifyInit(ctx.get(), nullptr, nullptr, nullptr, key.get()) != 1) return false;
    // Only 1 means a match; OpenSSL reports a mismatch as 0 and may report errors as negative
    // values, which would count as true.
    return EVP_DigestVerify(ctx.get(), bytesOf(*signature), signature->size(), bytesOf(message), message.size()) == 1;
}
#endif

} // namespace boards
