#pragma once
// Opens one of the outside links of the settings in the system browser. Only http and https
// addresses with a host are opened; anything else (a file, a script, a bare word, a missing
// key) is refused with a log line, because the settings file is outside input.
#include <string>

namespace eng {
class Engine;
}
struct Settings;

// True for "http://host..." or "https://host..." (any case) without spaces, control bytes or
// characters a URL never holds unescaped.
bool isOpenableLink(const std::string& url);
// Why `url` is refused, as the log says it ("it holds a space at byte 9 (write it as %20)",
// "it names no host after \"https://\"", "it is not an http or https address"); empty when it
// is openable.
std::string linkProblem(const std::string& url);

// Opens the link stored under `key` (e.g. "linkBugReport"); false when it was refused.
bool openSettingsLink(eng::Engine& engine, const Settings& settings, const std::string& key);
// The same with the settings of the services lent to `engine` (Services.h): what a button
// calls, as openSettingsLink(engine(), "linkBugReport").
bool openSettingsLink(eng::Engine& engine, const std::string& key);
