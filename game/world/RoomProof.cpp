#include "game/world/RoomProof.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <optional>

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/data/Fields.h"
#include "engine/data/Resources.h"
#include "engine/platform/headless/HeadlessBackend.h"
#include "game/GameTypes.h"
#include "game/player/Tuning.h"
#include "game/state/Run.h"
#include "game/player/Modes.h"
#include "game/state/S_Instance.h"
#include "game/world/S_RoomSpawner.h"
#include "game/world/S_Rooms.h"

namespace fs = std::filesystem;

namespace {

constexpr double kFrameSeconds = 1.0 / 30.0;
constexpr float kStartX = 0.5f;
// Past the joint by this much, the character stands on the next room's entry.
constexpr float kClearedPast = 3;
// The search presses at most this far (game seconds) before the frame a run died in, with
// these hold lengths; deep enough for a jump and a glide, small enough to stay quick.
constexpr double kLookBack = 1.5;
constexpr double kHolds[] = {0, 0.15, 0.3, 0.6, 1.2};
constexpr int kMaxPresses = 8;
constexpr int kBudget = 6000;  // scripts per room and scale
constexpr int kWindowReach = 40;
// Less than this many units forward in this many game seconds is a stalled run.
constexpr float kHeadway = 0.05f;
constexpr double kStallSeconds = 0.5;

int framesFor(double gameSeconds, float scale) {
    return std::max(1, int(std::lround(gameSeconds / (kFrameSeconds * scale))));
}

std::string modeOf(const std::string& roomFile) { return fs::path(roomFile).parent_path().filename().string(); }

// Where the touch acts on a new press only (the flip mode's switch cubes count presses),
// holding adds nothing and only one-frame presses are tried. The other modes act on the level
// of the touch in every frame (a jump and glide, a gravity flip at each landing, thrust, the
// snake's hover), so every hold length is tried.
bool touchIsAnEdge(const std::string& mode) {
    const std::optional<Mode> m = mode.size() == 1 ? modeOfLetter(mode[0]) : std::nullopt;
    return m && modeInfo(*m).touchOnPress;
}

} // namespace

double proofSeconds(int frame, float scale) { return frame * kFrameSeconds * scale; }

ProofLibrary::ProofLibrary(std::string dataRoot, std::string assetRoot)
    : dataRoot_(std::move(dataRoot)), assetRoot_(std::move(assetRoot)), log_(std::make_unique<eng::Log>()),
      resources_(std::make_unique<eng::Resources>(dataRoot_, assetRoot_, *log_)) {}

ProofLibrary::~ProofLibrary() = default;

const eng::Template& ProofLibrary::room(const std::string& roomFile) const {
    auto it = rooms_.find(roomFile);
    if (it == rooms_.end()) it = rooms_.emplace(roomFile, resources_->roomTemplate(roomFile)).first;
    return it->second;
}

ProofOutcome playRoom(const std::string& dataRoot, const std::string& assetRoot, const std::string& roomFile,
                      float scale, const std::vector<Press>& presses) {
    return playRoom(ProofLibrary(dataRoot, assetRoot), roomFile, scale, presses);
}

ProofOutcome playRoom(const ProofLibrary& library, const std::string& roomFile, float scale,
                      const std::vector<Press>& presses) {
    ProofOutcome outcome;
    std::error_code ec;
    fs::path scratch = fs::temp_directory_path(ec) / "tavrune-proof";
    eng::HeadlessBackend backend(kFrameSeconds);
    eng::Engine engine(backend, eng::EngineConfig{library.dataRoot(), library.assetRoot(), scratch.string(), 1});
    engine.resources().shareStoreWith(library.resources());
    registerGameTypes(engine);
    S_Instance::Reset();
    resolveStartingSkin(engine);
    Run::SetTimeScale(scale);
    const eng::Template* room = nullptr;
    try {
        room = &library.room(roomFile);
    } catch (const eng::DataError& e) {
        outcome.error = e.what();
        return outcome;
    }
    outcome.error = engine.loadSceneNow("RoomProof_" + modeOf(roomFile));
    if (!outcome.error.empty()) return outcome;
    eng::GameObject* player = engine.find("P_Player");
    if (!player) {
        outcome.error = "the proving scene has no P_Player";
        return outcome;
    }
    if (!engine.instantiate(*room, {0, S_Rooms::kHeight, 0})) {
        outcome.error = "the room cannot be built; run tavrune rooms check on it";
        return outcome;
    }
    player->setPosition({kStartX, player->position().y, 0});

    const float goal = S_RoomSpawner::kRoomSpacing + kClearedPast;
    // Twice the frames a straight run takes, and a second more: enough for any fair room.
    const int limit = framesFor(2 * goal / double(tuning::kRunSpeed) + 1, scale);
    size_t next = 0;
    // A runner held against a face it did not die on (lifted into a ledge's corner by a vent or
    // a launch) would wait out the limit; the search looks back from where a run ended, so
    // such a run ends, failed, where it stopped making headway.
    const int stallFrames = framesFor(kStallSeconds, scale);
    float headway = player->position().x;
    int headwayFrame = 0;
    for (int frame = 0; frame < limit; ++frame) {
        bool down = next < presses.size() && frame >= presses[next].down;
        backend.setFinger(down);
        engine.frame();
        if (next < presses.size() && frame + 1 >= presses[next].down + presses[next].hold) ++next;
        outcome.frames = frame + 1;
        outcome.x = player->position().x;
        if (engine.time().timeScale() == 0) return outcome;  // died
        // Past the joint, or stopped by a portal (a death would have frozen time).
        if (outcome.x >= goal || Run::State() == RunState::Leaving) {
            outcome.cleared = true;
            return outcome;
        }
        if (outcome.x > headway + kHeadway) {
            headway = outcome.x;
            headwayFrame = frame;
        } else if (frame - headwayFrame >= stallFrames) {
            outcome.frames = headwayFrame + 1;
            return outcome;
        }
    }
    return outcome;
}

namespace {

class Search {
public:
    // `steadyClears`: only a clearing press whose neighbouring frames clear too ends the
    // search, so a witness does not rest on a single lucky frame.
    Search(const ProofLibrary& library, const std::string& room, float scale, bool steadyClears)
        : library_(library), room_(room), scale_(scale), minRun_(steadyClears ? 2 : 1) {
        for (double h : kHolds) {
            if (touchIsAnEdge(modeOf(room)) && h != 0) continue;
            int f = h == 0 ? 1 : framesFor(h, scale);
            if (std::find(holds_.begin(), holds_.end(), f) == holds_.end()) holds_.push_back(f);
        }
        lookBack_ = framesFor(kLookBack, scale);
    }

    ProofOutcome play(const std::vector<Press>& presses) {
        ++runs_;
        return playRoom(library_, room_, scale_, presses);
    }

    // Depth first: extend the script with a press before the frame it died in. Every press
    // frame and hold within reach is played; of the presses that do equally well, the middle
    // of each run of neighbouring frames is kept, so the witness stays off the edges of its
    // windows. A clearing press ends the search; otherwise the few that got farthest go on.
    bool extend(std::vector<Press>& presses, const ProofOutcome& last) {
        if (int(presses.size()) >= kMaxPresses || runs_ >= kBudget) return false;
        const int from = presses.empty() ? 0 : presses.back().down + presses.back().hold + 1;
        const int first = std::max(from, last.frames - lookBack_);
        struct Candidate {
            Press press;
            ProofOutcome outcome;
            int run = 1;  // neighbouring press frames that do as well
        };
        std::vector<Candidate> best;
        for (int hold : holds_) {
            std::vector<ProofOutcome> row;
            for (int f = first; f < last.frames; ++f) {
                presses.push_back({f, hold});
                row.push_back(play(presses));
                presses.pop_back();
                if (!row.back().error.empty()) {
                    error_ = row.back().error;
                    return false;
                }
            }
            for (size_t a = 0; a < row.size();) {
                size_t b = a;
                while (b + 1 < row.size() && row[b + 1].cleared == row[a].cleared && row[b + 1].frames == row[a].frames) ++b;
                const ProofOutcome& o = row[(a + b) / 2];
                const int run = int(b - a + 1);
                if ((o.cleared && run >= minRun_) || (!o.cleared && o.frames > last.frames))
                    best.push_back({{first + int((a + b) / 2), hold}, o, run});
                a = b + 1;
            }
        }
        std::stable_sort(best.begin(), best.end(), [](const Candidate& a, const Candidate& b) {
            if (a.outcome.cleared != b.outcome.cleared) return a.outcome.cleared;
            if (a.outcome.x != b.outcome.x) return a.outcome.x > b.outcome.x;
            return a.run > b.run;
        });
        if (!best.empty() && best.front().outcome.cleared) {
            presses.push_back(best.front().press);
            final_ = best.front().outcome;
            return true;
        }
        if (best.size() > 4) best.resize(4);
        for (const Candidate& c : best) {
            presses.push_back(c.press);
            if (extend(presses, c.outcome)) return true;
            presses.pop_back();
        }
        return false;
    }

    // How many frames press i can move earlier (dir -1) or later (1) and still clear.
    int reach(const std::vector<Press>& presses, size_t i, int dir) {
        int d = 1;
        for (; d <= kWindowReach; ++d) {
            std::vector<Press> moved = presses;
            moved[i].down += dir * d;
            int lo = i == 0 ? 0 : moved[i - 1].down + moved[i - 1].hold + 1;
            int hi = i + 1 < moved.size() ? moved[i + 1].down - moved[i].hold - 1 : 1 << 20;
            if (moved[i].down < lo || moved[i].down > hi || !play(moved).cleared) break;
        }
        return d - 1;
    }

    int runs() const { return runs_; }
    const std::string& error() const { return error_; }
    const ProofOutcome& final() const { return final_; }

private:
    const ProofLibrary& library_;
    std::string room_;
    float scale_;
    int minRun_;
    std::vector<int> holds_;
    int lookBack_ = 1;
    int runs_ = 0;
    std::string error_;
    ProofOutcome final_;
};

} // namespace

ProofResult proveRoom(const std::string& dataRoot, const std::string& assetRoot, const std::string& roomFile,
                      float scale) {
    return proveRoom(ProofLibrary(dataRoot, assetRoot), roomFile, scale);
}

ProofResult proveRoom(const ProofLibrary& library, const std::string& roomFile, float scale) {
    ProofResult result;
    result.run.scale = scale;
    // A steady witness first; a room that only clears on single frames still gets one.
    for (bool steady : {true, false}) {
        Search search(library, roomFile, scale, steady);
        std::vector<Press> presses;
        ProofOutcome first = search.play(presses);
        bool found = first.error.empty() && (first.cleared || search.extend(presses, first));
        if (found) {
            result.found = true;
            result.run.frames = first.cleared ? first.frames : search.final().frames;
            result.run.presses = presses;
            for (size_t i = 0; i < presses.size(); ++i) {
                // Its window: the down-frames in a row around it that still clear, the others
                // unchanged.
                const int earlier = search.reach(presses, i, -1);
                const int later = search.reach(presses, i, 1);
                const int w = 1 + earlier + later;
                result.run.window = i == 0 ? w : std::min(result.run.window, w);
                if (i == 0) {
                    result.firstWindow = w;
                    result.lastFirstPress = presses[0].down + later;
                }
            }
        }
        result.runs += search.runs();
        result.error = !first.error.empty() ? first.error : search.error();
        if (found || !result.error.empty()) return result;
    }
    result.error = "no clearing script found";
    return result;
}
