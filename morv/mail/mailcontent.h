// One MIME entity: a text part, a multipart with child entities, or an
// attachment held in memory or in a file. Entities form a tree owned from
// the root; the mail message is the root of its own tree.
#pragma once

#include <cstdio>
#include <string_view>

#include "morv/containers.h"
#include "platform/core/archive.h"
#include "platform/core/collections.h"
#include "platform/core/cstring.h"
#include "platform/core/object.h"

class SMailContent : public CObject {
    DECLARE_DYNAMIC(SMailContent)

public:
    enum { kindEmpty = 0, kindMultipart = 1, kindText = 2, kindData = 3, kindFile = 4 };
    // Multiparts nested deeper than this are not split: such an entity keeps
    // its header and holds its body unchanged as data (kindData when read
    // from memory, kindFile when read from a stream). A stored tree deeper
    // than this is refused.
    static constexpr int kMaxNesting = 64;

    SMailContent() = default;
    ~SMailContent() override;
    SMailContent(const SMailContent&) = delete;
    SMailContent& operator=(const SMailContent&) = delete;

    bool CreateText(const CStringW& text, const CStringW& subtype, const CStringW& charset);
    bool CreateMultipart(int count);
    // False when the file does not exist.
    bool CreateApplication(const CStringW& path, bool deleteWhenReleased);

    // Pre-order search; empty names match anything; `after` skips up to and
    // including that entity (null when it is not in the tree).
    SMailContent* GetContent(const char16_t* type, const char16_t* subtype, const SMailContent* after = nullptr);
    CStringW GetParameter(const char16_t* name) const;
    CStringW GetDisposition(const char16_t* name) const;
    CStringW GetText() const;
    bool IsDataValid() const;
    bool SaveData(const CStringW& path, bool overwrite);

    // ---- MIME text form ----
    virtual bool ReadHeader(CStringA name, CStringA value);
    virtual bool WriteMessage(CStringA& text);
    virtual bool WriteFile(FILE* fp);
    bool ReadMessage(const CStringA& text);
    bool ReadContent(const CStringA& body);
    bool ReadFile(FILE* fp, const char* boundary, int* end);

    // ---- fields ----
    CStringW m_strType;
    CStringW m_strSubtype;
    CStringArray m_aParameter;
    CStringW m_strEncoding;
    CStringW m_strDescription;
    CStringArray m_aDisposition;
    int m_nKind = kindEmpty;
    bool m_bOwnFile = false;
    CStringW m_strBody;
    CByteArray m_aData;
    SArray<SMailContent*> m_aContent;

protected:
    void ReleaseData();
    void DeleteChildren();
    void WriteData(CArchive& ar, int version);
    void ReadData(CArchive& ar, int version);

    static bool ReadString(CStringA& line, FILE* fp, bool strip);
    static void WriteString(const char* text, FILE* fp);

private:
    void WriteHeaderBlock(CStringA& out) const;
    CStringA Boundary() const;
    bool ReadFields(const CArray<CStringA, const CStringA&>& lines);
    // The readers with the entity's depth below the root they started from.
    bool ReadPart(std::string_view text, int depth);
    bool ReadFileAt(FILE* fp, const char* boundary, int* end, int depth);
    void ReadDataAt(CArchive& ar, int version, int depth);
};
