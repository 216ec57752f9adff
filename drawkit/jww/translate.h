// Turning a read Jw_cad drawing into a new plan document: scale, paper,
// line widths, one line type per Jw_cad line style, one layer per Jw_cad
// layer, and lines, arcs, circles, texts, dimensions and block references
// as plan objects on those layers. Points, solids and images stay behind.
#pragma once

#include "drawkit/jww/data.h"
#include "drawkit/plan/color.h"

class SDrawkit;
class SPlanObjects;
class SPlanObject;
class SPlanLineType;

// The state of one translation: created once for the drawing and once more
// for each block reference being expanded.
class SJwwTranslator {
public:
    SJwwTranslator(const SJwwData* data, SDrawkit* plan);
    // The context of a block: same drawing, plan and ID tables, the group as
    // container, no origin, the reference's resulting scale.
    SJwwTranslator(const SJwwTranslator& outer, const SJwwBlock* block, SPlanObjects* group, double scaleX,
                   double scaleY);
    SJwwTranslator(const SJwwTranslator&) = delete;
    SJwwTranslator& operator=(const SJwwTranslator&) = delete;

    // Sets up the plan and converts the drawing's objects.
    void Translate();
    // Converts one object into the container (skipped when it cannot be).
    void Convert(const SJwwObject* object);

    // The plan line type ID of a Jw_cad pen style (none when it has none).
    DWORD LineTypeOf(BYTE penStyle) const;
    // The plan colour of a Jw_cad colour code.
    SPlanColor ColorOf(WORD code) const;
    // A plan line type made from a Jw_cad line style (unnamed; owned by the caller).
    static SPlanLineType* MakeLineType(const SJwwLineStyle& style);

    GPoint2d m_origin;
    SPlanObjects* m_pContainer = nullptr;
    double m_dScaleX = 0.0;
    double m_dScaleY = 0.0;
    DWORD m_lineTypeIDs[53];
    DWORD m_layerIDs[16][16];

private:
    bool BlockScaling() const { return m_dScaleX != 0.0 && m_dScaleY != 0.0; }
    GPoint2d Transform(const SJwwObject* object, const GPoint2d& p) const;
    // Adds the object to the container with the Jw_cad object's line type
    // and colour; false (the object deleted) when the container refuses it.
    bool Attach(SPlanObject* plan, const SJwwObject* object);
    void ConvertLine(const class SJwwLine* line);
    void ConvertArc(const class SJwwArc* arc);
    void ConvertText(const class SJwwText* text);
    void ConvertDimension(const class SJwwDimension* dim);
    void ConvertInsert(const class SJwwInsert* insert);

    const SJwwData* m_pData;
    SDrawkit* m_pPlan;
    // Block expansion: the context that expands into this one and the
    // block it expands (a block reached again inside itself is left out),
    // and the objects that block contents may still make over the whole
    // translation (bounded, as blocks can fan out over many levels).
    const SJwwTranslator* m_pOuter = nullptr;
    const SJwwBlock* m_pBlock = nullptr;
    long long m_nBudgetStore = kMaxBlockObjects;
    long long* m_pBudget = &m_nBudgetStore;

public:
    static constexpr long long kMaxBlockObjects = 2000000;
};

// A new plan document made from the drawing; the caller owns it. The window
// handle is not used.
SDrawkit* TranslateJwwToPlan(SJwwData* data, void* wnd = nullptr);
