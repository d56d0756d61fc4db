#pragma once
// A coin balance readout on a menu screen. Every frame it shows totalCoins in `Count` (when
// set: a screen whose own component already writes the label leaves it empty), and whenever
// the balance grows while it is shown (a video paid, a gift claimed) the coin `Icon` swells
// to 140 % and settles back over a third of a second, in unscaled time. The number is always
// the exact balance; only the coin moves. Spending does not pulse.
#include "engine/core/Component.h"

namespace eng {
class Text;
}

class S_CoinBalance : public eng::Component {
public:
    static constexpr float kSeconds = 1.0f / 3;
    static constexpr float kPeak = 1.4f;

    void describe(eng::Fields& f) override;
    void start() override;
    void update() override;

    eng::Ref<eng::Text> Count;
    eng::ObjectRef Icon;

private:
    int seen_ = 0;
    float left_ = 0;
};
