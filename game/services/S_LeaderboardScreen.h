#pragma once
// The local game-services client's leaderboard screen (template "UI_Leaderboard"), drawn over
// the game: both boards with the top ten and their dates, the player's best and rank on each,
// and a close button, which is its cancel button: the back key (Escape) presses it. LocalGameServices fills it in when
// the boards have been read, a frame or more after it opens.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "game/services/ScoreStore.h"

namespace eng {
class Text;
}

class S_LeaderboardScreen : public eng::Component {
public:
    void describe(eng::Fields& f) override;
    void CloseClicked();

    void showLoading();
    // `player` is empty when nobody is signed in.
    void showBoards(const ScoreStore::Board& normal, const ScoreStore::Board& pro, const std::string& player);
    void showError(const std::string& message);
    // Which boards are shown: online ones, or the local ones marked offline.
    void setTitle(const std::string& text);

    eng::ObjectRef UI_ref;
    std::vector<eng::Ref<eng::Text>> NormalRows;
    std::vector<eng::Ref<eng::Text>> ProRows;
    eng::Ref<eng::Text> NormalBest;
    eng::Ref<eng::Text> ProBest;
    eng::Ref<eng::Text> Title;

private:
    void fill(std::vector<eng::Ref<eng::Text>>& rows, eng::Ref<eng::Text>& best, const ScoreStore::Board& board,
              const std::string& player);
};
