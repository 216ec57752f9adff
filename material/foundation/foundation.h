// SFoundation: the base of the detached and the strip foundation. It owns
// the earthwork solids (excavation, leveling concrete, broken stone) beside
// the body, the rubble (割栗) solid with its bottom level, the option bits of
// the foundations' flag word and the lookups in the foundation schedule.
// It is also the foundations' side of the column contract: a column's
// post-update offers itself to every foundation of its floor, and the
// foundation lowers a newly placed column onto itself.
#pragma once

#include "material/column/column.h"
#include "material/element/material.h"
#include "material/lists/foundation.h"
#include "object/base.h"

class SFoundation : public SMaterial, public SColumnConnector {
    DECLARE_SERIAL(SFoundation)

public:
    // Option bits of the flag word (they differ from the column's).
    enum : DWORD {
        kEarthWork = 1u << 16,
        kExtraExcavation = 1u << 17,
        kRubble = 1u << 18,
        kSlopeExcavation = 1u << 19,
        kBrokenStone = 1u << 20,
        kLevelingConcrete = 1u << 21,
        kMirrored = 1u << 22,  // detached foundation, in the stored record only
    };
    static constexpr double kTol = 0.0001;

    SFoundation();
    ~SFoundation() override;

    // ---- rubble ----
    SObject* GetRubbleObject() { return m_pRubbleObject; }
    const SObject* GetRubbleObject() const { return m_pRubbleObject; }
    // The rubble bottom in global coordinates.
    double GetRubbleBottom() const { return m_RubbleBottom.ToGlobal(GetBase()); }
    const LHeight& GetRubbleHeight() const { return m_RubbleBottom; }

    // ---- options ----
    bool IsEarthWork() const;
    bool IsExtraExcavated() const;
    bool IsRubble() const;
    bool IsSlopeExcavated() const;
    bool IsBrokenStone() const;       // never with rubble
    bool IsLevelingConcrete() const;  // never with rubble
    void SetEarthWork(bool on);
    void SetExcavateExtra(bool on);
    void SetExcavateSlope(bool on);
    void SetBrokenStone(bool on);
    void SetLevelingConcrete(bool on);

    // The schedule row of the element's list ID; null when there is none.
    const kivFoundationList* GetData() const;

    // ---- the foundations' own virtual operations ----
    virtual void SetRubble(bool on);
    virtual bool SetRubbleBottom(double /*z*/) { return false; }
    virtual void MakeRubbleObject(SObject* /*solid*/) const {}
    // Adjusts the foundation and the column (null: every column of the
    // floor); true when a column standing on the foundation was handled.
    virtual bool ConnectTo(SColumn* /*column*/) { return false; }
    virtual void BorderChanged() {}
    // The column contract as the column asks for it.
    void ConnectColumn(SColumn* column) override { ConnectTo(column); }

    // ---- the element interface ----
    CStringW GetListName(DWORD listID) const override;
    CStringW GetListSize(DWORD listID) const override;
    using SMaterial::GetListName;
    using SMaterial::GetListSize;
    int GetBaseParts() const override { return 2; }
    bool CancelDeleteList() override;
    bool IsUpdate() const override;
    bool IsMaking() const override;
    bool IsMakeObject(int kind) const override;
    void MakeOthersObject() override;
    bool SetFloorID(DWORD id) override;
    SObject* GetObjectW(int kind) override;
    const SObject* GetObjectW(int kind) const override;
    SMaterial& operator=(const SMaterial& o) override;

protected:
    // The earthwork settings report a change of the layer thicknesses of the
    // part index or of the work-area rows.
    bool IsEarthworkSettingsUpdated(int part) const;
    // The stamp of a rubble solid: base parts, parts, floor and its rank,
    // element and material IDs, the term from the behind flag.
    void StampRubble(SObject* solid) const;
    // SMaterial::SetParent; when accepted, the bases of the old and the new
    // parent (the floor's without one) and the element angle kept global.
    bool ChangeParent(SMaterial* oldParent, SMaterial* newParent, GBase& from, GBase& to);
    // After the element was read from a record its "before" state (the
    // outline of the last structural edit, the columns' footprints) is not
    // known: the first adjustment takes the columns of the floor as they
    // stand (their footprint cached where none is) and the foundation's
    // current outline as the state before the next edit, so that loading
    // moves no column.
    void AdoptStateAfterLoad();

    SObject* m_pEarthObjects[3] = {nullptr, nullptr, nullptr};
    SObject* m_pRubbleObject = nullptr;
    LHeight m_RubbleBottom;
    bool m_bRead = false;  // read from a record, no adjustment since

private:
    SFoundation(const SFoundation&) = delete;
};
