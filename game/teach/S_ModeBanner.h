#pragma once
// A one-line banner that names a mode's touch, on UI_ModeBanner in each mode scene. The first
// time in the process that a run enters the mode, it appears once the scene's opening wipe
// is over (`Delay` game seconds after set-up), stays `Seconds` and fades out over the last
// half second; later visits to the mode show nothing. Where the touch hints (UI_TouchHints)
// are teaching when it would appear, it gives way and goes, and the mode waits for a visit
// without them, so the first run of an install is taught by the hints alone. `Mode` names
// the mode (a letter) and `Text` is the line, on `Label`, over the dark `Backing` that keeps
// it readable on any backdrop; both fade together.
#include <string>

#include "engine/core/Component.h"

namespace eng {
class Image;
class Text;
} // namespace eng

class S_ModeBanner : public eng::Component {
public:
    static constexpr float kFade = 0.5f;

    void describe(eng::Fields& f) override;
    void start() override;
    void update() override;

    bool showing() const { return shown_ && left_ > 0; }
    // A new process as far as the banners go; for tests.
    static void ForgetModes();

    std::string Mode;
    std::string Text;
    float Delay = 0.5f;
    float Seconds = 3.5f;
    eng::Ref<eng::Text> Label;
    eng::Ref<eng::Image> Backing;

private:
    bool hintsTeach() const;
    void setAlpha(float alpha);
    float wait_ = 0;
    float left_ = 0;
    bool shown_ = false;
    eng::Color color_, backing_;
};
