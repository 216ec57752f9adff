// SExtendOthers: the hollow-out parts check states of one others element,
// kept beside the building by the project store.
#pragma once

#include <vector>

#include "platform/core/object.h"
#include "platform/core/types.h"

class SExtendOthers : public CObject {
    DECLARE_SERIAL(SExtendOthers)
public:
    static constexpr DWORD kRecordVersion = 15;

    SExtendOthers() = default;
    SExtendOthers(const std::vector<int>& states, DWORD materialID) : m_dwMaterialID(materialID), m_States(states) {}

    DWORD GetObjectID() const { return m_dwMaterialID; }
    const std::vector<int>& GetHollowOutPartsCheckStates() const { return m_States; }
    void SetHollowOutPartsCheckStates(const std::vector<int>& states) { m_States = states; }
    SExtendOthers& operator=(const SExtendOthers& o) {
        if (this != &o) {
            m_dwMaterialID = o.m_dwMaterialID;
            m_States = o.m_States;
        }
        return *this;
    }

    // u32 version, u32 material ID, int n, n ints; every version reads alike.
    void Serialize(CArchive& ar) override;

private:
    DWORD m_dwMaterialID = 0x7fffffffu;
    std::vector<int> m_States;
};
