#pragma once
// The witness of a room: the touch scripts that `tavrune rooms prove` found to clear it, one
// per proving time scale, kept beside the room and replayed by the tests.
//
// The file, "<room>.witness" beside "<room>.room":
//   # comment
//   scale 1 frames 130 window 6      a run at this time scale, cleared within `frames`;
//   press 40 1                       the narrowest press window, in frames, for the table;
//   press 71 9                       then its presses: DOWN-FRAME HOLD-FRAMES, in order
//   scale 3 frames 45 window 2
//   ...
#include <cstddef>
#include <string>
#include <vector>

inline constexpr float kProvingScales[] = {1.0f, 3.0f};
// A witness is a few lines; a file past this is not one.
inline constexpr size_t kMaxWitnessBytes = 1 << 20;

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
    int line = 0;  // of its "scale" line in the file it was read from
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
