#pragma once
// One frame's draw list as a text file, written from the game's window and drawn again by
// the bare SDL program (BareSdl.cpp), so the bare program draws what the game drew: the same
// images at the same places and sizes, the same rects and the same texts. One item a line:
//   clear R G B
//   sprite FILE CX CY W H ROTATION FLIPX FLIPY R G B A
//   rect CX CY W H ROTATION R G B A
//   text PIXELS ALIGN CX CY ROTATION R G B A TEXT...   (to the end of the line, "\n" as \n)
// Positions and sizes are reference pixels (1280x720, y down), colours 0..1. A file may hold
// a run of frames, one after another: each starts at its "clear" line.
#include <cstdio>
#include <string>
#include <vector>

namespace bench {

inline std::string escapeLine(const std::string& text) {
    std::string out;
    for (char c : text) out += c == '\n' ? std::string("\\n") : c == '\\' ? std::string("\\\\") : std::string(1, c);
    return out;
}

inline std::string unescapeLine(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size()) {
            out += text[i + 1] == 'n' ? '\n' : text[i + 1];
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

} // namespace bench

#ifdef BENCH_FRAME_FILE_WRITER
#include "engine/render/DrawList.h"

namespace bench {

inline void writeFrame(FILE* f, const eng::DrawList& list) {
    std::fprintf(f, "clear %g %g %g\n", list.clear.r, list.clear.g, list.clear.b);
    for (const eng::DrawItem& i : list.items) {
        switch (i.kind) {
        case eng::DrawItem::Kind::Sprite:
            if (!i.sprite) break;
            std::fprintf(f, "sprite %s %g %g %g %g %g %d %d %g %g %g %g\n", i.sprite->file.c_str(), i.center.x,
                         i.center.y, i.size.x, i.size.y, i.rotation, i.flipX, i.flipY, i.color.r, i.color.g, i.color.b,
                         i.color.a);
            break;
        case eng::DrawItem::Kind::Rect:
            std::fprintf(f, "rect %g %g %g %g %g %g %g %g %g\n", i.center.x, i.center.y, i.size.x, i.size.y,
                         i.rotation, i.color.r, i.color.g, i.color.b, i.color.a);
            break;
        case eng::DrawItem::Kind::Text:
            std::fprintf(f, "text %g %d %g %g %g %g %g %g %g %s\n", i.fontSize, static_cast<int>(i.align), i.center.x,
                         i.center.y, i.rotation, i.color.r, i.color.g, i.color.b, i.color.a,
                         escapeLine(i.text).c_str());
            break;
        }
    }
}

inline bool writeFramesFile(const std::string& path, const std::vector<eng::DrawList>& lists) {
    FILE* f = std::fopen(path.c_str(), "w");
    if (!f) return false;
    for (const eng::DrawList& list : lists) writeFrame(f, list);
    return std::fclose(f) == 0;
}

inline bool writeFrameFile(const std::string& path, const eng::DrawList& list) { return writeFramesFile(path, {list}); }

} // namespace bench
#endif
