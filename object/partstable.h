#pragma once

// The classification tables of elements, solids and faces: base parts codes,
// formwork kinds, face forms, the project's parts list and the default plan
// colours of the base parts codes. Each table converts from the numberings of
// older project files; names are empty for codes outside a table.

#include "morv/containers.h"
#include "platform/core/cstring.h"
#include "platform/core/object.h"
#include "platform/core/types.h"

class CArchive;

// The three code tables hold no data: all their members are static.

// Base parts codes 1 to 27: the fixed classification of element kinds.
class SBaseParts {
public:
    static const char16_t* GetName(int code);
    // A code stored in an older numbering (version 0 or 1) to the current one.
    static int From(int code, int version);
    // A current code to an older numbering (version 0 or 1); codes outside
    // 0..26 give 0; other versions pass the code through.
    static int To(int code, int version);
};

// Formwork kinds 0 to 21 of a face.
class SCastList {
public:
    static const char16_t* GetName(int code);
    // Only version 0 (16 kinds) converts; anything else passes through.
    static int From(int code, int version);
    static int To(int code, int version);
};

// Face forms 0 to 4.
class SFormList {
public:
    static const char16_t* GetName(int code);
};

// The project's 128 part names, indexed by parts code; 0 to 22 are built in.
class SPartsList : public SArray<CStringW> {
    DECLARE_DYNAMIC(SPartsList)
public:
    enum { kCount = 128, kBuiltIn = 23 };

    SPartsList();
    SPartsList(const SPartsList& other);
    const SPartsList& operator=(const SPartsList& other);

    CStringW& operator[](int code) { return SArray<CStringW>::operator[](code); }
    const CStringW& operator[](int code) const { return SArray<CStringW>::operator[](code); }

    // The first code whose name equals name exactly; 0x7fffffff when none.
    int Find(CStringW name) const;

    static const char16_t* GetName(int code);
    // The default parts code of an element kind.
    static int BasePartsToParts(int baseParts);
    // Between the version 0 numbering (100 entries, no codes 10..22) and the
    // current one; other versions pass the code through.
    static int From(int code, int version);
    static int To(int code, int version);

    // version != 0: 128 narrow names; version 0: the older 100-name layout.
    void Serialize(CArchive& ar, int version);
    using SArray<CStringW>::Serialize;
};

// Default plan colours: entry 0 is the plan background, entries 1 to 27 the
// colours of base parts codes 1 to 27.
class SPartsColor : public SArray<DWORD> {
public:
    enum { kCount = 28 };

    SPartsColor();
    SPartsColor(const SPartsColor& other);
    SPartsColor& operator=(const SPartsColor& other);

    void Initialize();
    void Serialize(CArchive& ar) override;
};
