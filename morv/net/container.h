// STransferContainer: a list of objects that travels as one unit over the
// container socket, with a 32-bit tag chosen by the sender. SDWord and SText
// are the two small storable objects the library offers for filling one;
// any class registered for storing can travel too when both ends know it.
//
// Stored form (little-endian):
//   int32 version (10), uint32 tag, int32 count, then each entry as the
//   archive's object record (class record on first use, null marker for a
//   null entry, then the object's own data).
//   SDWord: the value as 4 bytes. SText: the text in code page 932 as the
//   archive's narrow string. Both classes have schema 10.
//
// The container never deletes its objects: whoever fills or receives it
// does. Copies share the pointers.
#pragma once

#include "morv/containers.h"
#include "platform/core/archive.h"
#include "platform/core/cstring.h"
#include "platform/core/object.h"

class STransferContainer : public SArray<CObject*> {
    DECLARE_DYNAMIC(STransferContainer)
public:
    static constexpr int kVersion = 10;

    STransferContainer() = default;
    explicit STransferContainer(int tag) : m_dwTag(static_cast<DWORD>(tag)) {}
    STransferContainer(const STransferContainer&) = default;
    STransferContainer& operator=(const STransferContainer&) = default;
    ~STransferContainer() override = default;

    // Storing writes version 10, the tag, the count and the objects. Loading
    // refuses versions below 10 (badSchema), checks the count against what
    // the stream still holds and reads objects of any registered class, or
    // only of the accepted classes when some are set (another class is
    // refused with badClass before an object of it is made). An entry that fails
    // to read deletes the objects read so far (each once) and passes the
    // exception on. The same object twice in one container is refused
    // (badIndex): it could not be deleted safely.
    void Serialize(CArchive& ar) override;

    // Limits loading to objects of these classes (and classes derived from
    // them); an empty list accepts every registered class.
    void SetAcceptedClasses(const CArray<const CRuntimeClass*, const CRuntimeClass*>& classes);

    // Deletes every object and empties the list.
    void DeleteObjects();

    DWORD m_dwTag = 0;

private:
    bool IsAccepted(const CRuntimeClass* cls) const;
    CObject* ReadEntry(CArchive& ar) const;
    SArray<const CRuntimeClass*> m_accepted;
};

class SDWord : public CObject {
    DECLARE_SERIAL(SDWord)
public:
    SDWord() = default;
    SDWord(DWORD value) : m_dwValue(value) {}
    SDWord(const SDWord& o) : CObject(), m_dwValue(o.m_dwValue) {}

    SDWord operator=(const SDWord& o) {
        m_dwValue = o.m_dwValue;
        return *this;
    }
    int operator=(int value) {
        m_dwValue = static_cast<DWORD>(value);
        return value;
    }
    DWORD operator=(DWORD value) { return m_dwValue = value; }

    operator DWORD&() { return m_dwValue; }
    operator DWORD() const { return m_dwValue; }

    bool operator==(DWORD value) const { return m_dwValue == value; }
    bool operator!=(DWORD value) const { return m_dwValue != value; }
    // Two objects compare by their values.
    friend bool operator==(const SDWord& a, const SDWord& b) { return a.m_dwValue == b.m_dwValue; }
    friend bool operator!=(const SDWord& a, const SDWord& b) { return a.m_dwValue != b.m_dwValue; }

    // Unsigned 32-bit arithmetic, also for a negative int operand; each
    // returns the new value. Dividing by 0 raises CInvalidArgException.
    int operator*=(int v) { return static_cast<int>(m_dwValue *= static_cast<DWORD>(v)); }
    int operator+=(int v) { return static_cast<int>(m_dwValue += static_cast<DWORD>(v)); }
    int operator-=(int v) { return static_cast<int>(m_dwValue -= static_cast<DWORD>(v)); }
    int operator/=(int v) { return static_cast<int>(Divide(static_cast<DWORD>(v))); }
    DWORD operator*=(DWORD v) { return m_dwValue *= v; }
    DWORD operator+=(DWORD v) { return m_dwValue += v; }
    DWORD operator-=(DWORD v) { return m_dwValue -= v; }
    DWORD operator/=(DWORD v) { return Divide(v); }

    void Serialize(CArchive& ar) override;

    DWORD m_dwValue = 0;

private:
    DWORD Divide(DWORD v);
};

class SText : public CObject {
    DECLARE_SERIAL(SText)
public:
    SText() = default;
    SText(const SText& o) : CObject(), m_strText(o.m_strText) {}
    SText(const CStringW& text) : m_strText(text) {}
    SText(const char16_t* text) : m_strText(text) {}
    SText(const char16_t* text, int length) : m_strText(text, length) {}

    SText& operator=(const SText& o) {
        m_strText = o.m_strText;
        return *this;
    }
    const CStringW& operator=(const CStringW& text) { return m_strText = text; }
    // A narrow text is converted as CStringW converts it.
    const CStringW& operator=(const char* text) { return m_strText = text; }

    operator CStringW&() { return m_strText; }
    operator const CStringW&() const { return m_strText; }
    operator const char16_t*() const { return m_strText; }

    bool operator==(const CStringW& text) const { return m_strText.Compare(text) == 0; }
    bool operator!=(const CStringW& text) const { return m_strText.Compare(text) != 0; }
    // Two objects compare by their texts.
    friend bool operator==(const SText& a, const SText& b) { return a.m_strText.Compare(b.m_strText) == 0; }
    friend bool operator!=(const SText& a, const SText& b) { return a.m_strText.Compare(b.m_strText) != 0; }

    char16_t* GetBuffer(int length) { return m_strText.GetBuffer(length); }
    void ReleaseBuffer(int length = -1) { m_strText.ReleaseBuffer(length); }
    template <typename... Args>
    void Format(const char16_t* format, const Args&... args) {
        m_strText.Format(format, args...);
    }

    void Serialize(CArchive& ar) override;

    CStringW m_strText;
};
