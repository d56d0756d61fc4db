#pragma once
// The Stats screen: six numbers about the player's progress, written once at set-up as plain
// decimal text. Only the owned-skin count is computed here (skin 0 included); the others are
// kept by the runs, the play button and the tap counter.
#include "engine/core/Component.h"

namespace eng {
class Text;
struct Template;
} // namespace eng

class S_UI_Stats : public eng::Component {
public:
    void describe(eng::Fields& f) override;
    void start() override;
    void BackClicked();

    eng::ObjectRef UI_ref;
    const eng::Template* UI_More_ref = nullptr;
    eng::Ref<eng::Text> txtBest;
    eng::Ref<eng::Text> txtBestPro;
    eng::Ref<eng::Text> txtAverage;
    eng::Ref<eng::Text> txtNumGames;
    eng::Ref<eng::Text> txtNumSkins;
    eng::Ref<eng::Text> txtNumTaps;

private:
    int numSkins = 0;
};
