#include "drawkit/plan/document.h"

#include "drawkit/plan/view.h"
#include "platform/core/exceptions.h"
#include "platform/core/file.h"

IMPLEMENT_SERIAL(SDrawkit, SPlanObjects, kPlanSchema)

namespace {

constexpr double kDefaultLineWidth = 0.13;
constexpr double kOldLineWidth = 0.25;

bool NearZero(double v) { return v >= -0.0001 && v <= 0.0001; }

template <class T>
T* FirstOrByID(const SPlanObjects& list, DWORD id) {
    if (id == kPlanNoID) return list.GetSize() > 0 ? dynamic_cast<T*>(const_cast<SPlanObject*>(list[0])) : nullptr;
    int index = 0;
    return list.Find(index, id) ? dynamic_cast<T*>(const_cast<SPlanObject*>(list[index])) : nullptr;
}

}  // namespace

SDrawkit::SDrawkit() : SPlanObjects(kPlanNoID, SPlanColor::ByParent) {
    InitTables();
    SetWidths(256, kDefaultLineWidth);
}

SDrawkit::SDrawkit(DWORD layoutID, const CString& name)
    : SPlanObjects(kPlanNoID, SPlanColor::ByParent), m_nLayoutID(layoutID), m_strName(PlanKeptText(name)), m_nType(0) {
    InitTables();
    SetWidths(16, kDefaultLineWidth);
    AddStyle(new SPlanStyle(CString(u"標準フォント"), CString(u"ＭＳ Ｐゴシック"), true));
}

SDrawkit::SDrawkit(const SFormType& form, double scale)
    : SPlanObjects(kPlanNoID, SPlanColor::ByParent), m_FormType(form), m_dScale(scale) {
    InitTables();
    SetWidths(256, kDefaultLineWidth);
    AddStyle(new SPlanStyle(CString(u"標準フォント"), CString(u"ＭＳ Ｐゴシック"), true));
}

SDrawkit::SDrawkit(const SDrawkit& other) : SPlanObjects(kPlanNoID, SPlanColor::ByParent) {
    InitTables();
    Copy(&other);
}

SDrawkit::~SDrawkit() {
    // Layers first: their objects may still ask the tables while they go.
    RemoveAll();
}

void SDrawkit::InitTables() {
    m_LineTypes.m_pParent = this;
    m_GroupList.m_pParent = this;
    m_Styles.m_pParent = this;
}

void SDrawkit::SetWidths(int count, double width) {
    m_LineWidths.SetSize(count);
    for (int i = 0; i < count; ++i) m_LineWidths[i] = width;
}

void SDrawkit::Copy(const SPlanObject* other) {
    const SDrawkit* source = dynamic_cast<const SDrawkit*>(other);
    if (!source || source == this) return;
    RemoveAll();
    m_LineTypes.RemoveAll();
    m_GroupList.RemoveAll();
    m_nType = source->m_nType;
    m_nLayoutID = source->m_nLayoutID;
    m_strName = source->m_strName;
    m_dScale = source->m_dScale;
    m_FormType = source->m_FormType;
    m_Styles.Copy(&source->m_Styles);
    m_LineTypes.Copy(&source->m_LineTypes);
    m_GroupList.Copy(&source->m_GroupList);
    m_LineWidths = source->m_LineWidths;
    m_nNextObjectID = source->m_nNextObjectID;
    SPlanObjects::Copy(other);
}

SPlanObject& SDrawkit::operator=(const SPlanObject& other) {
    Copy(&other);
    return *this;
}

bool SDrawkit::SetType(int type) {
    if (type != 0 && type != 1) return false;
    m_nType = type;
    return true;
}

// The name is held as the document stores it, in code page 932 (a mark the
// code page holds under another code point as its own, "1F〜2F" as
// "1F～2F"), so that memory equals the reopened document.
bool SDrawkit::SetName(CString name) {
    name = PlanKeptText(name);
    name.Trim();
    if (name.IsEmpty()) return false;
    m_strName = name;
    return true;
}

bool SDrawkit::SetScale(double scale, bool adjust) {
    if (!(scale >= 0.0001 && scale <= 100.0)) return false;
    if (adjust && !NearZero(m_dScale)) {
        const double ratio = scale / m_dScale;
        for (int i = 0; i < GetSize(); ++i) {
            SPlanLayer* layer = dynamic_cast<SPlanLayer*>(const_cast<SPlanObject*>(m_Children[i]));
            if (!layer || !NearZero(layer->GetOwnScale())) continue;
            SPArray<SPlanObject> objects;
            layer->GetChild(objects, true);
            for (int j = 0; j < objects.GetSize(); ++j) objects[j]->AdjustScale(ratio);
        }
    }
    m_dScale = scale;
    return true;
}

// Colours beyond the table (ByLayer on a 16-entry table) read the default
// width and cannot be set.
double SDrawkit::GetLineWidth(SPlanColor color) const {
    const int index = color.GetIndex();
    return index < m_LineWidths.GetSize() ? m_LineWidths[index] : kDefaultLineWidth;
}

bool SDrawkit::SetLineWidth(SPlanColor color, double width) {
    const int index = color.GetIndex();
    if (!(width >= 0.0 && width < 10.0) || index >= m_LineWidths.GetSize()) return false;
    m_LineWidths[index] = width;
    return true;
}

SPlanLayer* SDrawkit::operator[](int index) { return dynamic_cast<SPlanLayer*>(SPlanObjects::operator[](index)); }

const SPlanLayer* SDrawkit::operator[](int index) const {
    return dynamic_cast<const SPlanLayer*>(SPlanObjects::operator[](index));
}

SPlanObject* SDrawkit::operator[](DWORD id) {
    SPlanObject* found = nullptr;
    if (m_LineTypes.GetObjectW(found, id, true) || m_GroupList.GetObjectW(found, id, true) ||
        GetObjectW(found, id, true))
        return found;
    return nullptr;
}

const SPlanObject* SDrawkit::operator[](DWORD id) const { return const_cast<SDrawkit*>(this)->operator[](id); }

bool SDrawkit::GetLayer(SPlanLayer*& out, DWORD id) const {
    int index = 0;
    if (!Find(index, id)) return false;
    out = dynamic_cast<SPlanLayer*>(const_cast<SPlanObject*>(m_Children[index]));
    return out != nullptr;
}

bool SDrawkit::GetLayer(SPlanLayer*& out, const CString& asked) const {
    const CString name = PlanKeptText(asked);
    for (int i = 0; i < GetSize(); ++i) {
        SPlanLayer* layer = dynamic_cast<SPlanLayer*>(const_cast<SPlanObject*>(m_Children[i]));
        if (layer && layer->GetName() == name) {
            out = layer;
            return true;
        }
    }
    return false;
}

SPlanLayer* SDrawkit::GetLayer(DWORD id) {
    SPlanLayer* layer = nullptr;
    return GetLayer(layer, id) ? layer : nullptr;
}

const SPlanLayer* SDrawkit::GetLayer(DWORD id) const { return const_cast<SDrawkit*>(this)->GetLayer(id); }

SPlanLayer* SDrawkit::GetLayer(const CString& name) {
    SPlanLayer* layer = nullptr;
    return GetLayer(layer, name) ? layer : nullptr;
}

const SPlanLayer* SDrawkit::GetLayer(const CString& name) const { return const_cast<SDrawkit*>(this)->GetLayer(name); }

DWORD SDrawkit::GetLayerID(const CString& name) const {
    const SPlanLayer* layer = GetLayer(name);
    return layer ? layer->GetObjectID() : kPlanNoID;
}

SArray<DWORD> SDrawkit::GetLayerIDs() const {
    SArray<DWORD> ids;
    GetLayerIDs(ids);
    return ids;
}

int SDrawkit::GetLayerIDs(SArray<DWORD>& out) const {
    for (int i = 0; i < GetSize(); ++i)
        if (dynamic_cast<const SPlanLayer*>(m_Children[i])) out.Add(m_Children[i]->GetObjectID());
    return static_cast<int>(out.GetSize());
}

SPlanLineType* SDrawkit::GetLineType(DWORD id) { return FirstOrByID<SPlanLineType>(m_LineTypes, id); }

const SPlanLineType* SDrawkit::GetLineType(DWORD id) const { return FirstOrByID<SPlanLineType>(m_LineTypes, id); }

SPlanLineType* SDrawkit::GetLineType(const CString& asked) {
    const CString name = PlanKeptText(asked);
    for (int i = 0; i < m_LineTypes.GetSize(); ++i) {
        SPlanLineType* lt = dynamic_cast<SPlanLineType*>(m_LineTypes[i]);
        if (lt && lt->GetName() == name) return lt;
    }
    return nullptr;
}

const SPlanLineType* SDrawkit::GetLineType(const CString& name) const {
    return const_cast<SDrawkit*>(this)->GetLineType(name);
}

DWORD SDrawkit::GetLineTypeID(const char16_t* name) const {
    const SPlanLineType* lt = GetLineType(CString(name ? name : u""));
    return lt ? lt->GetObjectID() : kPlanNoID;
}

bool SDrawkit::RemoveLineType(DWORD id) {
    if (SPlanObjects::UsedLineType(id)) return false;
    return m_LineTypes.RemoveAt(id);
}

bool SDrawkit::GetGroup(SPlanObject*& out, DWORD id) const { return m_GroupList.GetObjectW(out, id, false); }

bool SDrawkit::GetGroup(SPlanObject*& out, const CString& asked) const {
    const CString name = PlanKeptText(asked);
    for (int i = 0; i < m_GroupList.GetSize(); ++i) {
        auto* group = dynamic_cast<SPlanGroup*>(const_cast<SPlanObject*>(m_GroupList[i]));
        if (group && group->GetName() == name) {
            out = group;
            return true;
        }
    }
    return false;
}

SPlanGroup* SDrawkit::GetGroupList(DWORD id) const {
    SPlanObject* found = nullptr;
    return GetGroup(found, id) ? dynamic_cast<SPlanGroup*>(found) : nullptr;
}

SPlanGroup* SDrawkit::GetGroupList(const CString& name) const {
    SPlanObject* found = nullptr;
    return GetGroup(found, name) ? dynamic_cast<SPlanGroup*>(found) : nullptr;
}

SPlanStyle* SDrawkit::GetStyle(DWORD id) { return FirstOrByID<SPlanStyle>(m_Styles, id); }

const SPlanStyle* SDrawkit::GetStyle(DWORD id) const { return FirstOrByID<SPlanStyle>(m_Styles, id); }

SPlanStyle* SDrawkit::GetStyle(const CString& asked) {
    const CString name = PlanKeptText(asked);
    for (int i = 0; i < m_Styles.GetSize(); ++i) {
        SPlanStyle* style = dynamic_cast<SPlanStyle*>(m_Styles[i]);
        if (style && style->GetName() == name) return style;
    }
    return nullptr;
}

const SPlanStyle* SDrawkit::GetStyle(const CString& name) const { return const_cast<SDrawkit*>(this)->GetStyle(name); }

DWORD SDrawkit::GetStyleID(const char16_t* name) const {
    const SPlanStyle* style = GetStyle(CString(name ? name : u""));
    return style ? style->GetObjectID() : kPlanNoID;
}

bool SDrawkit::RemoveStyle(DWORD id) {
    if (m_Styles.UsedStyle(id)) return false;
    return m_Styles.RemoveAt(id);
}

void SDrawkit::Serialize(CArchive& ar) {
    SerializeContainer(ar);
    if (ar.IsStoring()) {
        ar << int32_t(14) << int32_t(m_nType);
        if (m_nType == 0) ar << m_nPlanID << m_nLayoutID << PlanTextToStore(m_strName);
        ar << int32_t(m_nNextObjectID) << int32_t(m_FormType.GetCode()) << int32_t(m_FormType.GetWidth())
           << int32_t(m_FormType.GetHeight()) << m_dScale;
        m_TileSettings.Serialize(ar);
        m_LineTypes.Serialize(ar);
        m_GroupList.Serialize(ar);
        m_Styles.Serialize(ar);
        ar << int32_t(m_LineWidths.GetSize());
        for (int i = 0; i < m_LineWidths.GetSize(); ++i) ar << m_LineWidths[i];
        return;
    }

    int32_t version = 0;
    ar >> version >> m_nType;
    if (m_nType == 0) {
        CStringA name;
        ar >> m_nPlanID >> m_nLayoutID >> name;
        m_strName = PlanTextFromStore(name);
    } else {
        CFile* file = ar.GetFile();
        m_strName = file ? file->GetFileName() : CString();
    }
    ar >> m_nNextObjectID;
    if (version >= 12) {
        int32_t code = 0;
        int32_t width = 0;
        int32_t height = 0;
        ar >> code >> width >> height;
        m_FormType.SetRaw(width, height, code);
    }
    ar >> m_dScale;
    if (version >= 14) m_TileSettings.Serialize(ar);
    m_LineTypes.Serialize(ar);
    if (version >= 13) {
        m_GroupList.Serialize(ar);
    } else {
        m_GroupList.SPlanObjects::Serialize(ar);
        m_GroupList.SetScale(1.0);
    }
    if (version >= 11) {
        m_Styles.Serialize(ar);
        int32_t count = 0;
        ar >> count;
        if (count < 0) ar.ThrowArchive(CArchiveException::badIndex);
        ar.CheckCount(static_cast<ULONGLONG>(count), sizeof(double));
        m_LineWidths.SetSize(count);
        for (int i = 0; i < count; ++i) ar >> m_LineWidths[i];
        if (m_Styles.GetSize() == 0) AddStyle(new SPlanStyle());
    } else {
        m_Styles.RemoveAll();
        SetWidths(16, kOldLineWidth);
    }
    // Older files kept line types among the layers.
    for (int i = 0; i < GetSize();) {
        if (SPlanLineType* lt = dynamic_cast<SPlanLineType*>(m_Children[i]))
            m_LineTypes.Add(lt);
        else
            ++i;
    }
}
