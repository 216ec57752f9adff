// A drawing that holds every entity kind the reader and writer know, with
// tables and blocks, and a canonical text listing of a drawing's values
// (tables, blocks with their entities, entities) for comparing drawings.
#pragma once

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

#include "drawkit/dxf/dxfarc.h"
#include "drawkit/dxf/dxfattribute.h"
#include "drawkit/dxf/dxfblock.h"
#include "drawkit/dxf/dxfdata.h"
#include "drawkit/dxf/dxfdimension.h"
#include "drawkit/dxf/dxfdimstyle.h"
#include "drawkit/dxf/dxfhatch.h"
#include "drawkit/dxf/dxfinsert.h"
#include "drawkit/dxf/dxfmtext.h"
#include "drawkit/dxf/dxfplain.h"
#include "drawkit/dxf/dxfpolyline.h"
#include "drawkit/dxf/dxfrecords.h"
#include "drawkit/dxf/dxfspline.h"
#include "drawkit/dxf/dxftables.h"
#include "drawkit/dxf/dxftext.h"

namespace dxfsample {

// Every character as wide as the font is high: wrapping and frames of
// multiline texts do not depend on the fonts of the machine.
class FixedMeasure : public SDxfTextMeasure {
public:
    double GetExtent(const char16_t*, int length) const override { return 1000.0 * length; }
};
inline std::unique_ptr<SDxfTextMeasure> MakeFixedMeasure(const CString&) { return std::make_unique<FixedMeasure>(); }

// Installs the fixed measure for the life of the object.
class FixedMeasureScope {
public:
    FixedMeasureScope() : old_(SetDxfTextMeasureMaker(&MakeFixedMeasure)) {}
    ~FixedMeasureScope() { SetDxfTextMeasureMaker(old_); }
    FixedMeasureScope(const FixedMeasureScope&) = delete;
    FixedMeasureScope& operator=(const FixedMeasureScope&) = delete;

private:
    SDxfTextMeasureMaker old_;
};

inline GFrame2d Frame(std::initializer_list<GPoint2d> points, bool loop) {
    GFrame2d f;
    for (const auto& p : points) f.Add(p);
    f.SetLoop(loop);
    return f;
}

// Which kinds an output flavour writes as themselves (the others become
// other entities: ellipses, splines and polylines lines or polylines,
// multiline texts single-line texts, hatches blocks of lines, and in the
// Jw_cad flavour inserts and dimensions the pieces of their blocks).
enum Kind : unsigned {
    kPlain = 0x1,       // LINE, POINT, SOLID, 3DFACE, ARC, CIRCLE, plain TEXT
    kCodedText = 0x2,   // TEXT with control codes
    kEllipse = 0x4,     // ELLIPSE
    kPolyline = 0x8,    // POLYLINE
    kLwPolyline = 0x10, // LWPOLYLINE
    kSpline = 0x20,     // SPLINE
    kMText = 0x40,      // MTEXT
    kHatch = 0x80,      // HATCH
    kBlocks = 0x100,    // BLOCK, INSERT with ATTRIB, ATTDEF, DIMENSION
    kEvery = 0x1ff,
};
inline unsigned NativeKinds(int version) {
    switch (version) {
        case 0: return kPlain;
        case 256: return kPlain | kCodedText | kPolyline | kBlocks;
        case 257: return kEvery & ~(kLwPolyline | kHatch);
        default: return kEvery;
    }
}

// Tables, two blocks (one with an attribute definition, one holding the
// lines and text of a dimension) and one or more entities of each kind.
inline void BuildEveryEntity(SDxfData& data, unsigned kinds = kEvery) {
    auto* dashed = new SDxfLineType(u"DASHED", u"破線");
    SArray<double> dashes;
    dashes.Add(5.0);
    dashes.Add(-2.5);
    dashed->SetDash(dashes);
    data.GetTable(DXF_TABLE_LTYPE)->Add(dashed);
    auto* wall = new SDxfLayer(u"壁", u"DASHED", SDxfColor(3));
    wall->SetLock(true);
    data.GetTable(DXF_TABLE_LAYER)->Add(wall);
    data.GetTable(DXF_TABLE_LAYER)->Add(new SDxfLayer(u"NOTE", u"CONTINUOUS", SDxfColor(5)));
    auto* off = new SDxfLayer(u"OFF", u"CONTINUOUS", SDxfColor(8));
    off->SetHide(true);
    off->SetFreeze(true);
    data.GetTable(DXF_TABLE_LAYER)->Add(off);
    data.GetTable(DXF_TABLE_STYLE)->Add(new SDxfStyle(u"MINCHO", 0.0, u"txt", u"msmincho", 0.9, SRadian(15.0)));
    data.GetTable(DXF_TABLE_DIMSTYLE)->Add(new SDxfDimStyle(u"STANDARD", 2.5, 0.02, 1.0, 0.5));

    if (kinds & kBlocks) {
        auto* door = new SDxfBlock(u"door", GPoint3d(10, 0, 0), u"0", u"", SDxfColor(256));
        data.Add(door);
        door->Add(new SDxfLine(10, 0, 20, 0, u"0", u"BYBLOCK", 0));
        door->Add(new SDxfArc(GPoint3d(10, 0, 0), 10.0, SRadian(0.0), SRadian(90.0), u"0", u"", 256));
        door->Add(new kivDxfBlock(u"D1", u"NO", u"番号", GPoint3d(12, 2, 0), 0, u"0", u"", 256));

        // A block holding an insert of another block and entities of the
        // other kinds the flavour keeps.
        auto* nest = new SDxfBlock(u"NEST", GPoint3d(-5, -5, 0), u"0", u"", SDxfColor(256));
        data.Add(nest);
        nest->Add(new SDxfInsert(u"DOOR", GPoint3d(0, 0, 0), SRadian(45.0), 0.5, u"0", u"", 0));
        nest->Add(new SDxfPoint(1, 2, 0, u"0", 0));
        nest->Add(new SDxfSolid(GPoint3d(0, 0, 0), GPoint3d(2, 0, 0), GPoint3d(0, 2, 0), u"0", 0));
        if (kinds & kMText) {
            auto* note = new SDxfMultiText(u"block\\Ptext", GPoint3d(3, 3, 0), 5, u"0", u"", 0);
            note->SetHeight(1.5);
            nest->Add(note);
        }
        if (kinds & kEllipse)
            nest->Add(new SDxfArc(GPoint3d(9, 9, 0), 2.0, 6.0, SRadian(10.0), SRadian(30.0), SRadian(200.0), u"0",
                                  u"", 0));
        if (kinds & kLwPolyline)
            nest->Add(new SDxfLWPolyline(Frame({GPoint2d(0, 0), GPoint2d(4, 0), GPoint2d(4, 4)}, false), u"0", u"", 0));
        if (kinds & kSpline) {
            GPoints3d fit;
            fit.Add(GPoint3d(0, 0, 0));
            fit.Add(GPoint3d(5, 5, 0));
            fit.Add(GPoint3d(10, 0, 0));
            nest->Add(new SDxfSpline(fit, false, u"0", u"", 0));
        }
        if (kinds & kHatch) {
            auto* fill = new SDxfHatching(
                u"SOLID", Frame({GPoint2d(0, 0), GPoint2d(3, 0), GPoint2d(3, 3), GPoint2d(0, 3)}, true), u"0", u"", 0);
            fill->SetSolid(true);
            nest->Add(fill);
        }

        auto* dimBlock = new SDxfBlock(u"*D0", GPoint3d(0, 0, 0), SDxfBlock::kAnonymous, u"0", u"", SDxfColor(256));
        data.Add(dimBlock);
        dimBlock->Add(new SDxfLine(0, 20, 100, 20, u"0", u"", 0));
        auto* dimText = new SDxfText(u"100", GPoint3d(50, 21, 0), 0, u"0", u"", 0);
        dimText->SetHeight(2.5);
        dimBlock->Add(dimText);
    }

    if (kinds & kPlain) {
        data.Add(new SDxfLine(GPoint3d(0, 0, 0), GPoint3d(1000, 0, 5), u"壁", u"DASHED", 256));
        data.Add(new SDxfPoint(12.5, -7.25, 0.0, u"NOTE", 2));
        data.Add(new SDxfSolid(GPoint3d(0, 0, 0), GPoint3d(1, 0, 0), GPoint3d(1, 1, 0), GPoint3d(0, 1, 0), u"0", 2));
        data.Add(new SDxfSolid(GPoint3d(5, 0, 0), GPoint3d(6, 0, 0), GPoint3d(6, 1, 0), u"壁", 256));
        auto* face =
            new SDxf3DFace(GPoint3d(0, 0, 1), GPoint3d(4, 0, 1), GPoint3d(4, 3, 2), GPoint3d(0, 3, 2), u"0", 4);
        face->SetEdgeFlags(5);
        data.Add(face);
        auto* plain = new SDxfText(u"X1", GPoint3d(-10, -20, 0), 0, u"NOTE", u"MINCHO", 7);
        plain->SetHeight(2.5);
        data.Add(plain);
        data.Add(new SDxfArc(GPoint3d(500, 500, 0), 250.0, SRadian(350.0), SRadian(10.0), u"0", u"DASHED", 1));
        data.Add(new SDxfArc(GPoint3d(-40, 30, 0), 30.0, SRadian(0.0), SRadian(0.0), u"壁", u"", 256));
        auto* paper = new SDxfLine(GPoint3d(1, 2, 0), GPoint3d(3, 4, 0), u"OFF", u"", 0);
        paper->SetPaperSpace(1);
        data.Add(paper);
    }
    if (kinds & kCodedText) {
        auto* text = new SDxfText(u"通り芯 X1 (50%%d)", GPoint3d(10, 20, 0), 513, u"NOTE", u"MINCHO", 7);
        text->SetHeight(3.5);
        text->SetAngle(SRadian(30.0));
        data.Add(text);
    }
    if (kinds & kCodedText) {
        auto* right = new SDxfText(u"右上", GPoint3d(-30, 40, 0), 0x302, u"NOTE", u"", 256);
        right->SetHeight(2.0);
        right->SetRatio(0.8);
        data.Add(right);
    }
    if (kinds & kMText) {
        auto* mtext = new SDxfMultiText(u"一行目\\P2nd line", GPoint3d(200, 100, 0), 7, u"NOTE", u"MINCHO", 1);
        mtext->SetHeight(5.0);
        data.Add(mtext);
        // Longer than one group of 250 characters, turned and wrapped.
        std::u16string letters;
        for (int i = 0; i < 600; ++i) letters += static_cast<char16_t>(u'a' + i % 26);
        auto* chunks = new SDxfMultiText(letters.c_str(), GPoint3d(0, -100, 0), 5, u"0", u"", 256);
        chunks->SetHeight(2.0);
        chunks->SetWidth(100.0);
        chunks->SetVector(SRadian(90.0 + 30.0));
        data.Add(chunks);
    }
    if (kinds & kEllipse) {
        data.Add(
            new SDxfArc(GPoint3d(300, -50, 0), 40.0, 16.0, SRadian(30.0), SRadian(0.0), SRadian(0.0), u"0", u"", 6));
        data.Add(new SDxfArc(GPoint3d(300, 50, 0), 40.0, 16.0, SRadian(0.0), SRadian(45.0), SRadian(180.0), u"0",
                             u"", 256));
    }
    GFrame2d frame = Frame({GPoint2d(0, 0), GPoint2d(100, 0), GPoint2d(100, 100)}, true);
    frame.InsertCircle(1, GPoint2d(120, 50), 1.0);
    if (kinds & kLwPolyline) data.Add(new SDxfLWPolyline(frame, u"壁", u"", 256));
    if (kinds & kPolyline) {
        frame.SetLoop(false);
        data.Add(new SDxfPolyline(frame, u"0", u"", 4));
        auto* wide = new SDxfPolyline(Frame({GPoint2d(0, 200), GPoint2d(50, 200), GPoint2d(50, 250)}, true), u"0",
                                      u"DASHED", 256);
        wide->SetWidth(0.5);
        data.Add(wide);
    }
    if (kinds & kSpline) {
        GPoints3d fit;
        fit.Add(GPoint3d(0, 0, 0));
        fit.Add(GPoint3d(30, 40, 0));
        fit.Add(GPoint3d(60, 0, 0));
        fit.Add(GPoint3d(90, 30, 0));
        data.Add(new SDxfSpline(fit, false, u"0", u"", 3));
        data.Add(new SDxfSpline(fit, true, u"0", u"", 256));
    }
    if (kinds & kHatch) {
        auto* solid = new SDxfHatching(
            u"SOLID", Frame({GPoint2d(500, 0), GPoint2d(600, 0), GPoint2d(600, 80), GPoint2d(500, 80)}, true), u"壁",
            u"", 256);
        solid->SetSolid(true);
        data.Add(solid);
        auto* pattern = new SDxfHatching(
            u"ANSI31", Frame({GPoint2d(700, 0), GPoint2d(760, 0), GPoint2d(760, 40), GPoint2d(700, 40)}, true), u"0",
            u"", 1);
        pattern->m_hatchings.Add(kivDxfHatching(GPoint2d(-2.2450640303, 2.2450640303), GPoint2d(0, 0), SRadian(45.0)));
        data.Add(pattern);
        auto* dashed = new SDxfHatching(
            u"DASH", Frame({GPoint2d(800, 0), GPoint2d(850, 0), GPoint2d(850, 30)}, true), u"壁", u"", 256);
        kivDxfHatching dash(GPoint2d(0, 4), GPoint2d(1, 1), SRadian(0.0));
        dash.m_dashes.Add(5.0);
        dash.m_dashes.Add(-2.5);
        dash.m_dashes.Add(0.0);
        dash.m_dashes.Add(-2.5);
        dashed->m_hatchings.Add(dash);
        dashed->m_hatchings.Add(kivDxfHatching(GPoint2d(-4, 0), GPoint2d(0, 0), SRadian(90.0)));
        dashed->SetScale(2.0);
        data.Add(dashed);
    }
    if (kinds & kBlocks) {
        auto* dim = new SDxfDimension(GPoint3d(0, 0, 0), GPoint3d(100, 0, 0), GPoint3d(50, 20, 0), SRadian(0.0),
                                      GPoint3d(50, 21, 0), u"NOTE", u"", 256);
        dim->SetBlock(u"*D0");
        dim->SetText(u"<>");
        dim->SetTextHeight(2.5);
        dim->SetDimRatio(50.0);
        data.Add(dim);

        auto* angle = new SDxfDimension(GPoint3d(10, 0, 0), GPoint3d(0, 10, 0), GPoint3d(0, 0, 0), 5.0,
                                        GPoint3d(4, 4, 0), u"NOTE", u"", 2);
        angle->SetBlock(u"*D0");
        data.Add(angle);

        auto* stretched = new SDxfInsert(u"DOOR", GPoint3d(300, 300, 0), u"0", u"", 256);
        stretched->SetRatio(GPoint3d(2, 3, 1));
        stretched->SetAngle(SRadian(15.0));
        data.Add(stretched);

        auto* insert = new SDxfInsert(u"DOOR", GPoint3d(100, 50, 0), SRadian(90.0), 2.0, u"壁", u"", 256);
        insert->Add(new kivDxfInsert(u"D-12", u"NO", GPoint3d(104, 52, 0), 0, u"壁", u""));
        data.Add(insert);
        auto* nested = new SDxfInsert(u"NEST", GPoint3d(-200, 0, 0), u"NOTE", u"", 3);
        nested->SetColumns(2);
        nested->SetRows(3);
        nested->SetColumnWidth(20.0);
        nested->SetRowHeight(15.0);
        data.Add(nested);
    }
}

// Numbers to four decimals, -0 written as 0.
inline std::string Num(double v) {
    char buf[64];
    if (std::fabs(v) < 5e-5) v = 0.0;
    std::snprintf(buf, sizeof buf, "%.4f", v);
    return buf;
}
inline std::string Pt(const GPoint3d& p) { return Num(p.x) + "," + Num(p.y) + "," + Num(p.z); }
inline std::string Pt(const GPoint2d& p) { return Num(p.x) + "," + Num(p.y); }
inline std::string Deg(const SRadian& a) { return Num(a.GetAngle()); }
inline std::string Str(const CString& s) { return "'" + s.ToUtf8() + "'"; }

inline std::string DumpFrame(const GFrame2d& f) {
    std::string s = " loop=" + std::to_string(f.IsLoop()) + " n=" + std::to_string(f.GetSize());
    for (int i = 0; i < f.GetSize(); ++i) {
        s += " " + Pt(f.GetPoint(i));
        if (f.IsCircle(i)) s += "(" + Pt(f.GetPassPoint(i)) + " r" + Num(f.GetRadius(i)) + ")";
    }
    return s;
}

// One line for an entity (and further lines for what it owns).
inline std::string DumpEntity(const SDxfObject* o) {
    if (!o) return "null\n";
    std::string s = o->GetRuntimeClass()->m_lpszClassName;
    s += " layer=" + Str(o->GetLayer()) + " ltype=" + Str(o->GetLineType()) +
         " color=" + std::to_string(static_cast<int>(o->GetColor())) + " paper=" + std::to_string(o->GetPaperSpace());
    if (auto* l = dynamic_cast<const SDxfLine*>(o)) {
        s += " " + Pt(l->GetStart()) + " " + Pt(l->GetEnd());
    } else if (auto* p = dynamic_cast<const SDxfPoint*>(o)) {
        s += " " + Pt(p->GetPosition());
    } else if (auto* f = dynamic_cast<const SDxfFace*>(o)) {
        for (int i = 0; i < 4; ++i) s += " " + Pt(f->GetPoint(i));
        if (auto* f3 = dynamic_cast<const SDxf3DFace*>(o)) s += " edges=" + std::to_string(f3->GetEdgeFlags());
    } else if (auto* t = dynamic_cast<const SDxfText*>(o)) {
        s += " text=" + Str(t->GetText()) + " style=" + Str(t->GetStyle()) + " at=" + Pt(t->GetPosition()) +
             " base=" + std::to_string(t->GetBase()) + " h=" + Num(t->GetHeight()) + " ratio=" + Num(t->GetRatio()) +
             " angle=" + Deg(t->GetAngle()) + " oblique=" + Deg(t->GetGradient());
        if (t->GetGeneration() != 0) s += " mirror=" + std::to_string(t->GetGeneration());
        if (auto* a = dynamic_cast<const kivDxfBlock*>(o))
            s += " tag=" + Str(a->GetKeyText()) + " prompt=" + Str(a->GetComment());
        if (auto* a = dynamic_cast<const kivDxfInsert*>(o)) s += " tag=" + Str(a->GetKeyText());
    } else if (auto* m = dynamic_cast<const SDxfMultiText*>(o)) {
        s += " text=" + Str(m->GetText()) + " style=" + Str(m->GetStyle()) + " at=" + Pt(m->GetPosition()) +
             " base=" + std::to_string(m->GetBase()) + " h=" + Num(m->GetHeight()) + " w=" + Num(m->GetWidth()) +
             " dir=" + Num(m->GetVector().x) + "," + Num(m->GetVector().y) +
             " flow=" + std::to_string(m->GetTextDirection());
    } else if (auto* a = dynamic_cast<const SDxfArc*>(o)) {
        // An ellipse whose y radius is the longer one is written (and read
        // back) turned by -90 degrees with its radii swapped: listed so.
        const bool turn = a->GetRadiusY() > a->GetRadiusX() + 0.0001;
        const SRadian shift(turn ? 90.0 : 0.0);
        s += " c=" + Pt(a->GetCenter()) + " rx=" + Num(turn ? a->GetRadiusY() : a->GetRadiusX()) +
             " ry=" + Num(turn ? a->GetRadiusX() : a->GetRadiusY()) + " rot=" + Deg(a->GetAngle() - shift) +
             " from=" + Deg(a->GetStart() + shift) + " to=" + Deg(a->GetEnd() + shift);
    } else if (auto* pl = dynamic_cast<const SDxfPolyline*>(o)) {
        s += DumpFrame(pl->GetFrame()) + " width=" + Num(pl->GetWidth());
    } else if (auto* sp = dynamic_cast<const SDxfSpline*>(o)) {
        s += " flags=" + std::to_string(sp->GetFlags()) + " fit";
        for (int i = 0; i < sp->GetFitPoints().GetSize(); ++i) s += " " + Pt(sp->GetFitPoints()[i]);
        s += " control";
        for (int i = 0; i < sp->GetControlPoints().GetSize(); ++i) s += " " + Pt(sp->GetControlPoints()[i]);
    } else if (auto* h = dynamic_cast<const SDxfHatching*>(o)) {
        s += " name=" + Str(h->GetName()) + " solid=" + std::to_string(h->IsSolid()) +
             " scale=" + Num(h->GetScale()) + DumpFrame(h->m_frame) + " angle=" + Deg(h->m_frame.GetAngle());
        for (int i = 0; i < h->m_hatchings.GetSize(); ++i) {
            const kivDxfHatching& l = h->m_hatchings[i];
            s += " [" + Deg(l.m_angle) + " " + Pt(l.m_base) + " " + Pt(l.m_offset);
            for (int j = 0; j < l.m_dashes.GetSize(); ++j) s += " " + Num(l.m_dashes[j]);
            s += "]";
        }
    } else if (auto* d = dynamic_cast<const SDxfDimension*>(o)) {
        s += " type=" + std::to_string(d->GetType()) + " angle=" + Deg(d->GetAngle()) + " c=" + Pt(d->GetCenter()) +
             " 1=" + Pt(d->GetStart()) + " 2=" + Pt(d->GetEnd()) + " pass=" + Pt(d->GetPass()) +
             " e1=" + Pt(d->GetStartEdge()) + " e2=" + Pt(d->GetEndEdge()) + " textpos=" + Pt(d->GetTextPos()) +
             " block=" + Str(d->GetBlock()) + " at=" + Pt(d->GetBlockPosition()) + " style=" + Str(d->GetDimStyle()) +
             " text=" + Str(d->GetText()) + " th=" + Num(d->GetTextHeight()) + " scale=" + Num(d->GetDimScale()) +
             " ratio=" + Num(d->GetDimRatio());
    } else if (auto* in = dynamic_cast<const SDxfInsert*>(o)) {
        s += " block=" + Str(in->GetBlock()) + " at=" + Pt(in->GetPosition()) + " k=" + Pt(in->GetRatio()) +
             " angle=" + Deg(in->GetAngle()) + " grid=" + std::to_string(in->GetColumns()) + "x" +
             std::to_string(in->GetRows()) + " " + Num(in->GetColumnWidth()) + "," + Num(in->GetRowHeight());
        for (int i = 0; i < in->GetSize(); ++i) {
            std::string child = DumpEntity((*in)[i]);
            child.pop_back();
            s += "\n  " + child;
        }
    }
    return s + "\n";
}

// The entities of a drawing.
inline std::string DumpEntities(const SDxfData& data) {
    std::string s;
    for (int i = 0; i < data.GetSize(); ++i) s += DumpEntity(data[i]);
    return s;
}

// Tables, blocks and entities of a drawing; the entries that writing adds
// (STANDARD style, line types, layer 0, space blocks) are listed like the others.
inline std::string Dump(const SDxfData& data) {
    std::string s;
    for (int i = 0; i < data.GetLineTypeSize(); ++i) {
        const SDxfLineType* t = data.GetLineType(i);
        s += "LTYPE " + Str(t->GetName()) + " " + Str(t->GetComment());
        for (int j = 0; j < t->GetDashSize(); ++j) s += " " + Num(t->GetDash(j));
        s += "\n";
    }
    for (int i = 0; i < data.GetLayerSize(); ++i) {
        const SDxfLayer* l = data.GetLayer(i);
        // Writing sets the flag 0x40 of every layer.
        s += "LAYER " + Str(l->GetName()) + " " + Str(l->GetLineType()) + " " +
             std::to_string(static_cast<int>(l->GetColor())) + " flags=" + std::to_string(l->GetFlags() & ~0x40) +
             "\n";
    }
    for (int i = 0; i < data.GetStyleSize(); ++i) {
        const SDxfStyle* t = data.GetStyle(i);
        s += "STYLE " + Str(t->GetName()) + " " + Str(t->GetSingleByteFont()) + " " + Str(t->GetDoubleByteFont()) +
             " h=" + Num(t->GetHeight()) + " ratio=" + Num(t->GetRatio()) + " oblique=" + Deg(t->GetGradient()) + "\n";
    }
    for (int i = 0; i < data.GetDimStyleSize(); ++i) {
        const SDxfDimStyle* d = data.GetDimStyle(i);
        s += "DIMSTYLE " + Str(d->GetName()) + " th=" + Num(d->GetTextHeight()) + " scale=" + Num(d->GetDimScale()) +
             " arrow=" + Num(d->GetArrowSize()) + " gap=" + Num(d->GetGap()) + "\n";
    }
    for (int i = 0; i < data.GetBlockSize(); ++i) {
        const SDxfBlock* b = data.GetBlock(i);
        s += "BLOCK " + Str(b->GetName()) + " type=" + std::to_string(b->GetType()) + " at=" + Pt(b->GetPosition()) +
             " layer=" + Str(b->GetLayer()) + "\n";
        for (int j = 0; j < b->GetSize(); ++j) s += "  " + DumpEntity((*b)[j]);
    }
    return s + DumpEntities(data);
}

}  // namespace dxfsample
