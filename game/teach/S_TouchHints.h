#pragma once
// The first lesson, on the hint panel of a normal-mode scene (UI_TouchHints): while the
// player has played no run before this one (numParties at most 1: the play button counts the
// run as it starts it), the panel beside the character shows "Tap to jump" with a finger and
// the space bar, then, once the character has jumped, "Hold to glide", and goes once it has
// glided. A lesson learned stays learned for the process, so a revive does not teach the jump
// again. For anyone who has played before, the panel removes itself at set-up.
#include "engine/core/Component.h"

namespace eng {
class Text;
}

class S_TouchHints : public eng::Component {
public:
    void describe(eng::Fields& f) override;
    void start() override;
    void update() override;

    // Which lesson shows: 0 jump, 1 glide, 2 none (the panel is gone).
    int lesson() const { return lesson_; }
    bool teaching() const { return lesson_ < kLessonCount; }
    // A new process as far as the lessons go; for tests.
    static void ForgetLessons();

    eng::Ref<eng::Text> Label;

private:
    static constexpr int kLessonCount = 2;
    void show(int lesson);
    int lesson_ = 0;
    int seen_ = 0;  // the cue count the current lesson waits to see rise
    static int learned_;  // lessons learned in this process
};
