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
#include <new>
#include <string_view>

#include "morv/containers.h"
#include "platform/core/cstring.h"
#include "platform/core/object.h"

class SXmlData;
class SXmlObject;
class SXmlWriter;
class SXmlNodeStore;
class SXmlPairReader;

// Characters a node holds: a string of its own, or a run of characters its
// document keeps (the text it was read from, or its node store), which
// becomes a string of the node's own only when changed or asked for as one.
class SXmlText
{
public:
    SXmlText() : m_chars(nullptr) {}
    SXmlText(const SXmlText&) = delete;
    SXmlText& operator=(const SXmlText&) = delete;
    ~SXmlText()
    {
        if (m_owned)
            m_own.~CStringW();
    }

    std::u16string_view View() const
    {
        return m_owned ? m_own.View() : std::u16string_view(m_chars, static_cast<size_t>(m_length));
    }
    CStringW Get() const { return m_owned ? m_own : CStringW(m_chars, static_cast<int>(m_length)); }
    bool IsEmpty() const { return View().empty(); }
    bool operator==(std::u16string_view other) const { return View() == other; }

    // The characters as a string of the node's own.
    const CStringW& Own();
    void Set(const char16_t* text);
    void Set(CStringW&& text);
    // Refers to characters that outlive the node.
    void Refer(const char16_t* chars, size_t length)
    {
        if (m_owned) {
            m_own.~CStringW();
            m_owned = false;
        }
        m_chars = chars;
        m_length = static_cast<uint32_t>(length);
    }
    // Whether the node's destructor has anything to give back.
    bool HoldsHeap() const { return m_owned; }

private:
    union {
        const char16_t* m_chars;
        CStringW m_own;
    };
    uint32_t m_length = 0;
    bool m_owned = false;
};

// The children of an element: a block of the list's own, or a block its
// document keeps until the list changes.
class SXmlNodeList
{
public:
    SXmlNodeList() = default;
    SXmlNodeList(const SXmlNodeList&) = delete;
    SXmlNodeList& operator=(const SXmlNodeList&) = delete;
    ~SXmlNodeList();

    int GetSize() const { return m_size; }
    // No range check.
    SXmlObject* operator[](int index) const { return m_items[index]; }

    void Add(SXmlObject* node) { InsertAt(m_size, node); }
    void InsertAt(int index, SXmlObject* node);
    void RemoveAt(int index);
    void RemoveAll();
    void Append(SXmlObject* const* nodes, int count);
    // On an empty list: refers to a block that outlives the list.
    void Refer(SXmlObject** nodes, int count)
    {
        if (m_capacity)
            Reserve(-1);
        m_items = nodes;
        m_size = count;
    }
    bool HoldsHeap() const { return m_capacity != 0; }

private:
    // Room for count nodes; -1 gives the list's own block back.
    void Reserve(int count);

    SXmlObject** m_items = nullptr;
    int m_size = 0;
    int m_capacity = 0; // 0: the block is not the list's
};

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
//
// Pairs a reader found refer to characters their document keeps; they become
// keys of their own once the map changes or a pair is asked for as a key.
class SXmlStringMap
{
public:
    SXmlStringMap() = default;
    SXmlStringMap(const SXmlStringMap& other);
    SXmlStringMap& operator=(const SXmlStringMap& other);
    ~SXmlStringMap();

    int GetSize() const { return m_refs ? m_refCount : (m_keys ? static_cast<int>(m_keys->GetSize()) : 0); }
    const SXmlStringKey& operator[](int index) const { return Keys()[index]; }
    SXmlStringKey& operator[](const char16_t* key);

    // Pair index's key and value as they stand; no range check.
    std::u16string_view KeyAt(int index) const
    {
        return m_refs ? std::u16string_view(m_refs[index].key, static_cast<size_t>(m_refs[index].keyLength))
                      : (*m_keys)[index].m_key.View();
    }
    std::u16string_view ValueAt(int index) const
    {
        return m_refs ? std::u16string_view(m_refs[index].value, static_cast<size_t>(m_refs[index].valueLength))
                      : (*m_keys)[index].m_value.View();
    }
    // The index of the pair with that key, or -1.
    int Find(std::u16string_view key) const;

    bool Lookup(const char16_t* key, CStringW& value) const;
    bool IsKeyExisted(const char16_t* key) const { return IndexOf(key) >= 0; }
    void SetAt(const char16_t* key, const char16_t* value);
    bool RemoveKey(const char16_t* key);
    void RemoveAll();

private:
    // A pair of runs of characters kept elsewhere.
    struct Ref {
        const char16_t* key;
        const char16_t* value;
        int keyLength;
        int valueLength;
    };

    int IndexOf(const char16_t* key) const;
    // Every pair a key of its own.
    SArray<SXmlStringKey>& Keys() const;
    // On an empty map: pairs that refer to characters that outlive the map.
    void Refer(const Ref* refs, int count)
    {
        if (m_keys)
            m_keys->RemoveAll();
        m_refs = count > 0 ? refs : nullptr;
        m_refCount = count > 0 ? count : 0;
    }
    bool HoldsHeap() const { return m_keys != nullptr; }

    mutable std::unique_ptr<SArray<SXmlStringKey>> m_keys;
    mutable const Ref* m_refs = nullptr;
    mutable int m_refCount = 0;

    friend class SXmlPairReader;
    friend class SXmlObject;
};

// Base of every node.
class SXmlObject : public CObject
{
    DECLARE_DYNAMIC(SXmlObject)
public:
    explicit SXmlObject(SXmlObject* parent = nullptr)
        : m_parent(parent), m_objectID(0xFFFFFFFF), m_beginPos(0xFFFFFFFF), m_endPos(0xFFFFFFFF), m_flags(0)
    {
    }
    ~SXmlObject() override;

    SXmlObject(const SXmlObject&) = delete;
    SXmlObject& operator=(const SXmlObject&) = delete;

    // A node lives on the heap, or in its document's node store when the
    // document's reader made it; delete ends either kind.
    static void* operator new(size_t size);
    static void* operator new(size_t size, SXmlNodeStore& store);
    static void operator delete(SXmlObject* node, std::destroying_delete_t) noexcept;
    // Where a constructor fails.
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
    // A tree is written in one walk into a single growing block, so the cost
    // stays linear in the size of the text however deep the nesting.
    virtual void WriteTo(SXmlWriter& out, int indent) const;

    // What a node is, for the walks that look for one kind of node (a node
    // of a class derived from one of these is of that class's kind).
    enum class Kind : uint8_t { Object, Comment, Term, Value, Processing, Element };
    bool IsElement() const { return m_kind == Kind::Element; }
    bool IsProcessing() const { return m_kind == Kind::Processing || m_kind == Kind::Element; }

    // What a reader found at the start of a node.
    enum class ReadKind { Element, Term, Other };
    struct ReadContext;
    static bool ReadNode(SXmlObject*& node, SXmlObject* parent, int ancestors, ReadContext& context,
                         const char16_t* text, size_t& pos, ReadKind& kind);
    // ReadData of a node without children: read on its own, outside a document.
    template <class Node>
    static bool ReadAlone(Node& node, const char16_t* text, size_t& pos);

    // Ends a node and its descendants. Nodes of a store are left to the
    // store, which gives their blocks back whole, while no node of it was
    // changed since it was read (storeClean); else those that hold something
    // of the heap are destructed.
    static void Discard(SXmlObject* node, bool storeClean);
    bool HoldsHeap() const;
    // Whether this node's document has a store none of whose nodes changed.
    bool StoreClean() const;
    // Notes that a node of a store may come to hold something of the heap.
    void Touch() const;

    SXmlObject* m_parent;
    DWORD m_objectID;
    UINT m_beginPos;
    UINT m_endPos;
    DWORD m_flags;
    Kind m_kind = Kind::Object;
    bool m_inStore = false;
    // An element: whether a child may be a node of the heap.
    bool m_heapChildren = false;

    friend class SXmlElement;
    friend class SXmlData;
    friend class SXmlPairReader;
};

class SXmlComment : public SXmlObject
{
    DECLARE_DYNAMIC(SXmlComment)
public:
    SXmlComment() { m_kind = Kind::Comment; }
    explicit SXmlComment(const char16_t* text);
    explicit SXmlComment(const char* text);

    bool SetComment(const char16_t* text);
    bool SetComment(const char* text);
    const CStringW& operator=(const CStringW& text);
    int GetComment(CStringW& text) const;
    int GetComment(CStringA& text) const;
    operator CStringW() const { return m_comment.Get(); }
    operator CStringA() const { return CStringA(m_comment.Get()); }

    static bool IsValidComment(const char16_t* text);
    static bool IsValidComment(const char* text);

    bool ReadData(const char16_t* text, size_t& pos) override;

protected:
    void WriteTo(SXmlWriter& out, int indent) const override;
    bool Read(ReadContext& context, const char16_t* text, size_t& pos);

    SXmlText m_comment;

    friend class SXmlObject;
};

class SXmlElementTerm : public SXmlObject
{
    DECLARE_DYNAMIC(SXmlElementTerm)
public:
    SXmlElementTerm() { m_kind = Kind::Term; }
    explicit SXmlElementTerm(const char16_t* name);
    explicit SXmlElementTerm(const char* name);

    CStringW GetName() const { return m_name.Get(); }

    bool ReadData(const char16_t* text, size_t& pos) override;

protected:
    void WriteTo(SXmlWriter& out, int indent) const override;
    bool Read(ReadContext& context, const char16_t* text, size_t& pos);

    SXmlText m_name;

    friend class SXmlObject;
    friend class SXmlElement;
};

class SXmlValue : public SXmlObject
{
    DECLARE_DYNAMIC(SXmlValue)
public:
    explicit SXmlValue(bool cdata = false)
    {
        m_kind = Kind::Value;
        SetCData(cdata);
    }
    SXmlValue(const char16_t* text, bool cdata);
    SXmlValue(const char* text, bool cdata);

    CStringW GetValue() const { return m_value.Get(); }
    bool IsCData() const { return (m_flags & 1) != 0; }
    void SetCData(bool cdata) { m_flags = cdata ? (m_flags | 1) : (m_flags & ~DWORD(1)); }
    bool SetValue(const char16_t* text);
    bool SetValue(const char* text);
    bool SetValue(const char16_t* text, bool cdata);
    bool SetValue(const char* text, bool cdata);

    static bool IsValidValue(const char16_t* text);
    static bool IsValidCData(const char16_t* text);

    bool ReadData(const char16_t* text, size_t& pos) override;

protected:
    void WriteTo(SXmlWriter& out, int indent) const override;
    bool Read(ReadContext& context, const char16_t* text, size_t& pos);

    SXmlText m_value;

    friend class SXmlObject;
    friend class SXmlElement;
};

class SXmlProcessing : public SXmlObject
{
    DECLARE_DYNAMIC(SXmlProcessing)
public:
    SXmlProcessing() { m_kind = Kind::Processing; }
    explicit SXmlProcessing(const char16_t* name);
    explicit SXmlProcessing(const char* name);

    bool SetName(const char16_t* name);
    bool SetName(const char* name);
    CStringW GetName() const { return m_name.Get(); }
    bool operator==(const char16_t* name) const { return m_name == std::u16string_view(name ? name : u""); }
    bool operator==(const char* name) const { return m_name == CStringW(name).View(); }
    bool operator!=(const char16_t* name) const { return !(*this == name); }
    bool operator!=(const char* name) const { return !(*this == name); }

    SXmlStringKey& Instruction(const char16_t* key)
    {
        Touch();
        return m_pairs[key];
    }
    SXmlStringKey& Instruction(const char* key);
    bool Instruction(const char16_t* key, CStringW& value) const { return m_pairs.Lookup(key, value); }
    bool Instruction(const char* key, CStringW& value) const;
    bool RemoveInstruction(const char16_t* key)
    {
        Touch();
        return m_pairs.RemoveKey(key);
    }
    bool RemoveInstruction(const char* key);
    void RemoveAllInstruction() { m_pairs.RemoveAll(); }
    const SXmlStringMap& GetPairs() const
    {
        Touch(); // a pair asked for as a key becomes one
        return m_pairs;
    }

    static bool IsValidName(const char16_t* name) { return SXmlObject::IsValidName(name, nullptr); }
    static bool IsValidName(const char* name);
    static bool IsValidInstructionKey(const char16_t* key) { return SXmlObject::IsValidName(key, u":"); }
    static bool IsValidInstructionKey(const char* key);

    bool ReadData(const char16_t* text, size_t& pos) override;

protected:
    void WriteTo(SXmlWriter& out, int indent) const override;
    // " key="value"" for every pair in order.
    void AppendPairList(SXmlWriter& out) const;
    bool Read(ReadContext& context, const char16_t* text, size_t& pos);

    SXmlText m_name;
    SXmlStringMap m_pairs;

    friend class SXmlObject;
    friend class SXmlElement;
    friend class SXmlData;
};

class SXmlElement : public SXmlProcessing
{
    DECLARE_DYNAMIC(SXmlElement)
public:
    SXmlElement() { m_kind = Kind::Element; }
    explicit SXmlElement(const char16_t* name) : SXmlProcessing(name) { m_kind = Kind::Element; }
    explicit SXmlElement(const char* name) : SXmlProcessing(name) { m_kind = Kind::Element; }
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

    SXmlStringKey& Attribute(const char16_t* key)
    {
        Touch();
        return m_pairs[key];
    }
    SXmlStringKey& Attribute(const char* key);
    bool Attribute(const char16_t* key, CStringW& value) const { return m_pairs.Lookup(key, value); }
    bool Attribute(const char* key, CStringW& value) const;
    bool Attribute(const char16_t* key, int& value) const;
    bool Attribute(const char* key, int& value) const;
    bool Attribute(const char16_t* key, double& value) const;
    bool Attribute(const char* key, double& value) const;
    bool RemoveAttribute(const char16_t* key)
    {
        Touch();
        return m_pairs.RemoveKey(key);
    }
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
    // Ends every child.
    void DiscardChildren(bool storeClean);
    // A node with that name and, when a key is given, that pair (with that
    // value when a value is given too).
    static bool Matches(const SXmlProcessing* node, std::u16string_view name, const char16_t* key,
                        const char16_t* value);

    SXmlNodeList m_children;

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
    // The text last read whole, empty after a failed read.
    CStringW GetSource() const;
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
    // Characters of the text last read whole (the store keeps them).
    size_t m_sourceLength;
    DWORD m_nextID;

private:
    // Where the reader puts the nodes it makes for this document and the
    // text they refer to: the store's blocks go once RemoveAll or the
    // destructor has ended the nodes.
    SXmlNodeStore& NodeStore();

    std::unique_ptr<SXmlNodeStore> m_nodeStore;

    friend class SXmlObject;
    friend class SXmlElement;
};
