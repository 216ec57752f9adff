#include "material/underlay/underlay.h"

#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "material/element/materials.h"
#include "material/kit/stored.h"
#include "platform/core/exceptions.h"
#include "platform/core/file.h"
#include "platform/os/uihook.h"

IMPLEMENT_SERIAL(SUnderlay, SMaterial, VERSIONABLE_SCHEMA | 10)

namespace {
struct UnderlayRegistration {
    UnderlayRegistration() {
        SMaterials::RegisterMadeClass(SUnderlay::kBaseParts, -1, RUNTIME_CLASS(SUnderlay));
        SMaterials::RegisterFamily(SUnderlay::kBaseParts, RUNTIME_CLASS(SUnderlay));
    }
};
const UnderlayRegistration registration;

// Halves away from zero, to 0.01.
double RoundHundredth(double v) { return std::round(v * 100.0) / 100.0; }
}  // namespace

SUnderlay::SUnderlay() : m_pPen(std::make_unique<Gdiplus::Pen>(Gdiplus::Color(0, 0, 0, 0), 1.0f)), m_FontCache(10) {
    m_FontCache.InitHashTable(17);
    m_pObject = new SObject;
}

SUnderlay::SUnderlay(const SUnderlay& o) : SUnderlay() { *this = o; }

SUnderlay::~SUnderlay() {
    ClearFontCache();
    delete m_pObject;
    m_pObject = nullptr;
}

void SUnderlay::ClearFontCache() const {
    POSITION pos = m_FontCache.GetStartPosition();
    while (pos) {
        ULONGLONG key = 0;
        HFONT font = nullptr;
        m_FontCache.GetNextAssoc(pos, key, font);
        if (font) DeleteObject(font);
    }
    m_FontCache.RemoveAll();
}

void SUnderlay::CopyFrom(const SUnderlay& o) {
    m_BaseSnaps = o.m_BaseSnaps;
    m_ConvertedSnaps = o.m_ConvertedSnaps;
    m_EntitySnaps = o.m_EntitySnaps;
    m_nBasePosition = o.m_nBasePosition;
    m_ptPosition = o.m_ptPosition;
    m_ptStoredPosition = o.m_ptStoredPosition;
    m_dHeight = o.m_dHeight;
    m_dWidth = o.m_dWidth;
    m_dBaseHeight = o.m_dBaseHeight;
    m_dBaseWidth = o.m_dBaseWidth;
    m_dScale = o.m_dScale;
    m_UnderlayAngle = o.m_UnderlayAngle;
    m_Source = o.m_Source;
    m_Converted = o.m_Converted;
    m_bMonoChrome = o.m_bMonoChrome;
    m_bDisplayText = o.m_bDisplayText;
    m_dwBrightness = o.m_dwBrightness;
    m_nRoundingMode = o.m_nRoundingMode;
    m_IDs = o.m_IDs;
    m_strUnderlayName = o.m_strUnderlayName;
    m_bVisible = o.m_bVisible;
    m_bConvertPending = o.m_bConvertPending;
    m_bSnapPending = o.m_bSnapPending;
}

SUnderlay& SUnderlay::operator=(const SUnderlay& o) {
    if (this == &o) return *this;
    SMaterial::operator=(o);
    CopyFrom(o);
    m_bRealTime = o.m_bRealTime;
    return *this;
}

SMaterial& SUnderlay::operator=(const SMaterial& o) {
    if (this == &o) return *this;
    SMaterial::operator=(o);
    if (const auto* u = dynamic_cast<const SUnderlay*>(&o)) {
        CopyFrom(*u);
        m_bConvertPending = true;
        m_bSnapPending = true;
    }
    return *this;
}

// ---- setters ------------------------------------------------------------------------------------------------------

void SUnderlay::SetScale(double s) {
    if (s < 0.01) return;
    m_dScale = s;
    SetUpdate(true);
}

void SUnderlay::SetWidth(double w) {
    m_dWidth = std::max(w, m_dBaseWidth * 0.01);
    SetUpdate(true);
}

void SUnderlay::SetHeight(double h) {
    m_dHeight = std::max(h, m_dBaseHeight * 0.01);
    SetUpdate(true);
}

void SUnderlay::SetBaseSize(double w, double h) {
    m_dBaseWidth = RoundHundredth(w);
    m_dBaseHeight = RoundHundredth(h);
    m_dWidth = m_dScale * m_dBaseWidth;
    m_dHeight = m_dScale * m_dBaseHeight;
}

void SUnderlay::SetAngle(const SRadian& angle) {
    m_UnderlayAngle = angle;
    SetUpdate(true);
}

void SUnderlay::SetMapObject(const UnderlayInfo& info) {
    if (&info != &m_Source) {
        m_Source.RemoveAll();
        m_Source = info;
    }
    ConvertAllPoints();
    SetUpdate(true);
}

void SUnderlay::SetLayer(const UnderlayLayerMap& layers) {
    m_Source.layers = layers;
    SetUpdate(true);
}

void SUnderlay::SetGroup(const UnderlayGroupMap& groups) {
    m_Source.groups = groups;
    SetUpdate(true);
}

// ---- compression ----------------------------------------------------------------------------------------------------

bool SUnderlay::CompressData(const BYTE* data, DWORD length, SArray<BYTE>& out) {
    uLongf size = compressBound(length);
    out.SetSize(static_cast<INT_PTR>(size));
    if (compress(out.GetData(), &size, data, length) != Z_OK) return false;
    out.SetSize(static_cast<INT_PTR>(size));
    return true;
}

bool SUnderlay::DecompressData(const SArray<BYTE>& in, SArray<BYTE>& out, DWORD rawLength) {
    // Never make room for more than the compressed bytes can give: a damaged
    // or hostile raw length must not decide how much memory is taken.
    const ULONGLONG most = static_cast<ULONGLONG>(in.GetSize()) * kMaxInflateRatio + 64;
    if (rawLength > most || rawLength > kMaxRawLength) return false;
    out.SetSize(static_cast<INT_PTR>(rawLength));
    uLongf size = rawLength;
    BYTE dummy = 0;
    if (uncompress(rawLength ? out.GetData() : &dummy, &size, in.GetData(), static_cast<uLong>(in.GetSize())) != Z_OK)
        return false;
    out.SetSize(static_cast<INT_PTR>(size));
    return true;
}

// ---- the record ----------------------------------------------------------------------------------------------------

void SUnderlay::SerializeBody(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << kBodyVersion << static_cast<int32_t>(m_nBasePosition);
        // Where the underlay stands, which a move changes before the next
        // conversion catches up; the reader converts there.
        LPoint3d position = m_ptPosition;
        position.Serialize(ar, 0);
        ar << m_dHeight << m_dWidth << m_dBaseHeight << m_dBaseWidth << m_dScale << m_UnderlayAngle.GetRadian();
        m_BaseSnaps.Serialize(ar, 0);
        m_Source.SerializeEntities(ar);
        m_Source.SerializeMaps(ar);
        ar << m_bMonoChrome << m_bDisplayText << m_dwBrightness << m_strUnderlayName << m_bVisible;
        return;
    }
    // Read into a copy so that a body that ends early leaves the element as it was.
    SUnderlay body;
    DWORD version = 0;
    int32_t basePosition = 0;
    double radians = 0.0;
    ar >> version >> basePosition;
    kit::StoredInRange(ar, basePosition, 0, kit::kLastReferencePoint);
    body.m_ptStoredPosition.Serialize(ar, 0);
    ar >> body.m_dHeight >> body.m_dWidth >> body.m_dBaseHeight >> body.m_dBaseWidth >> body.m_dScale >> radians;
    body.m_BaseSnaps.Serialize(ar, 0);
    body.m_Source.layerNumbers = m_Source.layerNumbers;
    body.m_Source.SerializeEntities(ar);
    body.m_Source.SerializeMaps(ar);
    ar >> body.m_bMonoChrome >> body.m_bDisplayText >> body.m_dwBrightness >> body.m_strUnderlayName >>
        body.m_bVisible;

    m_nBasePosition = basePosition;
    m_ptStoredPosition = body.m_ptStoredPosition;
    m_dHeight = body.m_dHeight;
    m_dWidth = body.m_dWidth;
    m_dBaseHeight = body.m_dBaseHeight;
    m_dBaseWidth = body.m_dBaseWidth;
    m_dScale = body.m_dScale;
    m_UnderlayAngle.SetRadian(radians);
    m_BaseSnaps = body.m_BaseSnaps;
    m_Source = std::move(body.m_Source);
    m_bMonoChrome = body.m_bMonoChrome;
    m_bDisplayText = body.m_bDisplayText;
    m_dwBrightness = body.m_dwBrightness;
    m_strUnderlayName = body.m_strUnderlayName;
    m_bVisible = body.m_bVisible;
}

void SUnderlay::Serialize(CArchive& ar) {
    platform::ui::WaitCursor wait;
    SMaterial::Serialize(ar);
    if (ar.IsStoring()) {
        // The body is written into memory: the stored bytes depend on the body alone.
        CMemFile file;
        {
            CArchive body(&file, CArchive::store, 4096);
            SerializeBody(body);
            body.Close();
        }
        const DWORD raw = static_cast<DWORD>(file.GetLength());
        SArray<BYTE> bytes;
        bytes.SetSize(raw);
        file.SeekToBegin();
        if (raw) file.Read(bytes.GetData(), raw);
        SArray<BYTE> packed;
        if (CompressData(bytes.GetData(), raw, packed)) {
            ar << raw << static_cast<DWORD>(packed.GetSize());
            ar.Write(packed.GetData(), static_cast<UINT>(packed.GetSize()));
        } else {
            // Two zero lengths keep the record readable: the loader skips the content.
            ar << DWORD(0) << DWORD(0);
        }
        return;
    }
    DWORD raw = 0, size = 0;
    ar >> raw >> size;
    ar.CheckCount(size, 1);
    SArray<BYTE> packed;
    packed.SetSize(size);
    if (size) ar.EnsureRead(packed.GetData(), size);
    // Two zero lengths are what a writer that could not compress stores: no
    // content. Any other stream that does not expand to its raw length is
    // damage, and the document is refused rather than opened without it.
    if (raw == 0 && size == 0) return;
    SArray<BYTE> bytes;
    if (!DecompressData(packed, bytes, raw)) ar.ThrowArchive(CArchiveException::badIndex);
    CMemFile file(bytes.GetData(), static_cast<UINT>(bytes.GetSize()));
    CArchive body(&file, CArchive::load, 4096);
    SerializeBody(body);
    body.Close();
    m_bConvertPending = true;
    m_bSnapPending = true;
    m_ptPosition = m_ptStoredPosition;
}
