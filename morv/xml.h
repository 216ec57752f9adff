// The foundation library's own small XML model: a tree of nodes read from
// text, navigated, changed and written back as text.
//
// The model stays close to the text: an end tag is a node of its own (the
// last child of its element), attribute values and text are kept exactly as
// they stood (entity references are not decoded), multi-line text is one text
// node per line, and every node remembers where in the text it began and
// ended. Nodes are numbered by their document.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "morv/containers.h"
#include "platform/core/cstring.h"
#include "platform/core/object.h"

class SXmlData;
class SXmlWriter;
class SXmlNodeStore;

// One attribute or one processing-instruction pair.
class SXmlStringKey
{
public:
    SXmlStringKey(const char16_t* key = nullptr, const char16_t* value = nullptr);
    SXmlStringKey(const SXmlStringKey& other) = default;

    SXmlStringKey& operator=(const SXmlStringKey& other) = default;
    SXmlStringKey& operator=(const char16_t* value);
    SXmlStringKey& operator=(const char* value);
    SXmlStringKey& operator=(const CStringW& value) { return *this = value.GetString(); }

    bool operator==(const SXmlStringKey& other) const { return m_key == other.m_key && m_value == other.m_value; }
    bool operator!=(const SXmlStringKey& other) const { return !(*this == other); }

    operator CStringW() const { return m_value; }
    operator CStringA() const { return CStringA(m_value); }

    void Format(const char16_t* format, ...);
    void Format(const char* format, ...);
    void AppendFormat(const char16_t* format, ...);
    void AppendFormat(const char* format, ...);

    const CStringW& GetKey() const { return m_key; }
    const CStringW& GetValue() const { return m_value; }

    CStringW m_key;
    CStringW m_value;
};

// An ordered list of pairs with unique keys. Searches run from the last pair
// to the first; keys compare case-sensitively.
class SXmlStringMap : private SArray<SXmlStringKey>
{
public:
    SXmlStringMap() = default;
    SXmlStringMap(const SXmlStringMap& other);
    SXmlStringMap& operator=(const SXmlStringMap& other);
    ~SXmlStringMap() override = default;

    int GetSize() const { return SArray<SXmlStringKey>::GetSize(); }
    const SXmlStringKey& operator[](int index) const { return SArray<SXmlStringKey>::operator[](index); }
    SXmlStringKey& operator[](const char16_t* key);

    bool Lookup(const char16_t* key, CStringW& value) const;
    bool IsKeyExisted(const char16_t* key) const { return IndexOf(key) >= 0; }
    void SetAt(const char16_t* key, const char16_t* value);
    bool RemoveKey(const char16_t* key);
    void RemoveAll() { SArray<SXmlStringKey>::RemoveAll(); }

private:
    int IndexOf(const char16_t* key) const;
    int IndexOf(std::u16string_view key) const;

    friend class SXmlPairReader;
};

// Base of every node.
class SXmlObject : public CObject
{
    DECLARE_DYNAMIC(SXmlObject)
public:
    explicit SXmlObject(SXmlObject* parent = nullptr);
    ~SXmlObject() override;

    SXmlObject(const SXmlObject&) = delete;
    SXmlObject& operator=(const SXmlObject&) = delete;

    // A node lives on the heap, or in its document's node store when the
    // document's reader made it; delete ends either kind.
    static void* operator new(size_t size);
    static void* operator new(size_t size, SXmlNodeStore& store);
    static void operator delete(void* p) noexcept;
    static void operator delete(void* p, SXmlNodeStore& store) noexcept;

    DWORD GetObjectID() const { return m_objectID; }
    UINT GetBeginPos() const { return m_beginPos; }
    UINT GetEndPos() const { return m_endPos; }
    DWORD GetFlags() const { return m_flags; }
    SXmlObject* GetParent() const { return m_parent; }

    // Number of ancestors: the writer indents by it.
    int GetIndentSize() const;

    virtual bool ReadData(const char16_t* text, size_t& pos);
    // Replaces out with this node's text, its descendants' included.
    virtual bool WriteData(CStringW& out) const;
    virtual const SXmlData* GetXmlData() const;
    virtual SXmlData* GetXmlData();

    // Valid when no character outside the separators is one that XML names
    // must not hold. A null or empty name is valid.
    static bool IsValidName(const char16_t* name, const char16_t* separators);

protected:
    static bool ReadCompare(const char16_t* text, size_t& pos, const char16_t* expected);
    static bool ReadSkipBlank(const char16_t* text, size_t& pos);
    static bool ReadString(const char16_t* text, size_t& pos, const char16_t* stops, CStringW& out);
    static bool ReadKeyValue(const char16_t* text, size_t& pos, CStringW& key, CStringW& value);
    static bool ReadData(SXmlObject*& node, SXmlObject* parent, const char16_t* text, size_t& pos);

    // The tab run that starts this node's line.
    CStringW Indent(int less = 0) const;

    // Puts this node's text into out; indent is the node's ancestor count.
    // A tree is written in two walks, one that measures and one that fills
    // a single block, so the cost stays linear in the size of the text
    // however deep the nesting.
    virtual void WriteTo(SXmlWriter& out, int indent) const;

    // What a reader found at the start of a node.
    enum class ReadKind { Element, Term, Other };
    struct ReadContext;
    static bool ReadNode(SXmlObject*& node, SXmlObject* parent, int ancestors, ReadContext& context,
                         const char16_t* text, size_t& pos, ReadKind& kind);

    SXmlObject* m_parent;
    DWORD m_objectID;
    UINT m_beginPos;
    UINT m_endPos;
    DWORD m_flags;

    friend class SXmlElement;
    friend class SXmlData;
};

class SXmlComment : public SXmlObject
{
    DECLARE_DYNAMIC(SXmlComment)
public:
    SXmlComment() = default;
    explicit SXmlComment(const char16_t* text);
    explicit SXmlComment(const char* text);

    bool SetComment(const char16_t* text);
    bool SetComment(const char* text);
    const CStringW& operator=(const CStringW& text);
    int GetComment(CStringW& text) const;
    int GetComment(CStringA& text) const;
    operator CStringW() const { return m_comment; }
    operator CStringA() const { return CStringA(m_comment); }

    static bool IsValidComment(const char16_t* text);
    static bool IsValidComment(const char* text);

    bool ReadData(const char16_t* text, size_t& pos) override;

protected:
    void WriteTo(SXmlWriter& out, int indent) const override;

    CStringW m_comment;
};

class SXmlElementTerm : public SXmlObject
{
    DECLARE_DYNAMIC(SXmlElementTerm)
public:
    SXmlElementTerm() = default;
    explicit SXmlElementTerm(const char16_t* name);
    explicit SXmlElementTerm(const char* name);

    CStringW GetName() const { return m_name; }

    bool ReadData(const char16_t* text, size_t& pos) override;

protected:
    void WriteTo(SXmlWriter& out, int indent) const override;

    CStringW m_name;

    friend class SXmlElement;
};

class SXmlValue : public SXmlObject
{
    DECLARE_DYNAMIC(SXmlValue)
public:
    explicit SXmlValue(bool cdata = false);
    SXmlValue(const char16_t* text, bool cdata);
    SXmlValue(const char* text, bool cdata);

    CStringW GetValue() const { return m_value; }
    bool IsCData() const { return (m_flags & 1) != 0; }
    void SetCData(bool cdata);
    bool SetValue(const char16_t* text);
    bool SetValue(const char* text);
    bool SetValue(const char16_t* text, bool cdata);
    bool SetValue(const char* text, bool cdata);

    static bool IsValidValue(const char16_t* text);
    static bool IsValidCData(const char16_t* text);

    bool ReadData(const char16_t* text, size_t& pos) override;

protected:
    void WriteTo(SXmlWriter& out, int indent) const override;

    CStringW m_value;
};

class SXmlProcessing : public SXmlObject
{
    DECLARE_DYNAMIC(SXmlProcessing)
public:
    SXmlProcessing() = default;
    explicit SXmlProcessing(const char16_t* name);
    explicit SXmlProcessing(const char* name);

    bool SetName(const char16_t* name);
    bool SetName(const char* name);
    CStringW GetName() const { return m_name; }
    bool operator==(const char16_t* name) const { return m_name == CStringW(name); }
    bool operator==(const char* name) const { return m_name == CStringW(name); }
    bool operator!=(const char16_t* name) const { return !(*this == name); }
    bool operator!=(const char* name) const { return !(*this == name); }

    SXmlStringKey& Instruction(const char16_t* key) { return m_pairs[key]; }
    SXmlStringKey& Instruction(const char* key);
    bool Instruction(const char16_t* key, CStringW& value) const { return m_pairs.Lookup(key, value); }
    bool Instruction(const char* key, CStringW& value) const;
    bool RemoveInstruction(const char16_t* key) { return m_pairs.RemoveKey(key); }
    bool RemoveInstruction(const char* key);
    void RemoveAllInstruction() { m_pairs.RemoveAll(); }
    const SXmlStringMap& GetPairs() const { return m_pairs; }

    static bool IsValidName(const char16_t* name) { return SXmlObject::IsValidName(name, nullptr); }
    static bool IsValidName(const char* name);
    static bool IsValidInstructionKey(const char16_t* key) { return SXmlObject::IsValidName(key, u":"); }
    static bool IsValidInstructionKey(const char* key);

    bool ReadData(const char16_t* text, size_t& pos) override;

protected:
    void WriteTo(SXmlWriter& out, int indent) const override;
    // " key="value"" for every pair in order.
    void AppendPairList(SXmlWriter& out) const;

    CStringW m_name;
    SXmlStringMap m_pairs;

    friend class SXmlData;
};

class SXmlElement : public SXmlProcessing
{
    DECLARE_DYNAMIC(SXmlElement)
public:
    SXmlElement() = default;
    explicit SXmlElement(const char16_t* name) : SXmlProcessing(name) {}
    explicit SXmlElement(const char* name) : SXmlProcessing(name) {}
    ~SXmlElement() override;

    // Children without the end tag.
    int GetSize() const;
    // Child i, the end tag included; no range check.
    SXmlObject* operator[](int index) { return m_children[index]; }
    const SXmlObject* operator[](int index) const { return m_children[index]; }
    int GetChildCount() const { return m_children.GetSize(); }
    // The descendant with that object ID, or null.
    SXmlObject* operator[](DWORD objectID);
    const SXmlObject* operator[](DWORD objectID) const;

    SXmlElement* Element(const char16_t* name, const char16_t* key = nullptr, const char16_t* value = nullptr);
    SXmlElement* Element(const char* name, const char* key = nullptr, const char* value = nullptr);
    int ElementList(SPArray<SXmlElement>& list, const char16_t* name, bool recursive);
    int ElementList(SPArray<SXmlElement>& list, const char* name, bool recursive);
    SXmlProcessing* Processing(const char16_t* name, const char16_t* key = nullptr, const char16_t* value = nullptr);
    SXmlProcessing* Processing(const char* name, const char* key = nullptr, const char* value = nullptr);

    bool GetValue(CStringW& text) const;
    bool GetValue(CStringA& text) const;

    SXmlStringKey& Attribute(const char16_t* key) { return m_pairs[key]; }
    SXmlStringKey& Attribute(const char* key);
    bool Attribute(const char16_t* key, CStringW& value) const { return m_pairs.Lookup(key, value); }
    bool Attribute(const char* key, CStringW& value) const;
    bool Attribute(const char16_t* key, int& value) const;
    bool Attribute(const char* key, int& value) const;
    bool Attribute(const char16_t* key, double& value) const;
    bool Attribute(const char* key, double& value) const;
    bool RemoveAttribute(const char16_t* key) { return m_pairs.RemoveKey(key); }
    bool RemoveAttribute(const char* key);
    void RemoveAllAtribute() { m_pairs.RemoveAll(); }

    virtual bool AddObject(SXmlObject* node, bool addTerm);
    SXmlElement* AddElement(const char16_t* name);
    SXmlElement* AddElement(const char* name);
    SXmlComment* AddComment(const char16_t* text);
    SXmlComment* AddComment(const char* text);
    SXmlProcessing* AddProcessing(const char16_t* name);
    SXmlProcessing* AddProcessing(const char* name);
    bool AddValue(const char16_t* text, bool cdata);
    bool AddValue(const char* text, bool cdata);
    bool AppendFormatValue(const char16_t* format, ...);
    bool AppendFormatValue(const char* format, ...);

    void RemoveAt(int index);
    virtual void RemoveAll();

    static bool IsValidName(const char16_t* name) { return SXmlObject::IsValidName(name, u":"); }
    static bool IsValidAttributeKey(const char16_t* key) { return SXmlObject::IsValidName(key, u":"); }

    bool ReadData(const char16_t* text, size_t& pos) override;

protected:
    void WriteTo(SXmlWriter& out, int indent) const override;
    template <class T> T* Attach(T* node);
    // Reads this element at nesting depth `depth`; `ancestors` is the
    // number of its ancestors, which its children's depth follows from.
    bool ReadElement(const char16_t* text, size_t& pos, int depth, int ancestors, ReadContext& context);

    SPArray<SXmlObject> m_children;

    friend class SXmlObject;
};

// The document, which is at the same time its root element.
class SXmlData : public SXmlElement
{
public:
    // The run-time class of a document is its root element's.
    const CRuntimeClass* GetRuntimeClass() const override { return RUNTIME_CLASS(SXmlElement); }

    SXmlData();
    SXmlData(const char16_t* name, const char16_t* version, const char16_t* encoding);
    SXmlData(const char* name, const char* version, const char* encoding);
    ~SXmlData() override;

    CStringW GetVersion() const;
    CStringW GetEncoding() const;
    CStringW GetSource() const { return m_source; }
    DWORD IncNextID() { return m_nextID++; }
    const SXmlProcessing& GetDeclaration() const { return m_declaration; }
    int GetProcessingCount() const { return m_processings.GetSize(); }
    SXmlProcessing* GetProcessing(int index) { return m_processings[index]; }

    const SXmlData* GetXmlData() const override { return this; }
    SXmlData* GetXmlData() override { return this; }

    void Initialize(const char16_t* name, const char16_t* version, const char16_t* encoding);
    void Initialize(const char* name, const char* version, const char* encoding);
    void RemoveAll() override;

    // Reading (the document's own, not the element's virtual).
    using SXmlElement::ReadData;
    bool ReadData(const char16_t* text);
    bool ReadData(const char* text);
    bool ReadFile(const char16_t* source);
    bool ReadFile(const char* source);
    static bool ReadFile(CStringW& text, const char16_t* source);
    static bool ReadFile(CStringW& text, const char* source);

    // Writing.
    bool WriteData(CStringW& out) const override;
    bool WriteData(CStringA& out) const;
    operator CStringW() const;
    operator CStringA() const;
    bool WriteFile(const char16_t* path) const;
    bool WriteFile(const char* path) const;
    static bool WriteFile(const char16_t* text, const char16_t* path);
    static bool WriteFile(const char* text, const char* path);

    // Nesting deeper than this is refused by the reader.
    static constexpr int kMaxDepth = 1000;

protected:
    SXmlProcessing m_declaration;
    SPArray<SXmlProcessing> m_processings;
    CStringW m_source;
    DWORD m_nextID;

private:
    // Where the reader puts the nodes it makes for this document: the
    // store's blocks go once RemoveAll or the destructor has ended them.
    SXmlNodeStore& NodeStore();

    std::unique_ptr<SXmlNodeStore> m_nodeStore;

    friend class SXmlObject;
    friend class SXmlElement;
};
