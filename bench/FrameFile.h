#pragma once
// One frame's draw list as a text file, written from the game's window and drawn again by
// the bare SDL program (BareSdl.cpp), so the bare program draws what the game drew: the same
// images at the same places and sizes, the same rects and the same texts. One item a line:
//   clear R G B
//   sprite FILE CX CY W H ROTATION FLIPX FLIPY R G B A
//   rect CX CY W H ROTATION R G B A
//   text PIXELS ALIGN CX CY ROTATION R G B A TEXT...   (to the end of the line, "\n" as \n)
//   timed [settled]      (this frame's time is reported; settled: not one of a scene's first frames)
// Positions and sizes are reference pixels (1280x720, y down), colours 0..1. A file may hold
// a run of frames, one after another: each starts at its "clear" line. When any frame is
// marked "timed", only those frames' times are reported.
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

inline void writeFrame(FILE* f, const eng::DrawList& list, bool timed = false, bool settled = false) {
    std::fprintf(f, "clear %g %g %g\n", list.clear.r, list.clear.g, list.clear.b);
    if (timed) std::fprintf(f, settled ? "timed settled\n" : "timed\n");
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

struct WrittenFrame {
    eng::DrawList list;
    bool timed = false;
    bool settled = false;
};

inline bool writeFramesFile(const std::string& path, const std::vector<WrittenFrame>& frames) {
    FILE* f = std::fopen(path.c_str(), "w");
    if (!f) return false;
    for (const WrittenFrame& frame : frames) writeFrame(f, frame.list, frame.timed, frame.settled);
    return std::fclose(f) == 0;
}

inline bool writeFrameFile(const std::string& path, const eng::DrawList& list) {
    return writeFramesFile(path, {{list}});
}

} // namespace bench
#endif
