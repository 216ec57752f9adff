// Reads arbitrary bytes as each stored table of the formwork planning. A
// damaged record may raise the archive's exception; a crash, a leak or a hang
// is a fault. What loads is stored and read back.
#include <cstdint>
#include <vector>

#include "jobbook/planning/classify.h"
#include "jobbook/planning/layoutinfo.h"
#include "jobbook/planning/option.h"
#include "jobbook/planning/panelinfo.h"
#include "jobbook/planning/supportinfo.h"
#include "jobbook/planning/tables.h"
#include "jobbook/planning/unitcost.h"
#include "jobbook/planning/weight.h"

namespace {
void Use(SModuleWeight& w) { (void)w.GetWeight(0, 13, 1200); }
void Use(SSupportInfo& s) {
    int a = 0, b = 0;
    (void)s.GetInfo(2500, a, b);
    for (int i = 0; i < s.GetSize(); ++i) (void)s.IsValidInfo(i);
    s.UseSupportSize(0, true);
}
void Use(SModuleLayoutInfo& rules) {
    SModuleLayoutInfo* rule = nullptr;
    SModuleLayoutFace face;
    face.faceType = 1;
    face.parts = 3;
    (void)rules.GetLayoutInfo(rule, face);
    SModuleLayoutInfo copy(rules);
    (void)(copy == rules);
}
// The rule tree's layouts take the option version as a second argument.
struct RuleTree : SModuleLayoutInfo {
    void Serialize(CArchive& ar) { SModuleLayoutInfo::Serialize(ar, 14); }
};
// The classification list, in the current and the older layout.
struct Classes : SModuleClassifyList {
    void Serialize(CArchive& ar) { SModuleClassifyList::Serialize(ar, 14); }
};
struct OldClasses : SModuleClassifyList {
    void Serialize(CArchive& ar) { SModuleClassifyList::SerializeOld(ar, 13); }
};
void Use(SModuleClassifyList& list) {
    SModuleFaceCodes face;
    face.cast = 1;
    const int index = list.GetClassify(face);
    SModuleClassify* c = nullptr;
    SModuleLayoutInfo* rule = nullptr;
    (void)list.GetClassify(c, rule, index, 2, SModuleLayoutFace());
    if (c) (void)c->GetDurabilityText(2, 2);
    SModuleClassifyList copy(list);
    (void)(copy == list);
}
void Use(SModuleOption& o) {
    int kind = 0, sizes[2], counts[2];
    (void)o.GetNearlyPanel(kind, sizes, counts, SRect2d(0, 0, 5000, 2000), true, true, true, true);
    (void)o.GetNearlyPanel(kind, sizes, counts, SRect2d(0, 0, 5000, 2000), false, false, true, true);
    (void)o.GetDurability(2, 0, 0);
    SModuleOption copy(o);
    (void)(copy == o);
}
void Use(SModuleUnitCost& t) {
    SModuleUnitCost::UnitCost c;
    const SModuleOption option;
    for (int type = 0; type < 14; ++type) (void)t.GetUnitCost(c, &option, type, 0x7fffffff, 1);
    if (t.GetWoodenPanelCost(c, 0, 0)) (void)t.SetWoodenPanelCost(0, 0x7fffffff, c);
    if (t.GetPlywoodCost(c, 2, 0)) (void)t.SetProcessedCostAll(2, 0, c);
}
void Use(SBeamInfo& b) { (void)b.FindSize(1500); }
void Use(SPipeInfo& p) {
    (void)p.FindPipeSize(8, 1200, true);
    (void)p.GetCrosspieceType();
    (void)p.UseType(6, true);
}
void Use(SWoodenPanelInfo& p) {
    (void)p.GetNearlyPanelType(2000, true);
    SArray<unsigned long> ids;
    if (p.GetPanelIDs(ids) > 0) (void)p.GetPanelSizeText(ids[0]);
    p.UsePanel(3, false);
}
template <class T>
void Try(const uint8_t* data, size_t size) {
    T table;
    std::vector<BYTE> bytes(data, data + size);
    CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
    try {
        CArchive ar(&file, CArchive::load);
        table.Serialize(ar);
    } catch (const CException&) {
        return;
    }
    Use(table);
    CMemFile out;
    {
        CArchive ar(&out, CArchive::store);
        table.Serialize(ar);
        ar.Close();
    }
    std::vector<BYTE> again(out.GetData(), out.GetData() + out.GetLength());
    CMemFile in(again.data(), static_cast<UINT>(again.size()));
    T back;
    CArchive ar(&in, CArchive::load);
    back.Serialize(ar);  // a store always reads back
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Try<SModuleWeight>(data, size);
    Try<SSupportInfo>(data, size);
    Try<SWoodenPanelInfo>(data, size);
    Try<SResinousPanelInfo>(data, size);
    Try<SBeamInfo>(data, size);
    Try<SPipeInfo>(data, size);
    Try<RuleTree>(data, size);
    Try<Classes>(data, size);
    Try<OldClasses>(data, size);
    Try<SModuleOption>(data, size);
    Try<SModuleUnitCost>(data, size);
    return 0;
}
