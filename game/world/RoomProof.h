#pragma once
// Proving rooms clearable: a headless search for a touch script that carries the character
// from a room's entry to past its exit alive (kept as a witness, Witness.h).
//
// A proving run is the real runner on a fresh headless engine at 30 frames a second: the
// scene "RoomProof_<mode>" (the character standing at x 0.5 on the room's entry ground, a
// spawner whose flat room follows the joint) with the room placed at its chain position
// (0, -2.5), the run's time scale set to the proving scale as a run reaching it would have
// it. The room is cleared when the character gets 3 units past the joint alive, or enters a
// portal (the run stops without a death); it fails at a death.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/data/Resources.h"
#include "game/world/Witness.h"

namespace eng {
class Log;
}

// The data and asset folders the proving runs read, and the rooms they prove, read and parsed
// once and shared by every run (each on a fresh engine), so a search of thousands of runs does
// not read and check the same files thousands of times. The files must not change while it
// lives.
class ProofLibrary {
public:
    ProofLibrary(std::string dataRoot, std::string assetRoot);
    ~ProofLibrary();
    const std::string& dataRoot() const { return dataRoot_; }
    const std::string& assetRoot() const { return assetRoot_; }
    const eng::Resources& resources() const { return *resources_; }
    // The room file's template, built on first use; throws DataError like Resources does.
    const eng::Template& room(const std::string& roomFile) const;

private:
    std::string dataRoot_, assetRoot_;
    std::unique_ptr<eng::Log> log_;
    std::unique_ptr<eng::Resources> resources_;
    mutable std::map<std::string, eng::Template> rooms_;
};

struct ProofOutcome {
    bool cleared = false;
    int frames = 0;   // frames run: to the clearing frame, or to the death
    float x = 0;      // the character's x at the end
    std::string error;  // the room or the proving scene did not load
};

// Plays one script through the real runner.
ProofOutcome playRoom(const ProofLibrary& library, const std::string& roomFile, float scale,
                      const std::vector<Press>& presses);
ProofOutcome playRoom(const std::string& dataRoot, const std::string& assetRoot, const std::string& roomFile,
                      float scale, const std::vector<Press>& presses);

struct ProofResult {
    bool found = false;
    WitnessRun run;
    // The first press of the witness: its window, and the last frame it can go down and still
    // clear (-1 when the room needs no press). That frame, in game seconds from the entry, is
    // the quiet time a room leaves before its first obstacle.
    int firstWindow = 0;
    int lastFirstPress = -1;
    int runs = 0;  // scripts played
    std::string error;
};

// Game seconds from the entry to the start of frame `frame` of a proving run at `scale`.
double proofSeconds(int frame, float scale);

// Searches for a clearing script at `scale`, deterministically, then measures its windows.
ProofResult proveRoom(const ProofLibrary& library, const std::string& roomFile, float scale);
ProofResult proveRoom(const std::string& dataRoot, const std::string& assetRoot, const std::string& roomFile,
                      float scale);
