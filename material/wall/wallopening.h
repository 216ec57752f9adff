// What a wall needs of the openings it hosts as children: the edge of the
// wall's plan line an opening sits on, its place along that edge (0 at the
// edge's start, 1 at its end) and the one-shot wall-thickness check of its
// next placement. The opening element implements it beside SMaterial; the
// walls find it on their children of base parts code 19.
#pragma once

class SWallOpening {
public:
    virtual ~SWallOpening() = default;
    virtual int GetSectionIndex() const = 0;
    virtual void SetSectionIndex(int index) = 0;
    virtual double GetSectionRatio() const = 0;
    virtual void SetSectionRatio(double ratio) = 0;
    virtual void SetCheckWallThickness(bool check) = 0;
};
