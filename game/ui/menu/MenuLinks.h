#pragma once
// The outside links the menus open (bug report, store page, two video channels). Their
// addresses are settings, in data/links.json, under the keys the game's settings file uses:
//
//   { "linkBugReport": "https://...", "linkStorePage": "https://...", "linkStudioChannel": "...", "linkCreditChannel": "..." }
//
// Only an http or https address without spaces or control characters is handed to the
// browser; anything else (a missing file or key, a "file:" or "javascript:" address, a value
// that is not text) opens nothing and logs which setting is wrong. Nothing is shown in game.
#include <string>

namespace eng {
class Engine;
}

namespace MenuLinks {

// True when the link was handed to the browser.
bool open(eng::Engine& engine, const std::string& key);

// The test the address must pass.
bool acceptable(const std::string& url);

} // namespace MenuLinks
