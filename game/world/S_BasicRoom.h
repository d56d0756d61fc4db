#pragma once
// Registers the scene's hand-placed starting room as the first room the chain destroys:
// before its first frame, the registry's PreviousRoom := PrefabRef.
#include "engine/core/Component.h"

class S_BasicRoom : public eng::Component {
public:
    void describe(eng::Fields& f) override;
    void start() override;

    eng::ObjectRef PrefabRef;
};
