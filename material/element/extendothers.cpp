#include "material/element/extendothers.h"

#include <algorithm>

#include "platform/core/archive.h"

IMPLEMENT_SERIAL(SExtendOthers, CObject, VERSIONABLE_SCHEMA | 10)

namespace {
// The states are stored as they lie in memory (little-endian ints), moved
// in pieces that a single read or write can carry.
constexpr size_t kPiece = size_t(1) << 28;
UINT PieceBytes(size_t n) { return static_cast<UINT>(n * sizeof(int)); }
}  // namespace

void SExtendOthers::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << kRecordVersion << m_dwMaterialID << static_cast<int>(m_States.size());
        for (size_t done = 0; done < m_States.size(); done += kPiece)
            ar.Write(m_States.data() + done, PieceBytes(std::min(kPiece, m_States.size() - done)));
        return;
    }
    DWORD version = 0;
    int n = 0;
    ar >> version >> m_dwMaterialID >> n;
    if (n < 0) ar.ThrowArchive(CArchiveException::badIndex);
    ar.CheckCount(static_cast<ULONGLONG>(n), sizeof(int));
    m_States.resize(static_cast<size_t>(n));
    for (size_t done = 0; done < m_States.size(); done += kPiece)
        ar.EnsureRead(m_States.data() + done, PieceBytes(std::min(kPiece, m_States.size() - done)));
}
