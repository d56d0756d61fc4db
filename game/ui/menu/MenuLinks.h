#pragma once
// The outside links the menus open (bug report, store page, two video channels). Their
// addresses are settings, in data/links.json:
//
//   { "bugReport": "https://...", "store": "https://...", "studioChannel": "...", "creditChannel": "..." }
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
