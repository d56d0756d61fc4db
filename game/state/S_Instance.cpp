/*
 * Holds the registry's static fields and gives them their starting values in one function,
 * Reset(). The definitions carry no values of their own; an initialiser below them calls Reset()
 * as the program loads, so a fresh start and a later reset agree. The speed ramp is passed on to
 * Run, which shares these fields.
 */
#include "game/state/S_Instance.h"

#include "game/player/Tuning.h"
#include "game/state/Run.h"

float S_Instance::PlayerSpeed;
float S_Instance::StockedTimeScale;
// Objects defined in one file are initialised in the order written, so these must stay above
// `initialised`, whose Reset() assigns to them.
eng::ObjectRef S_Instance::PreviousRoom;
eng::ObjectRef S_Instance::UI_Pause_ref;
int S_Instance::Coins;
int S_Instance::Score;
bool S_Instance::adWatched;
bool S_Instance::promod;
int S_Instance::coinPrice;

// From here to numTaps are the fields whose addresses kSaveFields holds.
bool S_Instance::soundsOff;
bool S_Instance::musicOff;
int S_Instance::totalCoins;
int S_Instance::bestScore;
int S_Instance::bestScorePro;
bool S_Instance::unlockedSkin1, S_Instance::unlockedSkin2, S_Instance::unlockedSkin3, S_Instance::unlockedSkin4,
    S_Instance::unlockedSkin5, S_Instance::unlockedSkin6, S_Instance::unlockedSkin7, S_Instance::unlockedSkin8,
    S_Instance::unlockedSkin9;
int S_Instance::selectedSkinID;
bool S_Instance::gift1, S_Instance::gift2, S_Instance::gift3, S_Instance::gift4, S_Instance::gift5, S_Instance::gift6,
    S_Instance::gift7, S_Instance::gift8, S_Instance::gift9;
int S_Instance::numParties;
int S_Instance::averageScore;
int S_Instance::numTaps;

// Borrowed pointers: Reset() sets them to null and frees nothing.
const eng::Sprite* S_Instance::N_FloorSprite;
const eng::Sprite* S_Instance::N_AirSprite;
const eng::Sprite* S_Instance::G_FloorSprite;
const eng::Sprite* S_Instance::G_AirSprite;
const eng::Sprite* S_Instance::T_FloorSprite;
const eng::Sprite* S_Instance::T_AirSprite;
const eng::Sprite* S_Instance::F_FloorSprite;
const eng::Sprite* S_Instance::F_AirSprite;
const eng::Sprite* S_Instance::S_FloorSprite;
const eng::Sprite* S_Instance::S_AirSprite;

namespace {
// Initial values, set before anything can read them.
const bool initialised = (S_Instance::Reset(), true);
} // namespace

// Saved progress is cleared along with the run, so a loaded record has to be applied after this
// call, not before it.
void S_Instance::Reset() {
    PlayerSpeed = tuning::kRunSpeed;
    StockedTimeScale = 1.0f;
    PreviousRoom = nullptr;
    UI_Pause_ref = nullptr;
    Coins = 0;
    Score = 0;
    adWatched = false;
    promod = false;
    coinPrice = Run::kFirstRevivePrice;
    soundsOff = musicOff = false;
    totalCoins = bestScore = bestScorePro = 0;
    unlockedSkin1 = unlockedSkin2 = unlockedSkin3 = unlockedSkin4 = unlockedSkin5 = unlockedSkin6 = unlockedSkin7 =
        unlockedSkin8 = unlockedSkin9 = false;
    selectedSkinID = 0;
    gift1 = gift2 = gift3 = gift4 = gift5 = gift6 = gift7 = gift8 = gift9 = false;
    numParties = averageScore = numTaps = 0;
    N_FloorSprite = N_AirSprite = G_FloorSprite = G_AirSprite = T_FloorSprite = T_AirSprite = F_FloorSprite =
        F_AirSprite = S_FloorSprite = S_AirSprite = nullptr;
    // Without this the speed would be back at running while Run could still be Dead, and Die()
    // would then refuse the next death.
    Run::Reset();
}

void S_Instance::IncreaseSpeed(eng::Time& time) { Run::Ramp(time); }

// The argument is ignored. The rank starts at 100000, since a best score of exactly 99999 gives
// false; the pro test has the same limit on its own best score.
bool S_Instance::GetUserRankNormalMode(bool) { return bestScore > 99999; }
bool S_Instance::GetUserRankProMode(bool) { return bestScorePro > 99999; }
