// What an estimation read from a document older than version 20 needs of
// the building that holds it. Such records still carried solids, update
// tables and error logs that now belong to the building's other parts: the
// building hands them to those parts. The building implements this (it
// creates its actual generated-objects part and its error-log part before
// it loads such a record).
#pragma once

#include "platform/core/afx.h"

class SObjects;

class SEstimationOwner {
public:
    // Solid group 0, 1 or 2 of the building's actual generated-objects part;
    // null when the building has no such part.
    virtual SObjects* GetActualObjects(int group) = 0;
    // Reads update table 0, 1 or 2 of that part in its older layout (version,
    // count, records); false, nothing read, when the building has no such part.
    virtual bool SerializeOldUpdate(CArchive& ar, int table) = 0;
    // The building's error-log part reads its own record; false, nothing
    // read, when the building has no such part.
    virtual bool SerializeErrorLogs(CArchive& ar) = 0;

protected:
    ~SEstimationOwner() = default;
};
