#pragma once
// Removes its object `Lifetime` game seconds after its first frame: the pickup sparkle and the
// explosion leave nothing behind. The wait stretches with the time scale and stands still at 0.
#include "engine/core/Component.h"
#include "engine/core/Coroutine.h"

class S_Expire : public eng::Component {
public:
    void describe(eng::Fields& f) override;
    void start() override;

    float Lifetime = 1;

private:
    eng::Coroutine expire();
};
