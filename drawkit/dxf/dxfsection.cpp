#include "drawkit/dxf/dxfsection.h"

#include "drawkit/dxf/dxfblock.h"
#include "drawkit/dxf/dxfdata.h"
#include "drawkit/dxf/dxfdimstyle.h"
#include "drawkit/dxf/dxfentities.h"
#include "drawkit/dxf/dxffile.h"
#include "drawkit/dxf/dxfrecords.h"
#include "drawkit/dxf/dxftables.h"
#include "platform/core/archive.h"

IMPLEMENT_SERIAL(SDxfSection, SDxfObjects, VERSIONABLE_SCHEMA | 10)
IMPLEMENT_SERIAL(SDxfTable, SDxfObjects, VERSIONABLE_SCHEMA | 10)
IMPLEMENT_SERIAL(SDxfDictionary, SDxfObjects, VERSIONABLE_SCHEMA | 10)

namespace {

const char16_t kMsgMisplacedCode[] = u"APPID テーブルにエラー";

// Drops pairs up to a group 0 whose value is `end` (both consumed).
void SkipTo(SDxfFile& file, const char16_t* end) {
    for (;;) {
        const unsigned code = file.ReadCode();
        const CString value = file.ReadString();
        if (code == 0 && value == end) return;
    }
}

struct TableEntry {
    int type;
    const char16_t* entryName;
    CObject* (*create)();
    const char16_t* error;
};

const TableEntry kTableEntries[] = {
    {DXF_TABLE_LTYPE, u"LTYPE", &SDxfLineType::CreateObject, u"線種 テーブルに不正なオブジェクト %s が含まれています"},
    {DXF_TABLE_STYLE, u"STYLE", &SDxfStyle::CreateObject, u"文字スタイル テーブルに不正なオブジェクト %s が含まれています"},
    {DXF_TABLE_DIMSTYLE, u"DIMSTYLE", &SDxfDimStyle::CreateObject,
     u"寸法線スタイル テーブルに不正なオブジェクト %s が含まれています"},
    {DXF_TABLE_LAYER, u"LAYER", &SDxfLayer::CreateObject, u"レイヤー テーブルに不正なオブジェクト %s が含まれています"},
    {DXF_TABLE_VPORT, u"VPORT", &SDxfViewPort::CreateObject,
     u"ビューポート テーブルに不正なオブジェクト %s が含まれています"},
};

const TableEntry* EntryOf(int type) {
    for (const TableEntry& e : kTableEntries)
        if (e.type == type) return &e;
    return nullptr;
}

CString EntryName(const SDxfObject* object) {
    if (const auto* layer = dynamic_cast<const SDxfLayer*>(object)) return layer->GetName();
    if (const auto* type = dynamic_cast<const SDxfLineType*>(object)) return type->GetName();
    if (const auto* style = dynamic_cast<const SDxfStyle*>(object)) return style->GetName();
    if (const auto* dim = dynamic_cast<const SDxfDimStyle*>(object)) return dim->GetName();
    if (const auto* view = dynamic_cast<const SDxfViewPort*>(object)) return view->GetName();
    if (const auto* group = dynamic_cast<const SDxfGroup*>(object)) return group->GetName();
    if (const auto* mline = dynamic_cast<const SDxfMlineStyle*>(object)) return mline->GetName();
    return CString();
}

}  // namespace

void CheckDxfOwnerHandle(SDxfFile& file, DWORD owner, DWORD expected) {
    if (owner == expected) return;
    CString message;
    message.Format(u"宣言されたハンドル番号とオブジェクトのハンドル番号が一致しません。%sセクション %sオブジェクト %d行目",
                   file.m_section.GetString(), file.m_object.GetString(), file.GetLine());
    file.AddMessage(message);
}

// ---- SDxfSection ------------------------------------------------------------------------

SDxfSection::SDxfSection(SDxfObject* owner, int type) : SDxfObjects(owner) {
    m_nType = type;
    if (type == DXF_SECTION_TABLES)
        for (int t = DXF_TABLE_APPID; t <= DXF_TABLE_VPORT; ++t) Add(new SDxfTable(this, t));
    else if (type == DXF_SECTION_OBJECTS)
        for (int t = DXF_DICTIONARY_GROUP; t <= DXF_DICTIONARY_VARIABLE; ++t) Add(new SDxfDictionary(this, t));
}

const char16_t* SDxfSection::GetSectionName(int type) {
    static const char16_t* const kNames[] = {u"CLASSES", u"TABLES", u"BLOCKS", u"ENTITIES", u"OBJECTS"};
    return type >= 0 && type <= DXF_SECTION_OBJECTS ? kNames[type] : u"";
}

bool SDxfSection::ReadDxf(SDxfFile& file) {
    switch (m_nType) {
    case DXF_SECTION_CLASSES: return ReadDxfClasses(file);
    case DXF_SECTION_TABLES: return ReadDxfTables(file);
    case DXF_SECTION_BLOCKS: return ReadDxfBlocks(file);
    case DXF_SECTION_ENTITIES: return ReadDxfEntities(file);
    case DXF_SECTION_OBJECTS: return ReadDxfObjects(file);
    default: return false;
    }
}

CString SDxfSection::ReadFirstValue(SDxfFile& file) {
    if (file.ReadCode() != 0) file.ThrowError(kMsgMisplacedCode);
    return file.ReadString();
}

bool SDxfSection::Progress(const SDxfFile& file) const {
    return file.SendReadProgress();
}

bool SDxfSection::ReadDxfClasses(SDxfFile& file) {
    SkipTo(file, u"ENDSEC");
    return true;
}

bool SDxfSection::ReadDxfEntities(SDxfFile& file) {
    for (CString value = ReadFirstValue(file); value != u"ENDSEC"; value = file.ReadString()) {
        file.m_object = value;
        if (SDxfObject* entity = CreateDxfEntity(value)) {
            const int index = Add(entity);
            if (!entity->ReadDxf(file)) RemoveAt(index);
        } else {
            SkipToNextObject(file);
        }
        if (!Progress(file)) return false;
    }
    return true;
}

bool SDxfSection::ReadDxfBlocks(SDxfFile& file) {
    for (CString value = ReadFirstValue(file); value != u"ENDSEC"; value = file.ReadString()) {
        file.m_object = value;
        auto* block = new SDxfBlock;
        Add(block);
        block->ReadDxf(file);
        if (!Progress(file)) return false;
    }
    return true;
}

bool SDxfSection::ReadDxfTables(SDxfFile& file) {
    for (CString value = ReadFirstValue(file);;) {
        if (value == u"ENDSEC") return true;
        if (value != u"TABLE") file.ThrowError(u"ENDSEC がありません");
        if (file.ReadCode() != 2) file.ThrowError(u"テーブル名がありません");
        const CString name = file.ReadString();
        file.m_object = name;
        int type = -1;
        if (name == u"LAYER")
            type = DXF_TABLE_LAYER;
        else if (name == u"LTYPE")
            type = DXF_TABLE_LTYPE;
        else if (name == u"STYLE")
            type = DXF_TABLE_STYLE;
        else if (name == u"DIMSTYLE")
            type = DXF_TABLE_DIMSTYLE;
        else if (name == u"VPORT")
            type = DXF_TABLE_VPORT;
        SDxfTable* table = nullptr;
        if (type >= 0 && type < GetSize()) table = dynamic_cast<SDxfTable*>((*this)[type]);
        if (table) {
            table->ReadDxf(file);
        } else {
            if (type < 0 && name != u"APPID" && name != u"BLOCK_RECORD" && name != u"UCS" && name != u"VIEW" &&
                name != u"DWGMGR") {
                CString message;
                message.Format(u"不明なテーブル %s は無視されます", name.GetString());
                file.AddMessage(message);
            }
            SkipTo(file, u"ENDTAB");
        }
        if (!Progress(file)) return false;
        value = ReadFirstValue(file);
    }
}

bool SDxfSection::ReadDxfObjects(SDxfFile& file) {
    bool namedDictionary = true;
    for (CString value = ReadFirstValue(file); value != u"ENDSEC"; value = file.ReadString()) {
        file.m_object = value;
        const bool group = value == u"GROUP";
        if (group || value == u"MLINESTYLE") {
            if (file.ReadCode() != 5) file.ThrowError(u"ハンドル番号がありません");
            file.ReadHex();
            auto* dictionary =
                dynamic_cast<SDxfDictionary*>(GetSize() > 1 ? (*this)[group ? DXF_DICTIONARY_GROUP
                                                                             : DXF_DICTIONARY_MLINESTYLE]
                                                            : nullptr);
            if (!dictionary) {
                SkipToNextObject(file);
            } else {
                SDxfObject* object = group ? static_cast<SDxfObject*>(new SDxfGroup)
                                           : static_cast<SDxfObject*>(new SDxfMlineStyle);
                dictionary->Add(object);
                object->ReadDxf(file);
            }
        } else if (value == u"DICTIONARY" && namedDictionary) {
            namedDictionary = false;
            int entry = -1;
            for (unsigned code; (code = file.ReadCode()) != 0;) {
                if (code == 3) {
                    const CString name = file.ReadString();
                    entry = -1;
                    for (int t = DXF_DICTIONARY_GROUP; t <= DXF_DICTIONARY_VARIABLE; ++t)
                        if (name == SDxfDictionary::GetDictionaryName(t)) entry = t;
                } else if (code == 5) {
                    const DWORD handle = file.ReadHex();
                    if (m_handles.GetSize() > 0) m_handles[0] = handle;
                } else if (code == 350) {
                    const DWORD handle = file.ReadHex();
                    if (entry >= 0 && entry < GetSize() && (*this)[entry]) (*this)[entry]->SetHandle(handle);
                } else {
                    file.ReadString();
                }
            }
        } else if (value == u"DICTIONARY") {
            unsigned code;
            while ((code = file.ReadCode()) != 0 && code != 5) file.ReadString();
            if (code == 5) {
                const DWORD handle = file.ReadHex();
                SDxfDictionary* found = nullptr;
                for (int i = 0; i < GetSize(); ++i)
                    if (auto* d = dynamic_cast<SDxfDictionary*>((*this)[i]); d && d->GetHandle() == handle) found = d;
                if (found)
                    found->ReadDxf(file);
                else
                    SkipToNextObject(file);
            }
            // A DICTIONARY without a group 5 has ended at its group 0.
        } else {
            SkipToNextObject(file);
        }
        if (!Progress(file)) return false;
    }
    return true;
}

bool SDxfSection::WriteDxf(SDxfFile& file) {
    const int version = file.GetVersion();
    if ((m_nType == DXF_SECTION_BLOCKS && version == DXF_VERSION_JWCAD) ||
        ((m_nType == DXF_SECTION_CLASSES || m_nType == DXF_SECTION_OBJECTS) && version < DXF_VERSION_R13) ||
        GetSize() == 0)
        return true;
    file.WriteString(0, u"SECTION");
    file.WriteString(2, GetSectionName(m_nType));
    if (m_nType == DXF_SECTION_OBJECTS) {
        file.WriteString(0, u"DICTIONARY");
        file.WriteHandle(5, GetHandle());
        file.WriteString(100, u"AcDbDictionary");
        for (int t = DXF_DICTIONARY_GROUP; t <= DXF_DICTIONARY_VARIABLE; ++t) {
            file.WriteString(3, SDxfDictionary::GetDictionaryName(t));
            file.WriteHandle(350, t < GetSize() && (*this)[t] ? (*this)[t]->GetHandle() : kDxfNoHandle);
        }
    }
    if (!SDxfObjects::WriteDxf(file)) return false;
    if (m_nType == DXF_SECTION_OBJECTS) {
        for (int i = 0; i < GetSize(); ++i) {
            auto* dictionary = dynamic_cast<SDxfDictionary*>((*this)[i]);
            if (!dictionary) continue;
            for (int j = 0; j < dictionary->GetSize(); ++j)
                if (SDxfObject* entry = (*dictionary)[j]) entry->WriteDxf(file);
        }
    }
    file.WriteString(0, u"ENDSEC");
    return true;
}

// ---- SDxfTable ----------------------------------------------------------------------------

SDxfTable::SDxfTable(SDxfObject* owner, int type) : SDxfObjects(owner) { m_nType = type; }

const char16_t* SDxfTable::GetTableName(int type) {
    static const char16_t* const kNames[] = {u"APPID", u"BLOCK_RECORD", u"LTYPE", u"STYLE", u"DIMSTYLE",
                                             u"LAYER", u"UCS",          u"VIEW",  u"VPORT"};
    return type >= 0 && type <= DXF_TABLE_VPORT ? kNames[type] : u"";
}

SDxfObject* SDxfTable::FindEntry(const char16_t* name) const {
    for (int i = 0; i < GetSize(); ++i) {
        SDxfObject* entry = (*this)[i];
        if (entry && EntryName(entry).CompareNoCase(name ? name : u"") == 0) return entry;
    }
    return nullptr;
}

bool SDxfTable::ReadDxf(SDxfFile& file) {
    for (unsigned code; (code = file.ReadCode()) != 0;) {
        if (code == 5)
            SetHandle(file.ReadHex());
        else if (code == 70)
            file.ReadInt();
        else
            file.ReadString();
    }
    const TableEntry* kind = EntryOf(m_nType);
    for (CString value = file.ReadString(); value != u"ENDTAB"; value = file.ReadString()) {
        file.m_object.Empty();
        if (!kind) {
            SkipToNextObject(file);
            continue;
        }
        if (value != kind->entryName) {
            CString message;
            message.Format(kind->error, value.GetString());
            file.ThrowError(message);
        }
        auto* entry = static_cast<SDxfObject*>(kind->create());
        Add(entry);
        entry->ReadDxf(file);
    }
    return true;
}

void SDxfTable::WriteAppID(SDxfFile& file) {
    if (file.GetVersion() < DXF_VERSION_R13) return;
    file.WriteString(0, u"APPID");
    file.WriteHandle(5, GetHandle(1));
    file.WriteString(100, u"AcDbSymbolTableRecord");
    file.WriteString(100, u"AcDbRegAppTableRecord");
    file.WriteString(2, u"ACAD");
    file.WriteInt(70, 0);
}

void SDxfTable::WriteBlockRecord(SDxfFile& file) {
    const SDxfData* data = GetDxfData();
    if (!data) return;
    for (int i = 0; i < data->GetBlockSize(); ++i) {
        const SDxfBlock* block = data->GetBlock(i);
        if (!block || (file.GetVersion() == DXF_VERSION_R14 && block->GetType() == SDxfBlock::kHatch)) continue;
        file.WriteString(0, u"BLOCK_RECORD");
        file.WriteHandle(5, block->GetHandle(2));
        file.WriteString(100, u"AcDbSymbolTableRecord");
        file.WriteString(100, u"AcDbBlockTableRecord");
        file.WriteString(2, block->GetName());
    }
}

bool SDxfTable::WriteDxf(SDxfFile& file) {
    const int version = file.GetVersion();
    if (m_nType == DXF_TABLE_BLOCK_RECORD && version < DXF_VERSION_R13) return true;
    file.WriteString(0, u"TABLE");
    file.WriteString(2, GetTableName(m_nType));
    file.WriteHandle(5, GetHandle());
    if (version >= DXF_VERSION_R13) file.WriteString(100, u"AcDbSymbolTable");
    if (m_nType == DXF_TABLE_APPID) {
        file.WriteInt(70, 1);
        WriteAppID(file);
    } else if (m_nType == DXF_TABLE_BLOCK_RECORD) {
        const SDxfData* data = GetDxfData();
        file.WriteInt(70, (data ? data->GetBlockSize() : 0) - 2);
        WriteBlockRecord(file);
    } else {
        file.WriteInt(70, GetSize());
        if (!SDxfObjects::WriteDxf(file)) return false;
    }
    file.WriteString(0, u"ENDTAB");
    return true;
}

// ---- SDxfDictionary --------------------------------------------------------------------

SDxfDictionary::SDxfDictionary(SDxfObject* owner, int type) : SDxfObjects(owner) { m_nType = type; }

const char16_t* SDxfDictionary::GetDictionaryName(int type) {
    static const char16_t* const kNames[] = {u"ACAD_GROUP", u"ACAD_MLINESTYLE", u"ACDBVARIABLEDICTIONARY"};
    return type >= 0 && type <= DXF_DICTIONARY_VARIABLE ? kNames[type] : u"";
}

bool SDxfDictionary::ReadDxf(SDxfFile& file) {
    switch (m_nType) {
    case DXF_DICTIONARY_GROUP: return ReadGroup(file);
    case DXF_DICTIONARY_MLINESTYLE: return ReadMlineStyle(file);
    default: SkipToNextObject(file); return true;
    }
}

bool SDxfDictionary::ReadOwnedPairs(SDxfFile& file) {
    const DWORD expected = GetParent() ? GetParent()->GetHandle() : kDxfNoHandle;
    for (unsigned code; (code = file.ReadCode()) != 0;) {
        if (code == 330)
            CheckDxfOwnerHandle(file, file.ReadHex(), expected);
        else
            file.ReadString();
    }
    return true;
}

bool SDxfDictionary::ReadGroup(SDxfFile& file) { return ReadOwnedPairs(file); }

bool SDxfDictionary::ReadMlineStyle(SDxfFile& file) { return ReadOwnedPairs(file); }

bool SDxfDictionary::WriteDxf(SDxfFile& file) {
    if (file.GetVersion() < DXF_VERSION_R13) return true;
    file.WriteString(0, u"DICTIONARY");
    file.WriteHandle(5, GetHandle());
    file.WriteString(102, u"{ACAD_REACTORS", false);
    file.WriteHandle(330, GetParent() ? GetParent()->GetHandle() : kDxfNoHandle);
    file.WriteString(102, u"}", false);
    file.WriteString(100, u"AcDbDictionary");
    for (int i = 0; i < GetSize(); ++i) {
        const SDxfObject* entry = (*this)[i];
        if (!entry) continue;
        file.WriteString(3, m_nType == DXF_DICTIONARY_VARIABLE ? CString() : EntryName(entry));
        file.WriteHandle(350, entry->GetHandle());
    }
    return true;
}
