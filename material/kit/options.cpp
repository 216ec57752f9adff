#include "material/kit/options.h"

#include "material/element/materials.h"

namespace kit {

int OptionBit(OptionFamily family, Option option) {
    switch (family) {
    case OptionFamily::ColumnGirder:
        switch (option) {
        case Option::EarthWork: return 16;
        case Option::ExtraExcavation: return 17;
        case Option::SlopeExcavation: return 18;
        case Option::BrokenStone: return 19;
        case Option::LevelingConcrete: return 20;
        case Option::Mirrored: return 21;
        default: return -1;
        }
    case OptionFamily::Foundation:
        switch (option) {
        case Option::EarthWork: return 16;
        case Option::ExtraExcavation: return 17;
        case Option::Rubble: return 18;
        case Option::SlopeExcavation: return 19;
        case Option::BrokenStone: return 20;
        case Option::LevelingConcrete: return 21;
        case Option::Mirrored: return 22;
        default: return -1;
        }
    case OptionFamily::BearingWall:
        switch (option) {
        case Option::EarthWork: return 16;
        case Option::ExtraExcavation: return 17;
        case Option::SlopeExcavation: return 18;
        case Option::BrokenStone: return 19;
        case Option::LevelingConcrete: return 20;
        default: return -1;
        }
    case OptionFamily::Excavation:
        switch (option) {
        case Option::ExtraExcavation: return 16;
        case Option::SlopeExcavation: return 17;
        default: return -1;
        }
    }
    return -1;
}

bool TestOptionBit(DWORD flag, OptionFamily family, Option option) {
    const int bit = OptionBit(family, option);
    return bit >= 0 && (flag >> bit & 1u) != 0;
}

bool TestOption(DWORD flag, OptionFamily family, Option option) {
    if (!TestOptionBit(flag, family, option)) return false;
    if (option == Option::EarthWork || option == Option::Mirrored) return true;
    const int earth = OptionBit(family, Option::EarthWork);
    return earth < 0 || (flag >> earth & 1u) != 0;
}

bool SetOptionBit(DWORD& flag, OptionFamily family, Option option, bool on) {
    const int bit = OptionBit(family, option);
    if (bit < 0 || TestOptionBit(flag, family, option) == on) return false;
    flag = on ? (flag | (1u << bit)) : (flag & ~(1u << bit));
    return true;
}

void ApplyOptionBits(SMaterial& m, DWORD bits, bool on, bool refile) {
    const DWORD changed = on ? (m.m_dwFlag | bits) : (m.m_dwFlag & ~bits);
    if (refile && m.Materials()) {
        const DWORD old = m.m_dwFlag;
        m.m_dwFlag = changed;
        m.Materials()->UpdateObjectList(&m);
        m.m_dwFlag = old;
    }
    m.m_dwFlag = changed;
    m.SetUpdate(true);
}

}  // namespace kit
