#pragma once
// What the game and the score service (server/) agree on: the board names, how a player is
// known without an account, how a submission is signed, and how a display name is cleaned.
//
// A player is an Ed25519 key pair made on the install's first start. The public key, in hex,
// is the player's id, so the service needs no table of secrets: it checks each submission's
// signature against the id the submission names, and nobody without the private key can
// post as that player or change that player's name.
//
// A submission is one JSON object (kSubmissionKeys) sent as the body of POST /v1/scores, with
// the hex signature of the exact body bytes in the header kSignatureHeader.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace boards {

inline constexpr const char* kSignatureHeader = "X-Tavrune-Signature";
inline constexpr size_t kMaxNameChars = 24;      // code points
inline constexpr size_t kPlayerIdChars = 64;     // an Ed25519 public key in hex
inline constexpr size_t kSubmissionIdChars = 32; // 16 random bytes in hex
inline constexpr size_t kPrivateKeyBytes = 32;

// "normal" and "pro" are the only boards.
bool isBoard(const std::string& name);

// Removes control characters (C0, DEL, C1) and anything that is not valid UTF-8, folds runs
// of white space into one space, trims, and keeps at most kMaxNameChars code points. A name
// left empty is "Player".
std::string cleanName(const std::string& raw);

std::string toHex(const std::string& bytes);
// Lower- or upper-case hex of an even length; nullopt for anything else.
std::optional<std::string> fromHex(const std::string& hex);
// True for `chars` lower-case hex digits.
bool isHexId(const std::string& text, size_t chars);

// Bytes from the system's random source.
std::string randomBytes(size_t count);
// A new private key (kPrivateKeyBytes raw bytes).
std::string newPrivateKey();

// A web page signs with the browser's own Ed25519 (WebSigner.h), which only answers later;
// these are OpenSSL's, for the native game and the service.
#ifndef __EMSCRIPTEN__
std::string sha256Hex(const std::string& bytes);
// The player id (hex public key) of a private key; empty when the key is not usable.
std::string playerIdOf(const std::string& privateKey);
// The hex signature of `message`; empty when the key is not usable.
std::string sign(const std::string& privateKey, const std::string& message);
// Whether `signatureHex` is the signature of `message` by the player `playerId`.
bool verify(const std::string& playerId, const std::string& message, const std::string& signatureHex);
#endif

} // namespace boards
