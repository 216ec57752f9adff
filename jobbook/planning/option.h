// The settings a formwork plan is computed with: plywood and cut-plywood
// sizes, battens in stock, opening limits, the classification with its rule
// trees and the tables of panels, pipes, supports, beams and separators.
#pragma once

#include "jobbook/planning/classify.h"
#include "jobbook/planning/module.h"
#include "jobbook/planning/panelinfo.h"
#include "jobbook/planning/supportinfo.h"
#include "jobbook/planning/tables.h"
#include "object/rect.h"
#include "platform/core/afx.h"

class SModuleLayout;

class SModuleOption : public CObject {
    DECLARE_SERIAL(SModuleOption)
public:
    SModuleOption();
    SModuleOption(const SModuleOption& o);
    explicit SModuleOption(const SModuleOption* o);
    SModuleOption& operator=(const SModuleOption& o) {
        Copy(&o);
        return *this;
    }
    void Copy(const SModuleOption* o);
    bool operator==(const SModuleOption& o) const;
    bool operator!=(const SModuleOption& o) const { return !(*this == o); }
    void Initialize();

    CSize GetPlywoodSize() const { return SModule::GetPlywoodSize(m_nPlywoodSize); }
    int GetPlywoodSizeIndex() const { return m_nPlywoodSize; }
    void SetPlywoodSizeIndex(int size) { m_nPlywoodSize = size; }
    int GetRankSize(int rank) const { return m_nRankSize[rank - 1]; }  // ranks 1-4
    void SetRankSize(int rank, int size) { m_nRankSize[rank - 1] = size; }
    int GetPlywoodThickness() const { return 12; }
    int GetModuleThickness(int type) const;
    int GetCrosspieceType() const { return m_pipes.GetCrosspieceType(); }
    bool IsTypeUsable(int type) const;

    bool IsBattenUsable() const { return (m_nBattenSizes & 0x3fffu) != 0; }
    bool IsBattenSizeUsed(int size) const { return size >= 0 && size < 14 && (m_nBattenSizes >> size & 1u) != 0; }
    void UseBattenSize(int size, bool use);
    int GetMinimumBattenSize() const;
    int GetMaximumBattenSize() const;
    int FindBattenSize(double length, bool longer) const;
    int FindBeamSize(double span) const { return m_beams.FindSize(span); }
    int FindPipeSize(int type, double length, bool longer) const { return m_pipes.FindPipeSize(type, length, longer); }
    bool FindSupportSize(double height, int& size, int& extension) const {
        return m_supports.GetInfo(height, size, extension);
    }
    void GetSeparatorLength(int& minimum, int& maximum, int kind) const;
    double GetOpeningLimit(bool slabBottom) const { return slabBottom ? m_dOpeningSlab : m_dOpeningOther; }

    DWORD GetPanelID(int kind, const CSize& size) const;
    bool GetPanelSize(int kind, DWORD id, int& sizeA, int& countA, int& sizeB, int& countB) const;
    bool GetPanelSize(int kind, DWORD id, CSize& size) const;
    // Panels for a rectangle: kind 0 wooden, 1 resin, up to two sizes with counts.
    bool GetNearlyPanel(int& kind, int sizes[2], int counts[2], const SRect2d& rect, bool firstPass, bool horizontal,
                        bool wooden, bool resin) const;

    int GetDurability(int floorType, int moduleType, int classIndex) const;
    int GetClassify(int cast, int parts, int faceType, int form) const {
        return m_classify.GetClassify(cast, parts, faceType, form);
    }
    int GetClassify(const SModuleFaceCodes& face) const { return m_classify.GetClassify(face); }
    int GetClassify(const SModuleShape& shape) const { return m_classify.GetClassify(shape); }
    bool GetClassify(SModuleClassify*& classify, SModuleLayoutInfo*& rule, int classIndex, int floorType,
                     const SModuleLayoutFace& face) {
        return m_classify.GetClassify(classify, rule, classIndex, floorType, face);
    }
    // The class of a layout and the deepest node of the rule tree its floor
    // type names that matches it.
    bool GetClassify(SModuleClassify*& classify, SModuleLayoutInfo*& rule, const SModuleLayout* layout);
    bool GetLayoutInfo(SModuleLayoutInfo*& rule, const SModuleLayout* layout) {
        SModuleClassify* classify = nullptr;
        return GetClassify(classify, rule, layout);
    }
    CString GetClassifyName(int index) const { return m_classify.GetClassifyName(index); }
    bool GetLayoutInfo(SModuleLayoutInfo*& rule, int classIndex, int floorType, const SModuleLayoutFace& face) {
        SModuleClassify* classify = nullptr;
        return GetClassify(classify, rule, classIndex, floorType, face);
    }

    SModuleClassifyList& GetClassifyList() { return m_classify; }
    const SModuleClassifyList& GetClassifyList() const { return m_classify; }
    SWoodenPanelInfo& GetWoodenPanelInfo() { return m_wooden; }
    SResinousPanelInfo& GetResinousPanelInfo() { return m_resin; }
    SPipeInfo& GetPipeInfo() { return m_pipes; }
    SSupportInfo& GetSupportInfo() { return m_supports; }
    SBeamInfo& GetBeamInfo() { return m_beams; }
    SSeparatorInfo& GetSeparatorInfo() { return m_separators; }

    void Serialize(CArchive& ar) override;

    CString m_strText;
    int m_nFurther = 0;

private:
    int m_nPlywoodSize = 2;
    int m_nRankSize[4] = {7, 5, 5, 3};
    UINT m_nBattenSizes = 0xffffffffu;
    double m_dOpeningOther = 1.0;
    double m_dOpeningSlab = 2.0;
    SModuleClassifyList m_classify;
    SWoodenPanelInfo m_wooden;
    SResinousPanelInfo m_resin;
    SPipeInfo m_pipes;
    SSupportInfo m_supports;
    SBeamInfo m_beams;
    SSeparatorInfo m_separators;
};
