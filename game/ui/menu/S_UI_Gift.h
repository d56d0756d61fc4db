#pragma once
// The gift board: nine one-off coin gifts for milestones of the normal-mode best score.
//
// Set-up shows each gift out of reach (bestScore below its threshold: that test comes first),
// claimed, or ready; an out-of-reach or claimed gift loses its coin icon and amount label. A
// tap claims a gift only while its button shows the ready picture: it adds the reward, sets
// the gift's flag and saves before anything else can happen. bestScorePro plays no part.
#include <array>

#include "engine/core/Component.h"
#include "engine/data/Sprite.h"

namespace eng {
class Button;
class Image;
class Text;
struct Template;
} // namespace eng

class S_UI_Gift : public eng::Component {
public:
    static constexpr int kGifts = 9;
    struct Gift {
        int threshold;  // reached when bestScore is at least this
        int reward;     // coins added to totalCoins
        bool* claimed;  // its flag in the registry
    };
    // Gift 1..9 at index 0..8.
    static const std::array<Gift, kGifts>& gifts();

    void describe(eng::Fields& f) override;
    void start() override;
    // Gift1_Clicked .. Gift9_Clicked, as the buttons call them (n is 1..9).
    void GiftClicked(int n);
    template <int N>
    void GiftNClicked() { GiftClicked(N); }
    void BackClicked();

    eng::ObjectRef UI_ref;
    const eng::Template* UI_More_ref = nullptr;
    const eng::Sprite* Empty_Button_Image = nullptr;
    const eng::Sprite* No_Button_Image = nullptr;
    const eng::Sprite* Yes_Button_Image = nullptr;
    // coinN, textN, buttonN in data.
    std::array<eng::Ref<eng::Image>, kGifts> coin{};
    std::array<eng::Ref<eng::Text>, kGifts> text{};
    std::array<eng::Ref<eng::Button>, kGifts> button{};

private:
    void setPicture(int index, const eng::Sprite* sprite);
    void removeReward(int index);
};
