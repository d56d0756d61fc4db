#pragma once
// An updraft. Whatever enters it with a normal-mode controller on the entering collider's
// object (on a course, only the character) gets vent set, which turns its gravity upward, and
// isJumping cleared, which lets the next touch act again; leaving clears vent. There is no tag
// test, and the other modes' controllers are not touched.
#include "engine/core/Component.h"

class S_Vent : public eng::Component {
public:
    void onTriggerEnter(const eng::Contact& contact) override;
    void onTriggerExit(const eng::Contact& contact) override;
};
