#pragma once
// A new best is celebrated, once. On the main menu screen, after its set-up: when the best
// score of the mode shown is higher than when a main menu last showed that mode in this
// process (a run that has just ended raised it), the best label counts up from the old best
// to the new one over `Seconds`, and the `Burst` template (sparks and a fanfare) plays at
// (`BurstX`, `BurstY`) in the menu's world, beside the label. The first menu of a process only
// notes the bests; a menu created again without a new best shows it as it is. Toggling pro
// mode during the count ends it (the label then shows the other mode's best).
#include <optional>

#include "engine/core/Component.h"
#include "engine/data/Resources.h"

namespace eng {
class Text;
}

class S_BestCelebration : public eng::Component {
public:
    void describe(eng::Fields& f) override;
    void start() override;
    void update() override;

    bool counting() const { return counting_; }
    // A new process as far as the celebration goes; for tests.
    static void ForgetBests();

    eng::Ref<eng::Text> Value;
    const eng::Template* Burst = nullptr;
    float BurstX = 0, BurstY = 0;
    float Seconds = 1;

private:
    bool counting_ = false;
    bool pro_ = false;
    int from_ = 0, to_ = 0;
    float elapsed_ = 0;
    static std::optional<int> shown_[2];  // normal, pro
};
