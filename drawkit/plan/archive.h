// The plan transfer archive: an archive with typed reading and writing that
// stores a whole plan document in a file of its own behind a header string,
// "KivPlan" (the document as an archive object) or "KVC300" (the compact form,
// the document's base record only).
#pragma once

#include "platform/core/archive.h"

class SDrawkit;
class SPlanObject;

class SPlanArchive : public CArchive {
public:
    enum Format { kObjectFormat = 0, kCompactFormat = 1 };

    SPlanArchive(CFile* file, UINT mode, int format = kObjectFormat, int second = 0, int bufSize = 4096);

    int GetFileVersion() const { return m_nFormat; }
    int GetFileMode() const { return IsLoading() ? CArchive::load : CArchive::store; }
    int GetSecond() const { return m_nSecond; }

    using CArchive::operator<<;
    using CArchive::operator>>;
    SPlanArchive& operator<<(BYTE v) { return Put(v); }
    SPlanArchive& operator<<(char v) { return Put(static_cast<BYTE>(v)); }
    SPlanArchive& operator<<(WORD v) { return Put(v); }
    SPlanArchive& operator<<(short v) { return Put(static_cast<WORD>(v)); }
    SPlanArchive& operator<<(LONG v) { return Put(v); }
    SPlanArchive& operator<<(DWORD v) { return Put(v); }
    SPlanArchive& operator<<(float v) { return Put(v); }
    SPlanArchive& operator<<(double v) { return Put(v); }
    SPlanArchive& operator<<(const CString& s) {
        CArchive::operator<<(s);
        return *this;
    }
    SPlanArchive& operator>>(BYTE& v) { return Get(v); }
    SPlanArchive& operator>>(char& v) { return Get(reinterpret_cast<BYTE&>(v)); }
    SPlanArchive& operator>>(WORD& v) { return Get(v); }
    SPlanArchive& operator>>(short& v) { return Get(reinterpret_cast<WORD&>(v)); }
    SPlanArchive& operator>>(LONG& v) { return Get(v); }
    SPlanArchive& operator>>(DWORD& v) { return Get(v); }
    SPlanArchive& operator>>(float& v) { return Get(v); }
    SPlanArchive& operator>>(double& v) { return Get(v); }
    SPlanArchive& operator>>(CString& s) {
        CArchive::operator>>(s);
        return *this;
    }

    bool ReadObject(SPlanObject*&) { return true; }
    bool WriteObject(SPlanObject*) { return true; }
    // Reads a document behind either header; false (and null) for any other
    // header. An archive error frees what was read and passes on.
    bool ReadData(SDrawkit*& document);
    // Writes the document in the archive's format; false for an unknown format.
    bool WriteData(SDrawkit* document);

private:
    template <class T>
    SPlanArchive& Put(T v) {
        CArchive::operator<<(v);
        return *this;
    }
    template <class T>
    SPlanArchive& Get(T& v) {
        CArchive::operator>>(v);
        return *this;
    }

    int m_nFormat;
    int m_nSecond;
};
