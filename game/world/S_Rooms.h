#pragma once
// Holds a room's root at the chain's height: in every frame in which the object's y is not
// exactly -2.5 it is put back to (its x, -2.5, 0).
#include "engine/core/Component.h"

class S_Rooms : public eng::Component {
public:
    // The height every room of the chain stands at.
    static constexpr float kHeight = -2.5f;
    void update() override;
};
