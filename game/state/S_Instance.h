#pragma once
// The game's one static registry: the run in progress, the player's settings and progress,
// and the selected skin's sprites for each mode. Every scene reads and writes these fields
// directly; they outlive scene loads and last for the whole process. Reset() puts back the
// initial values (tests use it; the game never does).
#include "engine/core/Handle.h"
#include "engine/data/Sprite.h"

namespace eng {
class Time;
}

class S_Instance {
public:
    // Run state (not saved).
    static float PlayerSpeed;        // 10 while running, 0 while stopped
    static float StockedTimeScale;   // the run's time scale, carried across scene loads
    static eng::ObjectRef PreviousRoom;
    static eng::ObjectRef UI_Pause_ref;  // the overlay shown now: heads-up display or pause menu
    static int Coins;
    static int Score;
    static bool adWatched;
    static bool promod;
    static int coinPrice;

    // Settings and progress (saved, in this order).
    static bool soundsOff;
    static bool musicOff;
    static int totalCoins;
    static int bestScore;
    static int bestScorePro;
    static bool unlockedSkin1, unlockedSkin2, unlockedSkin3, unlockedSkin4, unlockedSkin5, unlockedSkin6,
        unlockedSkin7, unlockedSkin8, unlockedSkin9;
    static int selectedSkinID;
    static bool gift1, gift2, gift3, gift4, gift5, gift6, gift7, gift8, gift9;
    static int numParties;
    static int averageScore;
    static int numTaps;

    // The selected skin's sprites (not saved; rebuilt from selectedSkinID).
    static const eng::Sprite* N_FloorSprite;
    static const eng::Sprite* N_AirSprite;
    static const eng::Sprite* G_FloorSprite;
    static const eng::Sprite* G_AirSprite;
    static const eng::Sprite* T_FloorSprite;
    static const eng::Sprite* T_AirSprite;
    static const eng::Sprite* F_FloorSprite;
    static const eng::Sprite* F_AirSprite;
    static const eng::Sprite* S_FloorSprite;
    static const eng::Sprite* S_AirSprite;

    // The speed ramp, called by every mode controller once per frame right after it moves the
    // character: while running, the run's time scale grows by frame time x 0.003 and is
    // applied to the engine. Frame time is scaled, so the growth compounds.
    static void IncreaseSpeed(eng::Time& time);

    // The rank checks: the best score of that mode is above 99999. The argument is unused.
    static bool GetUserRankNormalMode(bool firstBoy);
    static bool GetUserRankProMode(bool firstBoy);

    // The bridge to the save file; defined with the save file.
    static void Save();
    static void Load();

    static void Reset();
};
