/*
 * Writes the leaderboard's texts into the widgets its template binds through describe(). The
 * loading and error states blank every row and put their message in both best lines; showBoards()
 * then fills each board by the same routine. Each widget is tested before use, so a template may
 * leave any of them out.
 */
#include "game/services/S_LeaderboardScreen.h"
#include "game/services/PlayerNames.h"

#include "engine/Engine.h"
#include "engine/data/Fields.h"
#include "engine/ui/Text.h"

void S_LeaderboardScreen::describe(eng::Fields& f) {
    f("UI_ref", UI_ref);
    f("NormalRows", NormalRows);
    f("ProRows", ProRows);
    f("NormalBest", NormalBest);
    f("ProBest", ProBest);
    f("Title", Title);
    f.method("CloseClicked", &S_LeaderboardScreen::CloseClicked);
}

// Without a bound UI_ref the component's own object is destroyed instead.
void S_LeaderboardScreen::CloseClicked() { engine().destroy(UI_ref ? UI_ref : eng::ObjectRef(&gameObject())); }

namespace {
void setAll(std::vector<eng::Ref<eng::Text>>& rows, const std::string& text) {
    for (auto& r : rows)
        if (r) r->setText(text);
}
} // namespace

void S_LeaderboardScreen::showLoading() {
    setAll(NormalRows, "");
    setAll(ProRows, "");
    for (auto* best : {&NormalBest, &ProBest})
        if (*best) (*best)->setText("Loading...");
}

void S_LeaderboardScreen::showError(const std::string& message) {
    setAll(NormalRows, "");
    setAll(ProRows, "");
    for (auto* best : {&NormalBest, &ProBest})
        if (*best) (*best)->setText(message);
}

void S_LeaderboardScreen::fill(std::vector<eng::Ref<eng::Text>>& rows, eng::Ref<eng::Text>& best,
                               const ScoreStore::Board& board, const std::string& player) {
    // The widgets set the count: rows beyond the board's entries are blanked, and entries beyond
    // the rows are not shown.
    for (size_t i = 0; i < rows.size(); ++i) {
        if (!rows[i]) continue;
        if (i >= board.top.size()) {
            rows[i]->setText("");
            continue;
        }
        const ScoreStore::Entry& e = board.top[i];
        // The number is the position in the list, so with two scores of 50 at the top the second
        // row reads "2.", while its player's rank is 1. The date keeps its first ten characters:
        // "2024-05-01 12:30:00" gives "2024-05-01".
        rows[i]->setText(std::to_string(i + 1) + ". " + shownPlayerName(e.player) + "   " + std::to_string(e.score) + "   " +
                         shownPlayerName(e.date.substr(0, 10), 10));
    }
    if (!best) return;
    // The empty name is tested first, since the other two lines both begin with the name.
    if (player.empty()) best->setText("Not signed in");
    else if (!board.best) best->setText(shownPlayerName(player) + ": no score yet");
    else best->setText(shownPlayerName(player) + ": best " + std::to_string(*board.best) + ", rank " + std::to_string(board.rank));
}

void S_LeaderboardScreen::showBoards(const ScoreStore::Board& normal, const ScoreStore::Board& pro,
                                     const std::string& player) {
    fill(NormalRows, NormalBest, normal, player);
    fill(ProRows, ProBest, pro, player);
}

void S_LeaderboardScreen::setTitle(const std::string& text) {
    if (Title) Title->setText(text);
}
