/*
 * Ties each saved field's two homes, a member of the record and a static of the registry, together
 * in one table. The constructor and Apply() walk it in opposite directions. A field added to the
 * record needs a row here, or the constructor leaves it unset and Apply() passes it by.
 */
#include "game/state/PlayerData.h"

#include "game/state/S_Instance.h"

namespace {
using S = S_Instance;
using P = PlayerData;
// The pointers of the other kind stay null, which is what isBoolean() tests. The parameter types
// make a row that mixes bool and int fail to compile.
constexpr SaveField flag(const char* name, bool P::*member, bool* registry) { return {name, member, nullptr, registry, nullptr}; }
constexpr SaveField number(const char* name, int P::*member, int* registry) { return {name, nullptr, member, nullptr, registry}; }
} // namespace

// Built at compile time, so a record made during another file's start-up already finds the full
// table. The row count must match kSaveFieldCount: a missing row would be all null and be followed
// as a number.
constinit const std::array<SaveField, kSaveFieldCount> kSaveFields = {
    flag("soundsOff", &P::soundsOff, &S::soundsOff),
    flag("musicOff", &P::musicOff, &S::musicOff),
    number("totalCoins", &P::totalCoins, &S::totalCoins),
    number("bestScore", &P::bestScore, &S::bestScore),
    number("bestScorePro", &P::bestScorePro, &S::bestScorePro),
    flag("unlockedSkin1", &P::unlockedSkin1, &S::unlockedSkin1),
    flag("unlockedSkin2", &P::unlockedSkin2, &S::unlockedSkin2),
    flag("unlockedSkin3", &P::unlockedSkin3, &S::unlockedSkin3),
    flag("unlockedSkin4", &P::unlockedSkin4, &S::unlockedSkin4),
    flag("unlockedSkin5", &P::unlockedSkin5, &S::unlockedSkin5),
    flag("unlockedSkin6", &P::unlockedSkin6, &S::unlockedSkin6),
    flag("unlockedSkin7", &P::unlockedSkin7, &S::unlockedSkin7),
    flag("unlockedSkin8", &P::unlockedSkin8, &S::unlockedSkin8),
    flag("unlockedSkin9", &P::unlockedSkin9, &S::unlockedSkin9),
    number("selectedSkinID", &P::selectedSkinID, &S::selectedSkinID),
    flag("gift1", &P::gift1, &S::gift1),
    flag("gift2", &P::gift2, &S::gift2),
    flag("gift3", &P::gift3, &S::gift3),
    flag("gift4", &P::gift4, &S::gift4),
    flag("gift5", &P::gift5, &S::gift5),
    flag("gift6", &P::gift6, &S::gift6),
    flag("gift7", &P::gift7, &S::gift7),
    flag("gift8", &P::gift8, &S::gift8),
    flag("gift9", &P::gift9, &S::gift9),
    number("numParties", &P::numParties, &S::numParties),
    number("averageScore", &P::averageScore, &S::averageScore),
    number("numTaps", &P::numTaps, &S::numTaps),
};

PlayerData::PlayerData() {
    for (const SaveField& f : kSaveFields) {
        // For "totalCoins" `flag` is null, so the int branch copies S_Instance::totalCoins into
        // this record's totalCoins.
        if (f.isBoolean())
            this->*f.flag = *f.registryFlag;
        else
            this->*f.number = *f.registryNumber;
    }
}

// Only the registry is written; a record constructed straight afterwards holds the same values.
void PlayerData::Apply() const {
    for (const SaveField& f : kSaveFields) {
        if (f.isBoolean())
            *f.registryFlag = this->*f.flag;
        else
            *f.registryNumber = this->*f.number;
    }
}
