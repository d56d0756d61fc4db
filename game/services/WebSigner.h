#pragma once
// A web page's Ed25519 for the online boards: the browser's WebCrypto, which answers later.
// The key is the same 32-byte private key the native game keeps (PlayerKey.h), so one
// player's key file signs alike in both, and the signatures are the same bytes (Ed25519 is
// deterministic). Each call returns at once; `done` runs from deliver() on a later frame,
// with the hex result, or an empty one and why.
#ifdef __EMSCRIPTEN__
#include <functional>
#include <string>

namespace web {

using Signed = std::function<void(std::string hex, std::string error)>;

// The player id (the public key in hex) of a private key.
void playerIdOf(const std::string& privateKey, Signed done);
// The signature of `message`, in hex.
void sign(const std::string& privateKey, const std::string& message, Signed done);
// Runs the `done` of the answers that have come; returns how many.
int deliverSigned();

} // namespace web
#endif
