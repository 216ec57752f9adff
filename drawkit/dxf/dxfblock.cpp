#include "drawkit/dxf/dxfblock.h"

#include "drawkit/dxf/dxfentities.h"
#include "drawkit/dxf/dxffile.h"
#include "platform/core/archive.h"

IMPLEMENT_SERIAL(SDxfBlock, SDxfObjects, VERSIONABLE_SCHEMA | 10)

SDxfBlock::SDxfBlock(const char16_t* name, const GPoint3d& base, const char16_t* layer, const char16_t* lineType,
                     SDxfColor color)
    : SDxfBlock(name, base, kOrdinary, layer, lineType, color) {}

SDxfBlock::SDxfBlock(const char16_t* name, const GPoint3d& base, int type, const char16_t* layer,
                     const char16_t* lineType, SDxfColor color)
    : m_layer(layer ? layer : u""), m_lineType(lineType ? lineType : u""), m_color(color),
      m_name(name ? name : u""), m_base(base) {
    m_name.MakeUpper();
    m_nType = type;
}

SDxfBlock::SDxfBlock(const SDxfBlock& o) : SDxfObjects() { *this = o; }

SDxfBlock& SDxfBlock::operator=(const SDxfBlock& o) {
    if (this == &o) return *this;
    m_name = o.m_name;
    m_base = o.m_base;
    m_layer = o.m_layer;
    m_lineType = o.m_lineType;
    m_color = o.m_color;
    SDxfObjects::operator=(static_cast<const SDxfObject&>(o));
    return *this;
}

SDxfObject& SDxfBlock::operator=(const SDxfObject& o) {
    if (const auto* b = dynamic_cast<const SDxfBlock*>(&o)) return *this = *b;
    return SDxfObjects::operator=(o);
}

bool SDxfBlock::SetLayer(const char16_t* layer) {
    m_layer = layer ? layer : u"";
    return true;
}

bool SDxfBlock::SetLineType(const char16_t* lineType) {
    m_lineType = lineType ? lineType : u"";
    return true;
}

bool SDxfBlock::SetColor(SDxfColor color) {
    m_color = color;
    return true;
}

bool SDxfBlock::ReadDxf(SDxfFile& file) {
    for (unsigned code; (code = file.ReadCode()) != 0;) {
        switch (code) {
        case 2:
        case 3: {
            const CString name = file.ReadString();
            if (m_name.IsEmpty()) m_name = name;
            break;
        }
        case 5: SetHandle(file.ReadHex()); break;
        case 6: m_lineType = file.ReadString(); break;
        case 8: m_layer = file.ReadString(); break;
        case 10: m_base.x = file.ReadFloat(); break;
        case 20: m_base.y = file.ReadFloat(); break;
        case 30: m_base.z = file.ReadFloat(); break;
        case 62: m_color = file.ReadInt() & 0x1FF; break;
        case 70: m_nType = file.ReadInt() == 1 ? kAnonymous : kOrdinary; break;
        default: file.ReadString(); break;
        }
    }
    const CString saved = file.m_object;
    for (CString value = file.ReadString(); value != u"ENDBLK"; value = file.ReadString()) {
        file.m_object = value;
        if (SDxfObject* entity = CreateDxfBlockEntity(value)) {
            const int index = Add(entity);
            if (!entity->ReadDxf(file)) RemoveAt(index);
        } else {
            CString message;
            message.Format(u"不明なオブジェクト タイプ %s は無視されました", value.GetString());
            file.AddMessage(message);
            SkipToNextObject(file);
        }
        if (!file.SendReadProgress())
            return false;
    }
    file.m_object = saved;
    for (unsigned code; (code = file.ReadCode()) != 0;) {
        if (code == 5 && m_handles.GetSize() > 1)
            m_handles[1] = file.ReadHex();
        else
            file.ReadString();
    }
    if (m_layer.IsEmpty()) m_layer = u"0";
    return true;
}

bool SDxfBlock::WriteDxf(SDxfFile& file) {
    const int version = file.GetVersion();
    if (version == DXF_VERSION_JWCAD || (version == DXF_VERSION_R14 && m_nType == kHatch)) return true;
    const bool r13 = version >= DXF_VERSION_R13;
    file.WriteString(0, u"BLOCK");
    file.WriteHandle(5, GetHandle(0));
    if (r13) file.WriteString(100, u"AcDbEntity");
    if (!m_layer.IsEmpty()) file.WriteString(8, m_layer);
    if (!m_lineType.IsEmpty()) file.WriteString(6, m_lineType);
    file << m_color;
    if (r13) file.WriteString(100, u"AcDbBlockBegin");
    file.WriteString(2, m_name);
    file.WriteInt(70, m_nType == kAnonymous || m_nType == kHatch ? 1 : 0);
    file.WriteFloat(10, m_base.x);
    file.WriteFloat(20, m_base.y);
    file.WriteFloat(30, m_base.z);
    file.WriteString(3, m_name);
    if (r13) file.WriteString(1, u"");
    SDxfObjects::WriteDxf(file);
    file.WriteString(0, u"ENDBLK");
    file.WriteHandle(5, GetHandle(1));
    if (r13) file.WriteString(100, u"AcDbEntity");
    if (!m_layer.IsEmpty()) file.WriteString(8, m_layer);
    if (r13) file.WriteString(100, u"AcDbBlockEnd");
    return true;
}
