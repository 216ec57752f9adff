// What a building-buffer set-up reports its progress to (the program shows
// a small progress window; tests record the positions).
#pragma once

class ISetupProgress {
public:
    virtual ~ISetupProgress() = default;
    virtual void SetRange(int lower, int upper) = 0;
    virtual void SetPos(int position) = 0;
};
