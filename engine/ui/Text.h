#pragma once
// A label drawn in the one game font. The text sits on the left edge, the centre or the right
// edge of its object's UI rect (by "align"), vertically centred in it, and never runs out of
// it: a text too wide for the rect is wrapped at spaces when it may wrap and the lines fit the
// rect's height, and otherwise drawn smaller (TextMetrics.h). A '\n' starts a new line.
//
// Data: "text" (string), "fontSize" (reference pixels, default 32; LOOK.md asks for at least
// 24, and a smaller size is logged when the object wakes), "color" (default white),
// "align" ("left", "center" or "right"; default "center"), "wrap" (bool, default false: a
// label of one line).
#include <string>

#include "engine/core/Math.h"
#include "engine/render/DrawList.h"
#include "engine/render/Graphic.h"

namespace eng {

class Text : public Graphic {
public:
    static constexpr float kMinimumFontSize = 24;

    const std::string& text() const { return text_; }
    // Costs a comparison when the text is unchanged: labels are set every frame.
    void setText(std::string text) {
        if (text != text_) text_ = std::move(text);
    }
    float fontSize() const { return fontSize_; }
    void setFontSize(float size) { fontSize_ = size; }
    TextAlign align() const { return align_; }
    void setAlign(TextAlign align) { align_ = align; }
    bool wrap() const { return wrap_; }
    void setWrap(bool wrap) { wrap_ = wrap; }
    Color color() const override { return color_; }
    void setColor(Color c) override { color_ = c; }

    void describe(Fields& f) override;
    void awake() override;

private:
    std::string text_;
    float fontSize_ = 32;
    TextAlign align_ = TextAlign::Center;
    bool wrap_ = false;
    Color color_;
};

} // namespace eng
