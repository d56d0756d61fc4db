// The pictures and sounds the game names against the ones the generator makes, both ways: a
// name the game uses that nothing makes shows nothing (or stays silent) where it is used, and
// an asset that nothing names is dead weight in every install and every page load.
//
// The names are read from the sources, not listed here: every "Textures/..." and "Audio/..."
// string in the data files, and every such string literal in the game's code (comments left
// out). A literal that ends in '/' is a folder the game builds names under while it runs; the
// one it has, the skin catalogue's root, is expanded through the same table the game resolves
// skins with. Any other such folder fails here until this test learns how its names are made.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "Registry.h"
#include "game/ui/menu/SkinTable.h"

namespace fs = std::filesystem;

namespace {

const fs::path kSourceRoot = TAVRUNE_SOURCE_ROOT;

bool isAssetName(const std::string& s) { return s.starts_with("Textures/") || s.starts_with("Audio/"); }

std::string readText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Every regular file under `folder`, in path order, so the first place a name is used is
// always the same one.
std::vector<fs::path> filesUnder(const fs::path& folder) {
    std::vector<fs::path> out;
    for (const auto& e : fs::recursive_directory_iterator(folder))
        if (e.is_regular_file()) out.push_back(e.path());
    std::sort(out.begin(), out.end());
    return out;
}

struct Literal {
    std::string text;
    int line;
};

bool identifierChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// The string literals of C++ source text with the lines they start on, outside comments and
// character literals (escapes are kept as written; asset names have none).
std::vector<Literal> stringLiterals(const std::string& src) {
    std::vector<Literal> out;
    int line = 1;
    auto skipTo = [&](size_t from, const std::string& end) {
        size_t at = src.find(end, from);
        if (at == std::string::npos) at = src.size();
        line += int(std::count(src.begin() + long(from), src.begin() + long(at), '\n'));
        return at + end.size();
    };
    for (size_t i = 0; i < src.size();) {
        const char c = src[i];
        const char next = i + 1 < src.size() ? src[i + 1] : '\0';
        const char before = i > 0 ? src[i - 1] : '\0';
        if (c == '\n') {
            ++line;
            ++i;
        } else if (c == '/' && next == '/') {
            i = skipTo(i, "\n") - 1;  // the newline itself is counted above
        } else if (c == '/' && next == '*') {
            i = skipTo(i + 2, "*/");
        } else if (c == 'R' && next == '"' && !identifierChar(before)) {
            const size_t open = src.find('(', i + 2);
            if (open == std::string::npos) {
                ADD_FAILURE() << "unterminated raw string at line " << line;
                break;
            }
            const std::string close = ")" + src.substr(i + 2, open - i - 2) + "\"";
            const int at = line;
            const size_t end = skipTo(open + 1, close);
            out.push_back({src.substr(open + 1, end - close.size() - open - 1), at});
            i = end;
        } else if (c == '"' || (c == '\'' && !identifierChar(before))) {
            // A quote after a digit or letter is a digit separator (1'000), not a character.
            size_t j = i + 1;
            while (j < src.size() && src[j] != c && src[j] != '\n') j += src[j] == '\\' ? 2 : 1;
            if (c == '"') out.push_back({src.substr(i + 1, j - i - 1), line});
            i = j + 1;
        } else {
            ++i;
        }
    }
    return out;
}

// Name -> the first place that uses it, "file:line" from the source root.
using Uses = std::map<std::string, std::string>;

void note(Uses& uses, const std::string& name, const fs::path& file, int line) {
    uses.emplace(name, fs::relative(file, kSourceRoot).generic_string() + ":" + std::to_string(line));
}

// Every quoted asset name in the data files (scenes, templates, rooms, animations...).
Uses namesInData() {
    static const std::regex quoted(R"re("((?:Textures|Audio)/[^"\\]*)")re");
    Uses uses;
    for (const fs::path& file : filesUnder(kSourceRoot / "data")) {
        std::ifstream in(file, std::ios::binary);
        std::string text;
        for (int line = 1; std::getline(in, text); ++line)
            for (std::sregex_iterator m(text.begin(), text.end(), quoted), end; m != end; ++m)
                note(uses, (*m)[1], file, line);
    }
    return uses;
}

// Every asset-name literal in the game's code: whole names, and folders ending in '/' that
// names are built under.
Uses namesInCode() {
    Uses uses;
    for (const fs::path& file : filesUnder(kSourceRoot / "game")) {
        if (file.extension() != ".h" && file.extension() != ".cpp") continue;
        for (const Literal& l : stringLiterals(readText(file)))
            if (isAssetName(l.text)) note(uses, l.text, file, l.line);
    }
    return uses;
}

// The names the game builds under each folder it knows of while it runs.
std::map<std::string, std::set<std::string>> builtNames() {
    std::set<std::string> skinSprites;
    for (int id = 0; id < skins::kSkinCount; ++id)
        for (int column = 0; column < skins::kSpritesPerSkin; ++column)
            skinSprites.insert(skins::spritePath(id, column));
    return {{skins::kRoot, skinSprites}};
}

// Everything the game uses, with the first place each is used: built names are said to be
// used where their folder is named.
Uses namesTheGameUses() {
    Uses uses = namesInData();
    const auto built = builtNames();
    for (const auto& [name, where] : namesInCode()) {
        if (!name.ends_with('/')) {
            uses.emplace(name, where);
            continue;
        }
        const auto folder = built.find(name);
        if (folder == built.end()) {
            ADD_FAILURE() << where << ": names are built under \"" << name
                          << "\" while the game runs; teach this test how, so they are checked too";
            continue;
        }
        for (const std::string& n : folder->second) uses.emplace(n, where + " (built under " + name + ")");
    }
    return uses;
}

std::set<std::string> namesTheGeneratorMakes() {
    const ag::Registry reg = ag::buildRegistry();
    std::set<std::string> made;
    for (const auto& s : reg.sprites())
        if (isAssetName(s.path)) made.insert(s.path);
    for (const auto& s : reg.sounds())
        if (isAssetName(s.path)) made.insert(s.path);
    return made;
}

TEST(AssetNames, LiteralsAreReadOutsideCommentsAndCharacters) {
    const std::string src =
        "// \"Textures/InAComment\"\n"
        "/* \"Audio/InABlock\"\n \"Audio/StillInIt\" */ const char* a = \"Textures/A\";\n"
        "char q = '\"'; long n = 1'000; auto b = \"Audio/B\\\"x\";\n"
        "auto c = R\"x(Textures/\"C\")x\"; auto d = \"Textures/D\"; // \"Textures/E\"\n";
    const std::vector<Literal> got = stringLiterals(src);
    std::vector<std::string> texts;
    std::vector<int> lines;
    for (const Literal& l : got) {
        texts.push_back(l.text);
        lines.push_back(l.line);
    }
    EXPECT_EQ(texts, (std::vector<std::string>{"Textures/A", "Audio/B\\\"x", "Textures/\"C\"", "Textures/D"}));
    EXPECT_EQ(lines, (std::vector<int>{3, 4, 5, 5}));
}

TEST(AssetNames, EveryNameTheGameUsesIsMade) {
    const std::set<std::string> made = namesTheGeneratorMakes();
    const Uses used = namesTheGameUses();
    // The sources are read at all: the menu's button and the runner's first skin sprite.
    ASSERT_TRUE(used.count("Textures/UI/Button"));
    ASSERT_TRUE(used.count(skins::spritePath(0, 0)));
    std::string missing;
    for (const auto& [name, where] : used)
        if (!made.count(name)) missing += "\n  " + name + " (used at " + where + ")";
    EXPECT_EQ(missing, "") << "used but not made by tools/assetgen:" << missing;
}

TEST(AssetNames, EveryAssetMadeIsUsed) {
    const Uses used = namesTheGameUses();
    std::string unused;
    for (const std::string& name : namesTheGeneratorMakes())
        if (!used.count(name)) unused += "\n  " + name;
    EXPECT_EQ(unused, "") << "made by tools/assetgen but named nowhere in data/ or game/:" << unused;
}

} // namespace
