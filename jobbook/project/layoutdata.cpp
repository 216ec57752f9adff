#include "jobbook/project/layoutdata.h"

#include <memory>
#include <vector>

#include "jobbook/project/buildingdata.h"
#include "jobbook/project/objectsdata.h"
#include "jobbook/project/planningdata.h"
#include "jobbook/estimation/archivetext.h"
#include "jobbook/project/ownedobjects.h"
#include "platform/core/archive.h"
#include "platform/gfx/dc.h"

IMPLEMENT_SERIAL(SLayoutObject, CObject, VERSIONABLE_SCHEMA | 10)
IMPLEMENT_SERIAL(SLayoutFrame, SLayoutObject, VERSIONABLE_SCHEMA | 10)
IMPLEMENT_SERIAL(SLayoutData, CObject, VERSIONABLE_SCHEMA | 10)


// ==================== placed objects ====================

SLayoutObject::SLayoutObject(double scale) : m_dScale(scale) {}

SBuildingData* SLayoutObject::GetBuildingData() const { return m_pParent ? m_pParent->GetBuildingData() : nullptr; }

bool SLayoutObject::SetScale(double scale) {
    if (!IsScale(scale)) return false;
    m_dScale = scale;
    return true;
}

bool SLayoutObject::SetPosition(const GPoint3d& p) {
    m_View.SetPointO(p);
    return true;
}

bool SLayoutObject::SetX(const SRadian& x) {
    m_View.SetXYZ(x, m_View.GetY(), m_View.GetZ());
    return true;
}

SLayoutObject& SLayoutObject::operator=(const SLayoutObject& other) {
    if (&other == this) return *this;
    m_pParent = other.m_pParent;
    m_Frame = other.m_Frame;
    m_View = other.m_View;
    m_dScale = other.m_dScale;
    return *this;
}

void SLayoutObject::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << kVersion << m_dwObjectID << m_View.GetX().GetRadian();
        GPoint3d o = m_View.GetPointO();
        o.Serialize(ar, 0);
        GPoint2d c = m_View.GetCenter();
        ar << c.x << c.y << m_dScale;
        m_Frame.Serialize(ar, 0);
        return;
    }
    int version;
    double x;
    GPoint3d o;
    GPoint2d c;
    ar >> version >> m_dwObjectID >> x;
    o.Serialize(ar, 0);
    ar >> c.x >> c.y >> m_dScale;
    m_View.SetPointO(o);
    m_View.SetCenter(c);
    if (version >= 12)
        m_Frame.Serialize(ar, 0);
    else
        m_Frame.SerializeOld(ar, version == 11 ? 1 : 0);
    SRadian rx;
    rx.SetRadian(x);
    m_View.SetXYZ(rx, m_View.GetY(), m_View.GetZ());
    m_View.SetTurnTopAndBottom(true);
}

// ==================== frames ====================

SLayoutFrame::SLayoutFrame() { SetupView(); }

SLayoutFrame::SLayoutFrame(int type, double scale, const SArray<DWORD>& floorIDs)
    : SLayoutObject(scale), m_FloorIDs(floorIDs), m_nViewFlags(0), m_nType(type) {
    SetupView();
}

SLayoutFrame::SLayoutFrame(const SLayoutFrame& other) : SLayoutObject() { *this = other; }

void SLayoutFrame::SetupView() {
    if (m_nType == 0) m_View.SetTurnOverView(true);
    const SRadian y(m_nType == 2 ? 0.0 : -90.0);
    m_View.SetXYZ(m_View.GetX(), y, m_Frame.GetAngle());
    m_View.SetTurnTopAndBottom(true);
}

SLayoutObject& SLayoutFrame::operator=(const SLayoutObject& other) {
    if (&other == this) return *this;
    if (const auto* frame = dynamic_cast<const SLayoutFrame*>(&other)) {
        m_nType = frame->m_nType;
        m_nViewFlags = frame->m_nViewFlags;
        m_FloorIDs = frame->m_FloorIDs;
        m_dViewLength = frame->m_dViewLength;
    }
    SLayoutObject::operator=(other);
    return *this;
}

SRectangle SLayoutFrame::GetRect() const {
    SRectangle r;
    m_Frame.GetRect(r);
    return r;
}

bool SLayoutFrame::New(const SRectangle& rect) {
    m_Frame.Add(GPoint2d(0, 0));
    m_Frame.Add(GPoint2d(100, 0));
    m_Frame.Add(GPoint2d(100, 100));
    m_Frame.Add(GPoint2d(0, 100));
    return SetRect(rect);
}

bool SLayoutFrame::SetRect(const SRectangle& rect) {
    const double before = m_Frame.GetAngle().GetRadian();
    m_Frame.SetRect(rect);
    m_View.SetXYZ(m_View.GetX(), m_View.GetY(), rect.GetAngle());
    if (m_Frame.GetAngle().GetRadian() != before) UpdateViewLines();
    return true;
}

bool SLayoutFrame::SetFrame(const GFrame2d& frame) {
    const double before = m_Frame.GetAngle().GetRadian();
    m_Frame = frame;
    if (m_Frame.GetAngle().GetRadian() != before) UpdateViewLines();
    return true;
}

bool SLayoutFrame::SetScale(double scale) {
    if (!SLayoutObject::SetScale(scale)) return false;
    UpdateViewLines();
    return true;
}

bool SLayoutFrame::SetPosition(const GPoint3d& p) {
    SLayoutObject::SetPosition(p);
    UpdateViewLines();
    return true;
}

bool SLayoutFrame::SetX(const SRadian& x) {
    SLayoutObject::SetX(x);
    UpdateViewLines();
    return true;
}

bool SLayoutFrame::SetFloorIDs(const SArray<DWORD>& ids) {
    m_FloorIDs = ids;
    UpdateViewLines();
    return true;
}

bool SLayoutFrame::SetViewLength(double length) {
    if (length < 0.0) return false;
    m_dViewLength = length;
    UpdateViewLines();
    return true;
}

void SLayoutFrame::MakeViewLines() {
    if (m_pSection) return;
    m_pSection = std::make_unique<SLines2d>();
    m_pOther = std::make_unique<SLines2d>();
    m_pSeeThrough = std::make_unique<SLines2d>();
    UpdateViewLines();
}

void SLayoutFrame::UpdateViewLines() {
    SBuildingData* building = GetBuildingData();
    if (!building || !building->GetActualObjectsData() || !m_pSection) return;
    m_pSection->RemoveAll();
    m_pOther->RemoveAll();
    m_pSeeThrough->RemoveAll();
    m_View.SetCenter(0.0, 0.0);
    m_View.SetSize(m_dScale);
    m_View.SetVisible(m_dViewLength);
    const SObjects& solids = *building->GetActualObjectsData()->GetObjects(1);
    for (INT_PTR i = 0; i < solids.GetSize(); ++i) {
        const SObject* solid = solids[int(i)];
        int at;
        if (!solid || !m_FloorIDs.Find(at, solid->m_floorID)) continue;
        SLines2d section, other;
        SLines3d seen;
        m_View.GetSectionLines(*solid, &section, &other);
        m_View.GetSeeThroughLines(*solid, &seen);
        m_pSection->Append(section);
        m_pOther->Append(other);
        for (INT_PTR j = 0; j < seen.GetSize(); ++j) {
            SLine2d flat;
            flat = seen[j];
            m_pSeeThrough->Add(flat);
        }
    }
}

namespace {
// The rounding of a plan point to a device point.
int Round(double v) { return v >= -1e-8 ? int(v + 0.50000001) : int(v - 0.49999999); }
}  // namespace

void SLayoutFrame::Draw(CDC* dc, double k) {
    GPoints2d outline;
    m_Frame.Transform(outline);
    const int n = int(outline.GetSize());
    if (n == 0) return;
    const auto scaled = [&](const GPoint2d& p) { return CPoint(Round(p.x * k), Round(p.y * k)); };

    CGdiObject* oldPen = dc->SelectStockObject(BLACK_PEN);
    dc->MoveTo(scaled(outline[n - 1]));
    for (int i = 0; i < n; ++i) dc->LineTo(scaled(outline[i]));

    const SRectangle box = GetRect();
    const GPoint2d mid = (box.p1 + box.p2) / 2.0;
    const CPoint centre(Round(mid.x * k), Round(mid.y * k));
    m_View.SetSize(k * m_dScale);
    m_View.SetCenter(double(centre.x), double(centre.y));

    std::vector<POINT> polygon(size_t(n) + 1);
    for (int i = 0; i < n; ++i) polygon[size_t(i)] = scaled(outline[i]);
    polygon[size_t(n)] = polygon[0];
    dc->LPtoDP(polygon.data(), n + 1);
    // The clip is narrowed to the outline for the view lines and given back
    // as the caller had it afterwards.
    const int saved = dc->SaveDC();
    CRgn region;
    region.CreatePolygonRgn(polygon.data(), n + 1, ALTERNATE);
    if (dc->SelectClipRgn(&region, RGN_AND) != NULLREGION) {
        MakeViewLines();
        const auto stroke = [&](const SLines2d* lines, CPen& pen) {
            dc->SelectObject(&pen);
            for (INT_PTR i = 0; lines && i < lines->GetSize(); ++i) {
                const SLine2d& l = (*lines)[i];
                dc->MoveTo(Round(l.start.x * k) + centre.x, Round(l.start.y * k) + centre.y);
                dc->LineTo(Round(l.end.x * k) + centre.x, Round(l.end.y * k) + centre.y);
            }
        };
        CPen grey(PS_SOLID, 1, RGB(128, 128, 128)), dotted(PS_DOT, 1, RGB(0, 0, 0)), black(PS_SOLID, 1, RGB(0, 0, 0));
        stroke(m_pSeeThrough.get(), grey);
        stroke(m_pOther.get(), dotted);
        stroke(m_pSection.get(), black);
    }
    dc->SelectObject(oldPen);
    dc->RestoreDC(saved);
}

void SLayoutFrame::Serialize(CArchive& ar) {
    SLayoutObject::Serialize(ar);
    if (ar.IsStoring()) {
        ar << kFrameVersion << m_nType << m_nViewFlags << m_dViewLength << int(m_FloorIDs.GetSize());
        for (INT_PTR i = 0; i < m_FloorIDs.GetSize(); ++i) ar << m_FloorIDs[i];
        return;
    }
    int version, count;
    ar >> version >> m_nType >> m_nViewFlags >> m_dViewLength >> count;
    if (count < 0) AfxThrowArchiveException(CArchiveException::badIndex);
    ar.CheckCount(ULONGLONG(count), 4);
    m_FloorIDs.SetSize(count);
    for (int i = 0; i < count; ++i) ar >> m_FloorIDs[i];
    SetupView();
}

// ==================== sheets ====================

SLayoutData::SLayoutData() = default;

SLayoutData::SLayoutData(const CStringW& name, double scale, int form)
    : m_FormType(form, 0), m_strName(name), m_dDefaultScale(SLayoutObject::IsScale(scale) ? scale : 0.02) {}

SLayoutData::SLayoutData(const CStringW& name, double scale, CSize size)
    : m_FormType(size), m_strName(name), m_dDefaultScale(SLayoutObject::IsScale(scale) ? scale : 0.02) {}

SLayoutData::~SLayoutData() { DeleteObjects(); }

void SLayoutData::DeleteObjects() {
    for (INT_PTR i = 0; i < m_Objects.GetSize(); ++i) delete m_Objects[i];
    m_Objects.RemoveAll();
}

SLayoutData& SLayoutData::operator=(const SLayoutData& other) {
    if (&other == this) return *this;
    m_FormType = other.m_FormType;
    m_dwLayoutID = other.m_dwLayoutID;
    m_strName = other.m_strName;
    m_dDefaultScale = other.m_dDefaultScale;
    m_dwNextID = other.m_dwNextID;
    DeleteObjects();
    m_Objects.SetSize(other.m_Objects.GetSize());
    for (INT_PTR i = 0; i < other.m_Objects.GetSize(); ++i) {
        const SLayoutObject* from = other.m_Objects[i];
        if (!from) continue;
        auto* copy = static_cast<SLayoutObject*>(from->GetRuntimeClass()->CreateObject());
        m_Objects[i] = copy;
        *copy = *from;  // the virtual assignment
        copy->m_dwObjectID = from->m_dwObjectID;
        copy->m_pParent = this;
    }
    return *this;
}

DWORD SLayoutData::Add(SLayoutObject* object) {
    object->m_pParent = this;
    object->m_dScale = m_dDefaultScale;
    const DWORD id = m_dwNextID++;
    object->m_dwObjectID = id;
    m_Objects.Add(object);
    return id;
}

int SLayoutData::Find(DWORD id) const {
    for (int i = 0; i < GetObjectSize(); ++i)
        if (m_Objects[i] && m_Objects[i]->GetID() == id) return i;
    return int(kNone);
}

SLayoutObject* SLayoutData::operator[](DWORD id) {
    const int i = Find(id);
    return i == int(kNone) ? nullptr : m_Objects[i];
}

bool SLayoutData::RemoveAt(int index) {
    if (index < 0 || index >= GetObjectSize()) AfxThrowInvalidArgException();
    delete m_Objects[index];
    m_Objects.RemoveAt(index);
    return true;
}

bool SLayoutData::RemoveAt(DWORD id) {
    const int i = Find(id);
    return i != int(kNone) && RemoveAt(i);
}

bool SLayoutData::SetName(const CStringW& name) {
    if (name.IsEmpty()) return false;
    m_strName = name;
    return true;
}

bool SLayoutData::SetDefaultScale(double scale) {
    if (!SLayoutObject::IsScale(scale)) return false;
    m_dDefaultScale = scale;
    return true;
}

CStringW SLayoutData::GetTemplateFileName() const {
    const int form = GetFormType();
    if (form >= 255 || !m_pBuilding || !m_pBuilding->GetPlanningData()) return CStringW();
    const SArray<CStringW>& names = m_pBuilding->GetPlanningData()->GetTemplateFileNames();
    return form < names.GetSize() ? names[form] : CStringW();
}

void SLayoutData::Draw(CDC* dc, double k) {
    for (INT_PTR i = 0; i < m_Objects.GetSize(); ++i)
        if (m_Objects[i]) m_Objects[i]->Draw(dc, k);
}

void SLayoutData::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << kVersion << m_dwLayoutID;
        estimation::StoreText(ar, m_strName);
        ar << m_dwNextID << m_FormType.GetCode() << m_FormType.GetWidth() << m_FormType.GetHeight();
        ar << m_dDefaultScale << GetObjectSize();
        for (int i = 0; i < GetObjectSize(); ++i) ar.WriteObject(m_Objects[i]);
        return;
    }
    // Everything is read before anything is replaced: a damaged sheet keeps
    // what it held.
    int version, code, width, height;
    DWORD layoutID, nextID;
    CStringW name;
    double scale;
    ar >> version >> layoutID;
    estimation::LoadText(ar, name);
    ar >> nextID >> code >> width >> height >> scale;
    OwnedObjects<SLayoutObject> objects = ReadOwnedObjects<SLayoutObject>(ar, RUNTIME_CLASS(SLayoutObject));

    m_dwLayoutID = layoutID;
    m_strName = name;
    m_dwNextID = nextID;
    m_FormType.SetRaw(width, height, code);
    m_dDefaultScale = scale;
    DeleteObjects();
    for (const auto& ob : objects)
        if (ob) ob->m_pParent = this;
    MoveOwnedObjects(objects, m_Objects);
}
