#pragma once
// A plain "Run over" overlay shown after a death until the revive offer takes its place: it
// shows the run's score, and its button starts a new run in the normal mode.
#include "engine/core/Component.h"

namespace eng {
class Text;
}

class S_RunOver : public eng::Component {
public:
    void describe(eng::Fields& f) override;
    void start() override;
    void RetryClicked();

    eng::ObjectRef UI_ref;
    eng::Ref<eng::Text> ScoreText;
};
