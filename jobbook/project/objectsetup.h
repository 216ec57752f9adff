// Giving every element of a loaded building its solids: a stored solid is
// copied when the element has not been updated since it was computed, and
// made anew otherwise.
#pragma once

class SBuildingData;
class SMaterials;
class SObjectsData;

// The building's elements from its actual generated objects (else the
// standard ones, else made anew). False when the building has no input
// part, or is a database building whose input part is not opened.
bool SetupBuildingObjects(SBuildingData& building);

// The same for an element container and a source of stored solids (null:
// every solid is made). `width` elements are set up at once (1: on the
// caller's thread alone, in the container's order).
void SetupObjects(SMaterials& materials, const SObjectsData* source, int width = 1);
