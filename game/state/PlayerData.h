#pragma once
// The save record: the registry's 27 persisted fields, in the order they are written to the
// save file. Constructing one copies them from the registry at that moment; Apply() copies a
// record back. kSaveFields names each field once, for the file format, the registry bridge
// and `tavrune save show`.
#include <array>
#include <cstdint>

class PlayerData {
public:
    // Copies the 27 persisted fields from S_Instance.
    PlayerData();

    bool soundsOff;
    bool musicOff;
    int totalCoins;
    int bestScore;
    int bestScorePro;
    bool unlockedSkin1, unlockedSkin2, unlockedSkin3, unlockedSkin4, unlockedSkin5, unlockedSkin6, unlockedSkin7,
        unlockedSkin8, unlockedSkin9;
    int selectedSkinID;
    bool gift1, gift2, gift3, gift4, gift5, gift6, gift7, gift8, gift9;
    int numParties;
    int averageScore;
    int numTaps;

    // Copies the 27 fields into S_Instance; the run state and the sprites are left alone.
    void Apply() const;
};

// One persisted field: its name in the file and in the registry, and where it lives in each.
// Exactly one of the two member pointers (and of the two registry pointers) is set.
struct SaveField {
    const char* name;
    bool PlayerData::*flag;
    int PlayerData::*number;
    bool* registryFlag;
    int* registryNumber;

    bool isBoolean() const { return flag != nullptr; }
};

inline constexpr int kSaveFieldCount = 27;
extern const std::array<SaveField, kSaveFieldCount> kSaveFields;
