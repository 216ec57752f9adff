#include "drawkit/dxf/dxfdata.h"

#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "drawkit/dxf/dxfblock.h"
#include "drawkit/dxf/dxfdimstyle.h"
#include "drawkit/dxf/dxffile.h"
#include "drawkit/dxf/dxfhatch.h"
#include "drawkit/dxf/dxfrecords.h"
#include "drawkit/dxf/dxftables.h"
#include "object/angle.h"
#include "platform/core/archive.h"
#include "platform/os/uihook.h"

IMPLEMENT_SERIAL(SDxfData, SDxfObjects, VERSIONABLE_SCHEMA | 10)

namespace {

// Sets a state for the length of a scope and puts the old one back.
class StateScope {
public:
    StateScope(int& state, int value) : m_state(state) { m_state = value; }
    ~StateScope() { m_state = 0; }
    StateScope(const StateScope&) = delete;
    StateScope& operator=(const StateScope&) = delete;

private:
    int& m_state;
};

class ArcStepScope {
public:
    explicit ArcStepScope(double step) : m_saved(GetInteriorAngle()) { SetInteriorAngle(step); }
    ~ArcStepScope() { SetInteriorAngle(m_saved); }
    ArcStepScope(const ArcStepScope&) = delete;
    ArcStepScope& operator=(const ArcStepScope&) = delete;

private:
    double m_saved;
};

// Every object under a container, depth first, in list order.
void Collect(const SDxfObjects& container, SPArray<SDxfObject>& out) {
    for (int i = 0; i < container.GetSize(); ++i) {
        SDxfObject* child = container[i];
        if (!child) continue;
        out.Add(child);
        if (auto* inner = dynamic_cast<const SDxfObjects*>(child)) Collect(*inner, out);
    }
}

// A table name as a version writes it, any case of its letters alike: the
// Jw_cad flavour, or the versions that write \U+XXXX (alike in this).
template <int version>
std::u16string WrittenNameKey(const CString& name) {
    CString key = SDxfFile::WrittenText(name, version);
    key.MakeUpper();
    return std::u16string(key.GetString(), static_cast<size_t>(key.GetLength()));
}

// The version written in the header: only the versions written.
const char16_t* VersionText(int version) {
    return version == DXF_VERSION_R12 || version == DXF_VERSION_R13 || version == DXF_VERSION_R14
               ? DxfVersionName(version)
               : nullptr;
}

}  // namespace

SDxfData::SDxfData() {
    // The sections stand at the positions of their types. Building them
    // draws the handles 0-9 (tables), 10-12 (dictionaries) and 13 (OBJECTS).
    for (int type = DXF_SECTION_CLASSES; type <= DXF_SECTION_OBJECTS; ++type)
        SDxfObjects::InsertAt(type, new SDxfSection(this, type));
}

SDxfData::~SDxfData() = default;

DWORD SDxfData::GetNewHandle() {
    if (m_state == kReading) return kDxfNoHandle;
    return m_nextHandle++;
}

int SDxfData::Add(SDxfObject* object) {
    if (auto* table = dynamic_cast<SDxfTable*>(object)) {
        SDxfSection* tables = GetSection(DXF_SECTION_TABLES);
        int index = 0;
        while (index < tables->GetSize()) {
            const auto* t = dynamic_cast<const SDxfTable*>((*tables)[index]);
            if (t && t->GetType() > table->GetType()) break;
            ++index;
        }
        tables->InsertAt(index, object);
        return index;
    }
    if (dynamic_cast<SDxfBlock*>(object)) return GetSection(DXF_SECTION_BLOCKS)->Add(object);
    return GetSection(DXF_SECTION_ENTITIES)->Add(object);
}

SDxfObject*& SDxfData::operator[](int index) { return (*GetSection(DXF_SECTION_ENTITIES))[index]; }
SDxfObject* SDxfData::operator[](int index) const {
    return static_cast<const SDxfSection&>(*GetSection(DXF_SECTION_ENTITIES))[index];
}
int SDxfData::GetSize() const { return GetSection(DXF_SECTION_ENTITIES)->GetSize(); }

SDxfSection* SDxfData::GetSection(int type) const {
    if (type < 0 || type >= SDxfObjects::GetSize()) return nullptr;
    return static_cast<SDxfSection*>(const_cast<SDxfObject*>(m_children[type]));
}

SDxfTable* SDxfData::GetTable(int position) const {
    const SDxfSection* tables = GetSection(DXF_SECTION_TABLES);
    if (position < 0 || position >= tables->GetSize()) return nullptr;
    return dynamic_cast<SDxfTable*>((*tables)[position]);
}

SDxfDictionary* SDxfData::GetDictionary(int position) const {
    const SDxfSection* objects = GetSection(DXF_SECTION_OBJECTS);
    if (position < 0 || position >= objects->GetSize()) return nullptr;
    return dynamic_cast<SDxfDictionary*>((*objects)[position]);
}

SDxfBlock* SDxfData::GetBlock(int index) const {
    const SDxfSection* blocks = GetSection(DXF_SECTION_BLOCKS);
    if (index < 0 || index >= blocks->GetSize()) return nullptr;
    return dynamic_cast<SDxfBlock*>((*blocks)[index]);
}

int SDxfData::GetBlockSize() const { return GetSection(DXF_SECTION_BLOCKS)->GetSize(); }

SDxfBlock* SDxfData::GetBlock(const char16_t* name) const {
    const CString wanted(name ? name : u"");
    for (int i = 0; i < GetBlockSize(); ++i)
        if (SDxfBlock* block = GetBlock(i); block && block->GetName() == wanted) return block;
    return nullptr;
}

template <class T>
T* SDxfData::Entry(int table, int index) const {
    const SDxfTable* t = GetTable(table);
    if (!t || index < 0 || index >= t->GetSize()) return nullptr;
    return dynamic_cast<T*>((*t)[index]);
}

template <class T>
T* SDxfData::EntryNoCase(int table, const char16_t* name) const {
    const SDxfTable* t = GetTable(table);
    if (!t) return nullptr;
    for (int i = 0; i < t->GetSize(); ++i) {
        T* entry = dynamic_cast<T*>((*t)[i]);
        if (entry && entry->GetName().CompareNoCase(name) == 0) return entry;
    }
    return nullptr;
}

SDxfLayer* SDxfData::GetLayer(int index) const { return Entry<SDxfLayer>(DXF_TABLE_LAYER, index); }
int SDxfData::GetLayerSize() const { return GetTable(DXF_TABLE_LAYER) ? GetTable(DXF_TABLE_LAYER)->GetSize() : 0; }
SDxfLayer* SDxfData::GetLayer(const char16_t* name) const {
    return EntryNoCase<SDxfLayer>(DXF_TABLE_LAYER, name ? name : u"");
}

SDxfLineType* SDxfData::GetLineType(int index) const { return Entry<SDxfLineType>(DXF_TABLE_LTYPE, index); }
int SDxfData::GetLineTypeSize() const { return GetTable(DXF_TABLE_LTYPE) ? GetTable(DXF_TABLE_LTYPE)->GetSize() : 0; }
SDxfLineType* SDxfData::GetLineType(const char16_t* name) const {
    if (!name || !*name) return GetLineType(0);
    return EntryNoCase<SDxfLineType>(DXF_TABLE_LTYPE, name);
}

SDxfStyle* SDxfData::GetStyle(int index) const { return Entry<SDxfStyle>(DXF_TABLE_STYLE, index); }
int SDxfData::GetStyleSize() const { return GetTable(DXF_TABLE_STYLE) ? GetTable(DXF_TABLE_STYLE)->GetSize() : 0; }
SDxfStyle* SDxfData::GetStyle(const char16_t* name) const {
    return EntryNoCase<SDxfStyle>(DXF_TABLE_STYLE, name && *name ? name : m_textStyle.GetString());
}

SDxfDimStyle* SDxfData::GetDimStyle(int index) const { return Entry<SDxfDimStyle>(DXF_TABLE_DIMSTYLE, index); }
int SDxfData::GetDimStyleSize() const {
    return GetTable(DXF_TABLE_DIMSTYLE) ? GetTable(DXF_TABLE_DIMSTYLE)->GetSize() : 0;
}
SDxfDimStyle* SDxfData::GetDimStyle(const char16_t* name) const {
    return EntryNoCase<SDxfDimStyle>(DXF_TABLE_DIMSTYLE, name && *name ? name : m_dimStyle.GetString());
}

SDxfMlineStyle* SDxfData::GetMlineStyle(const char16_t* name) const {
    const SDxfDictionary* d = GetDictionary(DXF_DICTIONARY_MLINESTYLE);
    if (!d) return nullptr;
    const CString wanted(name ? name : u"");
    for (int i = 0; i < d->GetSize(); ++i) {
        auto* style = dynamic_cast<SDxfMlineStyle*>((*d)[i]);
        if (style && style->GetName() == wanted) return style;
    }
    return nullptr;
}

bool SDxfData::SetDefaultTextStyle(const char16_t* name) {
    if (!name || !*name || !GetStyle(name)) return false;
    m_textStyle = name;
    return true;
}

bool SDxfData::SetDefaultDimStyle(const char16_t* name) {
    if (!name || !*name || !GetDimStyle(name)) return false;
    m_dimStyle = name;
    return true;
}

bool SDxfData::SetScale(double scale) {
    if (!(scale >= 0.002 && scale <= 1.0)) return false;
    m_scale = m_lineScale = scale;
    return true;
}

SRect2d SDxfData::GetRect() const { return GetSection(DXF_SECTION_ENTITIES)->GetRect(); }

// ---- reading ------------------------------------------------------------------------------

bool SDxfData::ReadDxf(SDxfFile& file) {
    StateScope state(m_state, kReading);
    SDxfFile::file_pos = 0;
    try {
        SDxfFile::file_size = file.GetLength();
        return ReadSections(file);
    } catch (SDxfException& e) {
        CString text;
        e.GetErrorMessage(text);
        if (file.IsShowInterface())
            AfxMessageBox(text, MB_OK);
        else
            file.AddMessage(text);
    } catch (CException& e) {
        if (file.IsShowInterface()) {
            e.ReportError(MB_OK);
        } else {
            char16_t buffer[256];
            e.GetErrorMessage(buffer, 256);
            file.AddMessage(buffer);
        }
    }
    return false;
}

bool SDxfData::ReadSections(SDxfFile& file) {
    for (;;) {
        // Outside the sections the file holds nothing but sections.
        if (file.ReadCode() != 0) throw SDxfException(u"無効または不完全なDXFデータです。", nullptr, nullptr, file.GetLine());
        const CString value = file.ReadString();
        if (value == u"SECTION") {
            if (file.ReadCode() != 2) file.ThrowError(u"セクション名がありません");
            const CString name = file.ReadString();
            file.m_section = name;
            bool ok = true;
            if (name == u"HEADER") {
                ok = ReadDxfHeader(file);
            } else if (name == u"CLASSES") {
                for (;;) {
                    const unsigned code = file.ReadCode();
                    if (file.ReadString() == u"ENDSEC" && code == 0) break;
                }
            } else {
                int type = -1;
                for (int t = DXF_SECTION_TABLES; t <= DXF_SECTION_OBJECTS; ++t)
                    if (name == SDxfSection::GetSectionName(t)) type = t;
                if (type < 0) {
                    CString message;
                    message.Format(u"セクション名(%s)が無効です", name.GetString());
                    file.ThrowError(message);
                }
                ok = GetSection(type)->ReadDxf(file);
            }
            if (!ok) return false;
        } else if (value == u"EOF") {
            return file.SendProgMsg(DXF_PROGRESS_READ, static_cast<int>(SDxfFile::file_size),
                                    static_cast<int>(SDxfFile::file_size));
        }
    }
}

bool SDxfData::ReadDxfHeader(SDxfFile& file) {
    // The next group code must be `code`; otherwise the variable's error.
    auto expect = [&file](unsigned code, const char16_t* error) {
        if (file.ReadCode() != code) file.ThrowError(error);
    };
    auto point = [&](double& x, double& y, const char16_t* error) {
        expect(10, error);
        x = file.ReadFloat();
        expect(20, error);
        y = file.ReadFloat();
    };
    // Names are decoded once the whole header is read: $ACADVER, which says
    // how, may come after them.
    std::optional<std::string> textStyle, dimStyle;
    for (unsigned code = file.ReadCode();; code = file.ReadCode()) {
        if (code == 0) {
            if (file.ReadString() != u"ENDSEC") file.ThrowError(u"ENDSEC がありません");
            if (textStyle) m_textStyle = file.Decode(*textStyle);
            if (dimStyle) m_dimStyle = file.Decode(*dimStyle);
            return true;
        }
        const CString value = file.ReadString();
        if (code != 9) continue;
        if (value == u"$ACADVER") {
            expect(1, u"バージョン情報がありません");
            m_versionName = file.ReadString();
            file.SetVersion(DxfVersionOf(m_versionName));
            file.SetTextVersion(m_versionName);
        } else if (value == u"$HANDSEED") {
            expect(5, u"ハンドル番号にエラー");
            m_nextHandle = file.ReadHex();
        } else if (value == u"$LIMMIN") {
            point(m_limits.left, m_limits.top, u"図面範囲にエラー");
        } else if (value == u"$LIMMAX") {
            point(m_limits.right, m_limits.bottom, u"図面範囲にエラー");
        } else if (value == u"$EXTMIN") {
            point(m_extents.x1, m_extents.y1, u"オブジェクト範囲にエラー");
        } else if (value == u"$EXTMAX") {
            point(m_extents.x2, m_extents.y2, u"オブジェクト範囲にエラー");
        } else if (value == u"$PLIMMIN") {
            point(m_paperLimits.left, m_paperLimits.top, u"ペーパー空間の図面範囲にエラー");
        } else if (value == u"$PLIMMAX") {
            point(m_paperLimits.right, m_paperLimits.bottom, u"ペーパー空間の図面範囲にエラー");
        } else if (value == u"$TEXTSTYLE") {
            expect(7, u"文字スタイルにエラー");
            textStyle = file.ReadBytes();
        } else if (value == u"$DIMSTYLE") {
            expect(2, u"寸法線スタイルにエラー");
            dimStyle = file.ReadBytes();
        } else if (value == u"$LTSCALE") {
            expect(40, u"線種の倍率にエラー");
            const double scale = file.ReadFloat();
            // A scale of 0 or below has no reciprocal to keep.
            if (scale > 0.0) m_lineScale = 1.0 / scale;
        }
    }
}

// ---- writing ------------------------------------------------------------------------------

void SDxfData::RenumberGroups(const SArray<DWORD>& oldHandles, const SPArray<SDxfObject>& objects) {
    const SDxfDictionary* groups = GetDictionary(DXF_DICTIONARY_GROUP);
    if (!groups || groups->GetSize() == 0) return;
    // Old handle -> new handle; a handle that several objects carried is ambiguous.
    std::map<DWORD, DWORD> renumber;
    std::map<DWORD, int> seen;
    for (INT_PTR i = 0; i < objects.GetSize(); ++i) {
        if (dynamic_cast<const SDxfSection*>(objects[i]) || dynamic_cast<const SDxfTable*>(objects[i])) continue;
        ++seen[oldHandles[i]];
        renumber[oldHandles[i]] = objects[i]->GetHandle();
    }
    for (int g = 0; g < groups->GetSize(); ++g) {
        auto* group = dynamic_cast<SDxfGroup*>((*groups)[g]);
        if (!group) continue;
        SArray<DWORD> members;
        for (int m = 0; m < group->GetSize(); ++m) {
            const DWORD old = (*group)[m];
            // A handle that names no single object is kept as it was.
            auto it = renumber.find(old);
            members.Add(it != renumber.end() && old != kDxfNoHandle && seen[old] == 1 ? it->second : old);
        }
        group->SetHandles(members);
    }
}

CString TakeDxfName(const CString& name, std::set<std::u16string>& taken, const std::set<std::u16string>& reserved,
                    std::u16string (*key)(const CString& name)) {
    CString candidate = name;
    if (taken.count(key(candidate)) != 0) {
        int n = 2;
        do {
            candidate.Format(u"%s_%d", name.GetString(), n++);
        } while (taken.count(key(candidate)) != 0 || reserved.count(key(candidate)) != 0);
    }
    taken.insert(key(candidate));
    return candidate;
}

std::vector<CString> DistinctDxfNames(const std::vector<CString>& names, std::set<std::u16string>& taken,
                                      std::u16string (*key)(const CString& name)) {
    std::set<std::u16string> reserved = taken;
    for (const CString& name : names) reserved.insert(key(name));
    std::vector<CString> distinct;
    distinct.reserve(names.size());
    for (const CString& name : names) distinct.push_back(TakeDxfName(name, taken, reserved, key));
    return distinct;
}

void SDxfData::KeepNamesApart(int table, int version, std::vector<WrittenName>& renamed) {
    SDxfTable* entries = GetTable(table);
    if (!entries) return;
    const auto key = version < DXF_VERSION_R12 ? WrittenNameKey<DXF_VERSION_JWCAD> : WrittenNameKey<DXF_VERSION_R14>;
    const bool layers = table == DXF_TABLE_LAYER;
    const auto nameOf = [layers](const SDxfObject* entry) {
        if (layers) {
            const auto* layer = dynamic_cast<const SDxfLayer*>(entry);
            return layer ? layer->GetName() : CString();
        }
        const auto* type = dynamic_cast<const SDxfLineType*>(entry);
        return type ? type->GetName() : CString();
    };
    // The markers keep their names.
    std::set<std::u16string> taken;
    std::vector<CString> names;
    std::vector<SDxfObject*> named;
    for (int i = 0; i < entries->GetSize(); ++i) {
        SDxfObject* entry = (*entries)[i];
        if (!entry) continue;
        const CString name = nameOf(entry);
        if (!layers && (SDxfLineType::IsByLayerName(name) || SDxfLineType::IsByBlockName(name))) {
            taken.insert(key(name));
        } else {
            names.push_back(name);
            named.push_back(entry);
        }
    }
    const std::vector<CString> distinct = DistinctDxfNames(names, taken, key);
    std::map<SDxfObject*, CString> entryNames;
    for (size_t k = 0; k < names.size(); ++k)
        if (distinct[k] != names[k]) entryNames[named[k]] = distinct[k];
    if (entryNames.empty()) return;
    // What names a renamed entry, as a reader finds the entry by the name.
    SPArray<SDxfObject> objects;
    Collect(*this, objects);
    std::vector<std::pair<SDxfObject*, CString>> renaming;
    for (INT_PTR i = 0; i < objects.GetSize(); ++i) {
        SDxfObject* object = objects[i];
        const CString name = layers ? object->GetLayer() : object->GetLineType();
        if (name.IsEmpty()) continue;
        SDxfObject* entry = layers ? static_cast<SDxfObject*>(EntryNoCase<SDxfLayer>(table, name.GetString()))
                                   : EntryNoCase<SDxfLineType>(table, name.GetString());
        const auto found = entryNames.find(entry);
        if (found != entryNames.end()) renaming.emplace_back(object, found->second);
    }
    for (const auto& [object, name] : renaming) {
        if (layers) {
            renamed.push_back({object, WrittenName::kLayer, object->GetLayer()});
            object->SetLayer(name.GetString());
        } else {
            renamed.push_back({object, WrittenName::kLineType, object->GetLineType()});
            object->SetLineType(name.GetString());
        }
    }
    for (const auto& [entry, name] : entryNames) {
        if (auto* layer = dynamic_cast<SDxfLayer*>(entry)) {
            renamed.push_back({layer, WrittenName::kEntry, layer->GetName()});
            layer->SetName(name.GetString());
        } else if (auto* type = dynamic_cast<SDxfLineType*>(entry)) {
            renamed.push_back({type, WrittenName::kEntry, type->GetName()});
            type->SetName(name.GetString());
        }
    }
}

void SDxfData::GiveBackNames(const std::vector<WrittenName>& renamed) {
    for (auto it = renamed.rbegin(); it != renamed.rend(); ++it) {
        if (it->what == WrittenName::kLayer) {
            it->object->SetLayer(it->name.GetString());
        } else if (it->what == WrittenName::kLineType) {
            it->object->SetLineType(it->name.GetString());
        } else if (auto* layer = dynamic_cast<SDxfLayer*>(it->object)) {
            layer->SetName(it->name.GetString());
        } else if (auto* type = dynamic_cast<SDxfLineType*>(it->object)) {
            type->SetName(it->name.GetString());
        }
    }
}

bool SDxfData::SetupDefault(SDxfFile& file) {
    // 1. New handles for everything; groups follow their members.
    SPArray<SDxfObject> objects;
    Collect(*this, objects);
    SArray<DWORD> oldHandles;
    oldHandles.SetSize(objects.GetSize());
    for (INT_PTR i = 0; i < objects.GetSize(); ++i) oldHandles[i] = objects[i]->GetHandle();
    SetupHandle();
    RenumberGroups(oldHandles, objects);

    // 2. Text style "STANDARD".
    SDxfTable* styles = GetTable(DXF_TABLE_STYLE);
    if (styles && !EntryNoCase<SDxfStyle>(DXF_TABLE_STYLE, u"STANDARD"))
        styles->Add(new SDxfStyle(u"STANDARD", 2.0 / m_scale, u"simplex", u"bigfont", 1.0, SRadian()));

    // 3. Multiline style "STANDARD".
    if (SDxfDictionary* mlines = GetDictionary(DXF_DICTIONARY_MLINESTYLE); mlines && !GetMlineStyle(u"STANDARD")) {
        auto* style = new SDxfMlineStyle(u"STANDARD");
        style->SetSize(2);
        style->SetStartAngle(SRadian(90.0));
        style->SetEndAngle(SRadian(90.0));
        style->SetOffset(0, 0.5);
        style->SetOffset(1, -0.5);
        mlines->Add(style);
    }

    // 4. Line types.
    if (SDxfTable* types = GetTable(DXF_TABLE_LTYPE))
        for (const char16_t* name : {u"BYBLOCK", u"BYLAYER", u"CONTINUOUS"})
            if (!EntryNoCase<SDxfLineType>(DXF_TABLE_LTYPE, name)) types->Add(new SDxfLineType(name, u""));

    // 5. Layer "0".
    if (SDxfTable* layers = GetTable(DXF_TABLE_LAYER); layers && !GetLayer(u"0"))
        layers->Add(new SDxfLayer(u"0", u"CONTINUOUS", SDxfColor(7)));

    // 6. The space blocks.
    const int version = file.GetVersion();
    if (version == DXF_VERSION_R13 || version == DXF_VERSION_R14) {
        SDxfSection* blocks = GetSection(DXF_SECTION_BLOCKS);
        if (!GetBlock(u"*MODEL_SPACE"))
            blocks->InsertAt(0, new SDxfBlock(u"*MODEL_SPACE", GPoint3d(), SDxfBlock::kOrdinary, u"0", u"",
                                              SDxfColor(256)));
        if (!GetBlock(u"*PAPER_SPACE"))
            blocks->InsertAt(1, new SDxfBlock(u"*PAPER_SPACE", GPoint3d(), SDxfBlock::kOrdinary, u"0", u"",
                                              SDxfColor(256)));
    }

    // 7. Hatch patterns become blocks of lines for versions without HATCH:
    // the hatches of the blocks first, then those of the entities.
    SDxfFile::file_size = 1;
    if (version == DXF_VERSION_JWCAD || version == DXF_VERSION_R12 || version == DXF_VERSION_R13) {
        SPArray<SDxfHatching> hatches;
        auto collect = [&hatches](const SDxfObjects* holder) {
            for (int i = 0; holder && i < holder->GetSize(); ++i)
                if (auto* hatch = dynamic_cast<SDxfHatching*>((*holder)[i])) hatches.Add(hatch);
        };
        for (int b = 0; b < GetBlockSize(); ++b) collect(GetBlock(b));
        collect(GetSection(DXF_SECTION_ENTITIES));
        SDxfFile::file_size = static_cast<uint64_t>(hatches.GetSize());
        for (INT_PTR i = 0; i < hatches.GetSize(); ++i) {
            if (!file.SendProgMsg(DXF_PROGRESS_HATCH, static_cast<int>(i), static_cast<int>(SDxfFile::file_size)))
                return false;
            hatches[i]->SetupBlock();
        }
    }

    // 8.
    file.SendProgMsg(DXF_PROGRESS_HATCH, static_cast<int>(SDxfFile::file_size), static_cast<int>(SDxfFile::file_size));
    return true;
}

void SDxfData::WriteHeader(SDxfFile& file) {
    const int version = file.GetVersion();
    auto point = [&file](const char16_t* name, double x, double y) {
        file.WriteString(9, name);
        file.WriteFloat(10, x);
        file.WriteFloat(20, y);
    };
    file.WriteString(0, u"SECTION");
    file.WriteString(2, u"HEADER");
    if (const char16_t* text = VersionText(version)) {
        file.WriteString(9, u"$ACADVER");
        file.WriteString(1, text);
        // Texts are written in code page 932: named so that readers on
        // systems of other code pages decode them as such.
        file.WriteString(9, u"$DWGCODEPAGE");
        file.WriteString(3, u"ANSI_932");
    }
    point(u"$EXTMIN", m_extents.x1, m_extents.y1);
    point(u"$EXTMAX", m_extents.x2, m_extents.y2);
    point(u"$LIMMIN", m_limits.left, m_limits.top);
    point(u"$LIMMAX", m_limits.right, m_limits.bottom);
    if (m_paperLimits.left != 0.0 || m_paperLimits.top != 0.0 || m_paperLimits.right != 0.0 ||
        m_paperLimits.bottom != 0.0) {
        point(u"$PLIMMIN", m_paperLimits.left, m_paperLimits.top);
        point(u"$PLIMMAX", m_paperLimits.right, m_paperLimits.bottom);
    }
    if (const SDxfDimStyle* dim = GetDimStyle(m_dimStyle)) dim->WriteHeader(file);
    file.WriteString(9, u"$LTSCALE");
    file.WriteFloat(40, 1.0 / m_lineScale);
    if (version >= DXF_VERSION_R13) {
        file.WriteString(9, u"$HANDSEED");
        file.WriteHandle(5, m_nextHandle);
    }
    file.WriteString(0, u"ENDSEC");
}

bool SDxfData::WriteDxf(SDxfFile& file) {
    const int version = file.GetVersion();
    // Only these flavours have a defined layout.
    if (version != DXF_VERSION_JWCAD && version != DXF_VERSION_R12 && version != DXF_VERSION_R13 &&
        version != DXF_VERSION_R14)
        return false;
    ArcStepScope arcStep(2.5);
    StateScope state(m_state, kWriting);
    if (!SetupDefault(file)) return false;
    // Names a version writes alike, which its readers would take for one
    // (names that differ in case only, the symbol-name form of a name and
    // a name written so already, what the Jw_cad flavour, which holds code
    // page 932 only, writes as one character), are renamed for this file
    // only (also in what the set-up made for it, the inserts of hatch
    // patterns); the drawing keeps its names.
    std::vector<WrittenName> renamed;
    struct GiveBack {
        const std::vector<WrittenName>& renamed;
        ~GiveBack() { GiveBackNames(renamed); }
    } giveBack{renamed};
    KeepNamesApart(DXF_TABLE_LTYPE, version, renamed);
    KeepNamesApart(DXF_TABLE_LAYER, version, renamed);
    WriteHeader(file);

    uint64_t total = 0;
    const SDxfSection* tables = GetSection(DXF_SECTION_TABLES);
    total += static_cast<uint64_t>(tables->GetSize()) + static_cast<uint64_t>(GetSize());
    for (int i = 0; i < tables->GetSize(); ++i)
        if (const auto* t = dynamic_cast<const SDxfObjects*>((*tables)[i])) total += static_cast<uint64_t>(t->GetSize());
    if (version >= DXF_VERSION_R12) {
        total += static_cast<uint64_t>(GetBlockSize());
        for (int i = 0; i < GetBlockSize(); ++i)
            if (const SDxfBlock* b = GetBlock(i)) total += static_cast<uint64_t>(b->GetSize());
    }
    if (version >= DXF_VERSION_R13) {
        total += static_cast<uint64_t>(GetSection(DXF_SECTION_OBJECTS)->GetSize());
        total += static_cast<uint64_t>(GetSection(DXF_SECTION_CLASSES)->GetSize());
    }
    SDxfFile::file_pos = 0;
    SDxfFile::file_size = total;

    for (int type : {DXF_SECTION_TABLES, DXF_SECTION_BLOCKS, DXF_SECTION_ENTITIES, DXF_SECTION_OBJECTS})
        GetSection(type)->WriteDxf(file);
    file.WriteString(0, u"EOF");
    return file.SendProgMsg(DXF_PROGRESS_WRITE, static_cast<int>(SDxfFile::file_size),
                            static_cast<int>(SDxfFile::file_size));
}
