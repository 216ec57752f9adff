// Reads arbitrary bytes as a stored module shape, in the current and in the
// older layout. A damaged record may raise the archive's exception; a crash,
// a leak or a hang is a fault. What loads answers its queries, takes out its
// openings, and is stored and read back.
#include <cstdint>
#include <vector>

#include "jobbook/planning/option.h"
#include "jobbook/planning/shape.h"

namespace {
bool Read(SModuleShape& shape, const uint8_t* data, size_t size, bool old) {
    std::vector<BYTE> bytes(data, data + size);
    CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
    try {
        CArchive ar(&file, CArchive::load);
        if (old)
            shape.SerializeOld(ar);
        else
            shape.Serialize(ar, 11);
    } catch (const CException&) {
        return false;
    }
    return true;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const SModuleOption option;
    for (bool old : {false, true}) {
        SModuleShape shape;
        if (!Read(shape, data, size, old)) continue;
        if (shape.GetSize() > 64) continue;  // the loop operations are quadratic
        SLines3d out;
        shape.GetShape(out, &option);
        shape.GetSection(out, nullptr);
        (void)shape.GetPlace();
        (void)shape.HaveCantileverLines();
        if (shape.GetSize()) (void)shape.IsOutsideLine(shape[0]);
        (void)SModuleShape::IsLink(&shape, &shape);
        SModuleShape copy(shape);
        (void)copy.ExtractOpening();
        CMemFile file;
        {
            CArchive ar(&file, CArchive::store);
            copy.Serialize(ar, 11);
            copy.SerializeOld(ar);
            ar.Close();
        }
        std::vector<BYTE> again(file.GetData(), file.GetData() + file.GetLength());
        CMemFile in(again.data(), static_cast<UINT>(again.size()));
        SModuleShape back, backOld;
        CArchive ar(&in, CArchive::load);
        back.Serialize(ar, 11);  // a store always reads back
        backOld.SerializeOld(ar);
    }
    return 0;
}
