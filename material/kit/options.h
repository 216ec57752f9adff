// The option bits (16 and up of an element's flag word) of the element
// families. Every option test of a family with an earthwork bit also needs
// that bit; the families place their options differently.
#pragma once

#include "platform/core/types.h"

class SMaterial;

namespace kit {

enum class OptionFamily { ColumnGirder, Foundation, BearingWall, Excavation };
enum class Option { EarthWork, ExtraExcavation, SlopeExcavation, BrokenStone, LevelingConcrete, Rubble, Mirrored };

// The bit number of an option in a family; -1 when the family has none.
int OptionBit(OptionFamily family, Option option);
// The option's bit is set and, where the family has an earthwork bit and the
// option is another one, so is the earthwork bit.
bool TestOption(DWORD flag, OptionFamily family, Option option);
// The option's own bit alone.
bool TestOptionBit(DWORD flag, OptionFamily family, Option option);
// Sets or clears the option's own bit; false (nothing changed) when the
// family has no such bit or the bit already has the value.
bool SetOptionBit(DWORD& flag, OptionFamily family, Option option, bool on);

// Sets or clears bits of an element's flag word and marks the element
// updated; with refile the container first refiles the element's solids by
// the state after the change.
void ApplyOptionBits(SMaterial& m, DWORD bits, bool on, bool refile);

}  // namespace kit
