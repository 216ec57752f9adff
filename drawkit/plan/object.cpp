#include "drawkit/plan/object.h"

#include "drawkit/plan/archive.h"
#include "drawkit/plan/document.h"
#include "drawkit/plan/group.h"
#include "drawkit/plan/layer.h"
#include "drawkit/plan/linetype.h"
#include "drawkit/plan/view.h"
#include "morv/text.h"
#include "platform/core/exceptions.h"

IMPLEMENT_SERIAL(SPlanObject, CObject, kPlanSchema)
IMPLEMENT_SERIAL(SPlanObjects, SPlanObject, kPlanSchema)

// ---- stored texts ----------------------------------------------------------------

CStringA PlanTextToStore(const CString& text) {
    CStringA stored;
    UnicodeToEscapedMBSC(stored, text.GetString(), text.GetLength(), kEscapeBackslash);
    return stored;
}

CString PlanTextFromStore(const CStringA& stored) {
    CString text;
    EscapedMBSCToUnicode(text, stored.GetString(), stored.GetLength());
    return text;
}

CString PlanKeptText(const CString& text) { return PlanTextFromStore(PlanTextToStore(text)); }

// ---- SPlanDrawData -------------------------------------------------------------

void SPlanDrawData::Empty() {
    outline.RemoveAll();
    lines.RemoveAll();
    points.RemoveAll();
    textPositions.RemoveAll();
    textRects.RemoveAll();
    texts.RemoveAll();
    textOutlines.RemoveAll();
    textStyle = nullptr;
    textHeight = 0.0;
    textWidth = 0.0;
    pointRadius = 0.0;
}

// ---- SPlanObject ---------------------------------------------------------------

SPlanObject::SPlanObject() = default;

SPlanObject::SPlanObject(DWORD lineTypeID, SPlanColor color) : m_nLineTypeID(lineTypeID), m_Color(color) {}

SPlanObject::SPlanObject(const SPlanObject& other)
    : CObject(), m_nLineTypeID(other.m_nLineTypeID), m_Color(other.m_Color), m_nObjectID(other.m_nObjectID) {}

SPlanObject::SPlanObject(const SPlanObject* other)
    : m_nLineTypeID(other ? other->m_nLineTypeID : kPlanNoID), m_Color(other ? other->m_Color : SPlanColor()) {}

SPlanObject::~SPlanObject() { delete m_pDrawData; }

void SPlanObject::SerializeBase(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << int32_t(10) << m_nObjectID << m_nLineTypeID << m_Color.GetIndex();
    } else {
        int32_t version = 0;
        BYTE color = 0;
        ar >> version >> m_nObjectID >> m_nLineTypeID >> color;
        m_Color = SPlanColor(static_cast<int>(color));
    }
}

void SPlanObject::Serialize(CArchive& ar) { SerializeBase(ar); }

DWORD SPlanObject::GetLayerID() const {
    const SPlanLayer* layer = GetLayer();
    return layer ? layer->GetObjectID() : kPlanNoID;
}

DWORD SPlanObject::GetShowLineTypeID() const {
    if (m_nLineTypeID != kPlanNoID) return m_nLineTypeID;
    return m_pParent ? m_pParent->GetShowLineTypeID() : kPlanNoID;
}

const SPlanLineType* SPlanObject::GetDrawnLineType(DWORD lineTypeID) const {
    static const SPlanLineType continuous;
    const SDrawkit* doc = GetDrawkit();
    if (!doc) return nullptr;
    // The object whose line type is being resolved, up through the groups.
    const SPlanObject* holder = this;
    DWORD id = lineTypeID;
    for (;;) {
        const auto* group = dynamic_cast<const SPlanGroup*>(holder->GetParent());
        if (id == kPlanNoID) {
            if (group) {
                holder = group;
                id = group->GetLineTypeID();
                continue;
            }
            // The layer's, or what stands above it.
            const SPlanObjects* parent = holder->GetParent();
            const SPlanLineType* shown = doc->GetLineType(parent ? parent->GetShowLineTypeID() : kPlanNoID);
            return shown && (shown->IsByLayer() || shown->IsByBlock()) ? &continuous : shown;
        }
        const SPlanLineType* type = doc->GetLineType(id);
        if (!type) return nullptr;
        if (type->IsByLayer()) {
            const SPlanLayer* layer = holder->GetLayer();
            const SPlanLineType* own = layer ? doc->GetLineType(layer->GetShowLineTypeID()) : nullptr;
            return !own || own->IsByLayer() || own->IsByBlock() ? &continuous : own;
        }
        if (!type->IsByBlock()) return type;
        if (!group) return &continuous;
        holder = group;
        id = group->GetLineTypeID();
    }
}

SArray<SRadian> SPlanObject::GetFixAngles(DWORD) const {
    SArray<SRadian> angles;
    const SRadian a = GetAngle();
    angles.Add(a);
    angles.Add(a + 90.0);
    return angles;
}

void SPlanObject::Update() {
    if (m_pDrawData)
        m_pDrawData->Empty();
    else
        m_pDrawData = new SPlanDrawData;
    const SPlanColor shown = GetShowColor();
    m_pDrawData->lineColor = shown;
    m_pDrawData->pointColor = shown;
    m_pDrawData->textColor = shown;
}

const SPlanLayer* SPlanObject::GetLayer() const { return m_pParent ? m_pParent->GetLayer() : nullptr; }
SPlanLayer* SPlanObject::GetLayer() { return m_pParent ? m_pParent->GetLayer() : nullptr; }
const SDrawkit* SPlanObject::GetDrawkit() const { return m_pParent ? m_pParent->GetDrawkit() : nullptr; }
SDrawkit* SPlanObject::GetDrawkit() { return m_pParent ? m_pParent->GetDrawkit() : nullptr; }

bool SPlanObject::Write(SPlanArchive& ar) {
    ar << int32_t(10) << m_nObjectID << m_nLineTypeID;
    return m_Color.Write(ar);
}

bool SPlanObject::Read(SPlanArchive& ar) {
    int32_t version = 0;
    ar >> version >> m_nObjectID >> m_nLineTypeID;
    return m_Color.Read(ar);
}

void SPlanObject::Copy(const SPlanObject* other) {
    if (!other || other == this) return;
    m_nLineTypeID = other->m_nLineTypeID;
    m_nObjectID = other->m_nObjectID;
    m_Color = other->m_Color;
}

SPlanObject& SPlanObject::operator=(const SPlanObject& other) {
    m_nLineTypeID = other.m_nLineTypeID;
    m_Color = other.m_Color;
    return *this;
}

GBase SPlanObject::GetParentBase() const { return m_pParent ? m_pParent->GetThisBase() : GBase(); }

void SPlanObject::SetParent(SPlanObjects* parent) {
    const GBase oldBase = GetParentBase();
    const GBase newBase = parent ? parent->GetThisBase() : GBase();
    m_pParent = parent;
    ChangeBase(oldBase, newBase);
}

// A chain of ByLayer / ByParent that ends without a layer or parent shows
// White, the colour of a new layer, so that drawing always has a palette colour.
SPlanColor SPlanObject::GetShowColor() const {
    if (m_Color == SPlanColor::ByLayer) {
        const SPlanLayer* layer = GetLayer();
        return layer ? layer->GetColor() : SPlanColor(SPlanColor::White);
    }
    if (m_Color == SPlanColor::ByParent)
        return m_pParent ? m_pParent->GetShowColor() : SPlanColor(SPlanColor::White);
    return m_Color;
}

double SPlanObject::GetLayerScale() const { return m_pParent ? m_pParent->GetScale() : 1.0; }

bool SPlanObject::IsHit(const CRect& rect, const SPlanView& view) const {
    if (!m_pDrawData) return false;
    const auto inside = [&rect](const CPoint& p) {
        return p.x >= rect.left && p.x < rect.right && p.y >= rect.top && p.y < rect.bottom;
    };
    for (int i = 0; i < m_pDrawData->textRects.GetSize(); ++i) {
        const SRect2d box = SRect2d(view.GPtoSP(m_pDrawData->textRects[i]));
        SRect2d b = box;
        b.NormalizeRect();
        if (!inside(CPoint(GPoint2d(b.left, b.top))) || !inside(CPoint(GPoint2d(b.right, b.bottom)))) return false;
    }
    for (int i = 0; i < m_pDrawData->lines.GetSize(); ++i) {
        const GPoints2d& line = m_pDrawData->lines[i];
        for (int j = 0; j < line.GetSize(); ++j)
            if (!inside(CPoint(view.GPtoSP(line[j])))) return false;
    }
    return true;
}

bool SPlanObject::IsHit(const GPoint2d& point, const SPlanView& view) const {
    if (!m_pDrawData) return false;
    const GPoint2d p = view.SPtoGP(point);
    const double tolerance = SPlanView::GetHitSize() / view.GetScale();
    for (int i = 0; i < m_pDrawData->lines.GetSize(); ++i)
        if (m_pDrawData->lines[i].IsHitLine(p, tolerance)) return true;
    for (int i = 0; i < m_pDrawData->textRects.GetSize(); ++i)
        if (m_pDrawData->textRects[i].PtInRect(p)) return true;
    return false;
}

// ---- SPlanObjects --------------------------------------------------------------

SPlanObjects::SPlanObjects() = default;

SPlanObjects::SPlanObjects(DWORD lineTypeID, SPlanColor color) : SPlanObject(lineTypeID, color) {}

SPlanObjects::SPlanObjects(const SPlanObjects& other) : SPlanObject(other) { CopyChildren(other, true); }

SPlanObjects::~SPlanObjects() { RemoveAll(); }

// The counter never hands out "none" (a stored counter may stand there) and
// wraps without overflow.
DWORD SPlanObjects::NextObjectID() {
    SDrawkit* doc = GetDrawkit();
    if (!doc) return kPlanNoID;
    DWORD id = static_cast<DWORD>(doc->m_nNextObjectID);
    if (id == kPlanNoID) ++id;
    doc->m_nNextObjectID = static_cast<int>(id + 1u);
    return id;
}

void SPlanObjects::CopyChildren(const SPlanObjects& source, bool keepIDs) {
    for (int i = 0; i < source.GetSize(); ++i) {
        const SPlanObject* child = source.m_Children[i];
        CObject* created = child->GetRuntimeClass()->CreateObject();
        if (!created) continue;
        SPlanObject* copy = static_cast<SPlanObject*>(created);
        copy->m_pParent = this;
        m_Children.Add(copy);
        if (keepIDs) {
            copy->Copy(child);
        } else {
            copy->m_nObjectID = NextObjectID();
            *copy = *child;
        }
    }
}

void SPlanObjects::SerializeContainer(CArchive& ar) {
    SerializeBase(ar);
    if (ar.IsStoring()) {
        ar << int32_t(11);
        ar.WriteCount(static_cast<DWORD_PTR>(GetSize()));
        for (int i = 0; i < GetSize(); ++i) ar.WriteObject(m_Children[i]);
        return;
    }
    int32_t version = 0;
    ar >> version;
    ULONGLONG count = 0;
    if (version >= 11) {
        count = ar.ReadCount();
    } else {
        int32_t n = 0;
        ar >> n;
        if (n < 0) ar.ThrowArchive(CArchiveException::badIndex);
        count = static_cast<ULONGLONG>(n);
    }
    ar.CheckCount(count, 2);  // every child takes at least its class tag
    RemoveAll();
    for (ULONGLONG i = 0; i < count; ++i) {
        CObject* created = ar.ReadClassAndCreate(RUNTIME_CLASS(SPlanObject));
        if (!created) continue;
        SPlanObject* child = static_cast<SPlanObject*>(created);
        ar.MapObject(child);
        // Owned (and freed on a failed read) from here on; the parent is set
        // before the child reads so that it can reach its layer and document.
        child->m_pParent = this;
        m_Children.Add(child);
        child->Serialize(ar);
    }
}

void SPlanObjects::Serialize(CArchive& ar) { SerializeContainer(ar); }

void SPlanObjects::GetObjectRect(SRectangle& rect, bool sheet) const {
    for (int i = GetSize() - 1; i >= 0; --i) m_Children[i]->GetObjectRect(rect, sheet);
}

void SPlanObjects::Update() {
    for (int i = GetSize() - 1; i >= 0; --i) m_Children[i]->Update();
}

void SPlanObjects::MakeDxfData(SDxfObjects* objects) {
    for (int i = GetSize() - 1; i >= 0; --i) m_Children[i]->MakeDxfData(objects);
}

void SPlanObjects::Copy(const SPlanObject* other) {
    const SPlanObjects* source = dynamic_cast<const SPlanObjects*>(other);
    if (!source || source == this) return;
    RemoveAll();
    CopyChildren(*source, true);
    SPlanObject::Copy(other);
}

SPlanObject& SPlanObjects::operator=(const SPlanObject& other) {
    const SPlanObjects* source = dynamic_cast<const SPlanObjects*>(&other);
    if (source == this) return *this;
    if (source) {
        RemoveAll();
        CopyChildren(*source, false);
    }
    SPlanObject::operator=(other);
    return *this;
}

double SPlanObjects::GetScale() const { return m_pParent ? m_pParent->GetScale() : 1.0; }

DWORD SPlanObjects::Add(SPlanObject* object) {
    if (!object) return kPlanNoID;
    if (object->m_nObjectID == kPlanNoID) object->m_nObjectID = NextObjectID();
    if (SPlanObjects* old = object->m_pParent) {
        for (int i = old->GetSize() - 1; i >= 0; --i) {
            if (old->m_Children[i] == object) {
                old->m_Children.RemoveAt(i);
                break;
            }
        }
    }
    object->SetParent(this);
    m_Children.Add(object);
    return object->m_nObjectID;
}

SPlanObject* SPlanObjects::operator[](int index) {
    if (index < 0 || index >= GetSize()) AfxThrowInvalidArgException();
    return m_Children[index];
}

const SPlanObject* SPlanObjects::operator[](int index) const {
    if (index < 0 || index >= GetSize()) AfxThrowInvalidArgException();
    return m_Children[index];
}

SPlanObject* SPlanObjects::operator[](DWORD id) {
    SPlanObject* found = nullptr;
    return GetObjectW(found, id, true) ? found : nullptr;
}

const SPlanObject* SPlanObjects::operator[](DWORD id) const {
    SPlanObject* found = nullptr;
    return GetObjectW(found, id, true) ? found : nullptr;
}

bool SPlanObjects::GetObjectW(SPlanObject*& out, DWORD id, bool deep) const {
    for (int i = 0; i < GetSize(); ++i) {
        if (m_Children[i]->m_nObjectID == id) {
            out = const_cast<SPlanObject*>(m_Children[i]);
            return true;
        }
    }
    if (!deep) return false;
    for (int i = 0; i < GetSize(); ++i) {
        const SPlanObjects* sub = dynamic_cast<const SPlanObjects*>(m_Children[i]);
        if (sub && sub->GetObjectW(out, id, true)) return true;
    }
    return false;
}

bool SPlanObjects::Find(int& index, DWORD id) const {
    for (int i = 0; i < GetSize(); ++i) {
        if (m_Children[i]->m_nObjectID == id) {
            index = i;
            return true;
        }
    }
    return false;
}

int SPlanObjects::GetChild(SPArray<SPlanObject>& out, bool deep) const {
    for (int i = 0; i < GetSize(); ++i) out.Add(const_cast<SPlanObject*>(m_Children[i]));
    if (deep) {
        for (int i = 0; i < GetSize(); ++i)
            if (const SPlanObjects* sub = dynamic_cast<const SPlanObjects*>(m_Children[i])) sub->GetChild(out, true);
    }
    return static_cast<int>(out.GetSize());
}

SArray<DWORD> SPlanObjects::GetChildIDs(bool deep) const {
    SArray<DWORD> ids;
    GetChildIDs(ids, deep);
    return ids;
}

int SPlanObjects::GetChildIDs(SArray<DWORD>& out, bool deep) const {
    for (int i = 0; i < GetSize(); ++i) out.Add(m_Children[i]->m_nObjectID);
    if (deep) {
        for (int i = 0; i < GetSize(); ++i)
            if (const SPlanObjects* sub = dynamic_cast<const SPlanObjects*>(m_Children[i])) sub->GetChildIDs(out, true);
    }
    return static_cast<int>(out.GetSize());
}

bool SPlanObjects::MoveTo(DWORD id, DWORD before) {
    int from = 0;
    if (!Find(from, id)) return false;
    int to = GetSize();
    if (before != kPlanNoID && !Find(to, before)) return false;
    return m_Children.MoveTo(from, to, 1);
}

void SPlanObjects::RemoveAll() {
    for (int i = 0; i < GetSize(); ++i) delete m_Children[i];
    m_Children.RemoveAll();
}

void SPlanObjects::RemoveAt(int index) {
    if (index < 0 || index >= GetSize()) AfxThrowInvalidArgException();
    delete m_Children[index];
    m_Children.RemoveAt(index);
}

bool SPlanObjects::RemoveAt(DWORD id) {
    int index = 0;
    if (Find(index, id)) {
        RemoveAt(index);
        return true;
    }
    for (int i = 0; i < GetSize(); ++i) {
        SPlanObjects* sub = dynamic_cast<SPlanObjects*>(m_Children[i]);
        if (sub && sub->RemoveAt(id)) return true;
    }
    return false;
}

bool SPlanObjects::UsedLineType(DWORD id) const {
    for (int i = GetSize() - 1; i >= 0; --i) {
        const SPlanObject* child = m_Children[i];
        if (child->GetLineTypeID() == id) return true;
        const SPlanObjects* sub = dynamic_cast<const SPlanObjects*>(child);
        if (sub && sub->UsedLineType(id)) return true;
    }
    return false;
}
