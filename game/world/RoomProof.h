#pragma once
// Proving rooms clearable: a headless search for a touch script that carries the character
// from a room's entry to past its exit alive, and the witness files that keep the scripts.
//
// A proving run is the real runner on a fresh headless engine at 30 frames a second: the
// scene "RoomProof_<mode>" (the character standing at x 0.5 on the room's entry ground, a
// spawner whose flat room follows the joint) with the room placed at its chain position
// (0, -2.5), the run's time scale set to the proving scale as a run reaching it would have
// it. The room is cleared when the character gets 3 units past the joint alive, or enters a
// portal (the run stops without a death); it fails at a death.
//
// A witness file, "<room>.witness" beside "<room>.room":
//   # comment
//   scale 1 frames 130 window 6      a run at this time scale, cleared within `frames`;
//   press 40 1                       the narrowest press window, in frames, for the table;
//   press 71 9                       then its presses: DOWN-FRAME HOLD-FRAMES, in order
//   scale 3 frames 45 window 2
//   ...
#include <optional>
#include <string>
#include <vector>

inline constexpr float kProvingScales[] = {1.0f, 3.0f};

struct Press {
    int down = 0;  // the frame the finger goes down (0 is the first)
    int hold = 1;  // frames it stays down
    bool operator==(const Press&) const = default;
};

struct WitnessRun {
    float scale = 1;
    int frames = 0;
    int window = 0;  // narrowest press window in frames; 0 when no press is needed
    std::vector<Press> presses;
};

struct Witness {
    std::vector<WitnessRun> runs;
    const WitnessRun* at(float scale) const;
};

std::string witnessPath(const std::string& roomFile);
std::string formatScale(float scale);
// false with "file:line:column: message" when the file is missing or broken.
bool readWitness(const std::string& file, Witness& out, std::string& error);
bool writeWitness(const std::string& file, const std::string& roomName, const Witness& witness, std::string& error);

struct ProofOutcome {
    bool cleared = false;
    int frames = 0;   // frames run: to the clearing frame, or to the death
    float x = 0;      // the character's x at the end
    std::string error;  // the room or the proving scene did not load
};

// Plays one script through the real runner.
ProofOutcome playRoom(const std::string& dataRoot, const std::string& assetRoot, const std::string& roomFile,
                      float scale, const std::vector<Press>& presses);

struct ProofResult {
    bool found = false;
    WitnessRun run;
    int runs = 0;  // scripts played
    std::string error;
};

// Searches for a clearing script at `scale`, deterministically, then measures its windows.
ProofResult proveRoom(const std::string& dataRoot, const std::string& assetRoot, const std::string& roomFile,
                      float scale);
