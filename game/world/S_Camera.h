#pragma once
// Keeps the camera a fixed distance ahead of the character, after every frame's steps (and
// after any world shift in that frame). The camera keeps its own height.
#include "engine/core/Component.h"

class S_Camera : public eng::Component {
public:
    void describe(eng::Fields& f) override;
    void lateUpdate() override;

    eng::ObjectRef Player_ref;
    float Offset_x = 0;
};
