// XML document model: nodes, pairs, navigation and editing.
#include "morv/xml.h"

#include <algorithm>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>
#include <vector>

#include "platform/core/numbers.h"
#include "platform/core/exceptions.h"
#include "platform/core/hugepages.h"
#include "morv/xml_store.h"

namespace {

CStringW Wide(const char* text) { return text ? CStringW(text) : CStringW(); }
const char16_t* Safe(const char16_t* text) { return text ? text : u""; }
std::u16string_view SafeView(const char16_t* text) { return text ? std::u16string_view(text) : std::u16string_view(); }

bool Contains(const char16_t* text, const char16_t* what)
{
    if (!text)
        return false;
    return SafeView(text).find(what) != std::u16string_view::npos;
}

// White space as the C runtime classifies wide characters in the C locale.
bool IsCrtSpace(char16_t c) { return c == u' ' || (c >= u'\t' && c <= u'\r'); }

} // namespace

// ---------------------------------------------------------------------------
// SXmlText, SXmlNodeList

const CStringW& SXmlText::Own()
{
    if (!m_owned) {
        const char16_t* chars = m_chars;
        new (&m_own) CStringW(chars, static_cast<int>(m_length));
        m_owned = true;
    }
    return m_own;
}

void SXmlText::Set(const char16_t* text)
{
    // The text may be this one's own characters.
    CStringW copy(Safe(text));
    Set(std::move(copy));
}

void SXmlText::Set(CStringW&& text)
{
    if (m_owned)
        m_own = std::move(text);
    else {
        new (&m_own) CStringW(std::move(text));
        m_owned = true;
    }
}

SXmlNodeList::~SXmlNodeList()
{
    if (m_capacity)
        std::free(m_items);
}

void SXmlNodeList::Reserve(int count)
{
    if (count < 0) {
        std::free(m_items);
        m_items = nullptr;
        m_size = m_capacity = 0;
        return;
    }
    if (count <= m_capacity)
        return;
    int capacity = std::max(count, m_capacity < 4 ? 4 : m_capacity + m_capacity / 2);
    auto* items = static_cast<SXmlObject**>(std::malloc(static_cast<size_t>(capacity) * sizeof(SXmlObject*)));
    if (!items)
        AfxThrowMemoryException();
    if (m_size > 0)
        std::memcpy(items, m_items, static_cast<size_t>(m_size) * sizeof(SXmlObject*));
    if (m_capacity)
        std::free(m_items);
    m_items = items;
    m_capacity = capacity;
}

void SXmlNodeList::InsertAt(int index, SXmlObject* node)
{
    Reserve(m_size + 1);
    std::memmove(m_items + index + 1, m_items + index, static_cast<size_t>(m_size - index) * sizeof(SXmlObject*));
    m_items[index] = node;
    ++m_size;
}

void SXmlNodeList::RemoveAt(int index)
{
    Reserve(m_size); // a block of the list's own before it changes
    std::memmove(m_items + index, m_items + index + 1, static_cast<size_t>(m_size - index - 1) * sizeof(SXmlObject*));
    --m_size;
}

void SXmlNodeList::RemoveAll()
{
    if (!m_capacity)
        m_items = nullptr;
    m_size = 0;
}

void SXmlNodeList::Append(SXmlObject* const* nodes, int count)
{
    if (count <= 0)
        return;
    Reserve(m_size + count);
    std::memcpy(m_items + m_size, nodes, static_cast<size_t>(count) * sizeof(SXmlObject*));
    m_size += count;
}

// ---------------------------------------------------------------------------
// SXmlStringKey

SXmlStringKey::SXmlStringKey(const char16_t* key, const char16_t* value) : m_key(Safe(key)), m_value(Safe(value)) {}

SXmlStringKey& SXmlStringKey::operator=(const char16_t* value)
{
    m_value = Safe(value);
    return *this;
}

SXmlStringKey& SXmlStringKey::operator=(const char* value)
{
    m_value = Wide(value);
    return *this;
}

void SXmlStringKey::Format(const char16_t* format, ...)
{
    va_list args;
    va_start(args, format);
    m_value.FormatV(format, args);
    va_end(args);
}

void SXmlStringKey::Format(const char* format, ...)
{
    CStringA narrow;
    va_list args;
    va_start(args, format);
    narrow.FormatV(format, args);
    va_end(args);
    m_value = CStringW(narrow);
}

void SXmlStringKey::AppendFormat(const char16_t* format, ...)
{
    CStringW more;
    va_list args;
    va_start(args, format);
    more.FormatV(format, args);
    va_end(args);
    m_value += more;
}

void SXmlStringKey::AppendFormat(const char* format, ...)
{
    CStringA narrow;
    va_list args;
    va_start(args, format);
    narrow.FormatV(format, args);
    va_end(args);
    m_value += CStringW(narrow);
}

// ---------------------------------------------------------------------------
// SXmlStringMap

SXmlStringMap::SXmlStringMap(const SXmlStringMap& other) { *this = other; }

SXmlStringMap& SXmlStringMap::operator=(const SXmlStringMap& other)
{
    if (this != &other) {
        // A copy may outlive the document the pairs refer to.
        SArray<SXmlStringKey>& keys = other.Keys();
        if (!m_keys)
            m_keys = std::make_unique<SArray<SXmlStringKey>>();
        *m_keys = keys;
        m_refs = nullptr;
        m_refCount = 0;
    }
    return *this;
}

SXmlStringMap::~SXmlStringMap() = default;

SArray<SXmlStringKey>& SXmlStringMap::Keys() const
{
    if (!m_keys)
        m_keys = std::make_unique<SArray<SXmlStringKey>>();
    if (m_refs) {
        const int n = m_refCount;
        m_keys->SetSize(n);
        for (int i = 0; i < n; ++i) {
            SXmlStringKey& pair = m_keys->ElementAt(i);
            pair.m_key.SetString(m_refs[i].key, m_refs[i].keyLength);
            pair.m_value.SetString(m_refs[i].value, m_refs[i].valueLength);
        }
        m_refs = nullptr;
        m_refCount = 0;
    }
    return *m_keys;
}

int SXmlStringMap::Find(std::u16string_view key) const
{
    for (int i = GetSize() - 1; i >= 0; --i)
        if (KeyAt(i) == key)
            return i;
    return -1;
}

int SXmlStringMap::IndexOf(const char16_t* key) const { return Find(SafeView(key)); }

SXmlStringKey& SXmlStringMap::operator[](const char16_t* key)
{
    SArray<SXmlStringKey>& keys = Keys();
    int i = IndexOf(key);
    if (i < 0)
        i = static_cast<int>(keys.Add(SXmlStringKey(key, nullptr)));
    return keys.ElementAt(i);
}

bool SXmlStringMap::Lookup(const char16_t* key, CStringW& value) const
{
    const int i = IndexOf(key);
    if (i < 0)
        return false;
    const std::u16string_view found = ValueAt(i);
    value.SetString(found.data(), static_cast<int>(found.size()));
    return true;
}

void SXmlStringMap::SetAt(const char16_t* key, const char16_t* value)
{
    SArray<SXmlStringKey>& keys = Keys();
    const int i = IndexOf(key);
    if (i < 0)
        keys.Add(SXmlStringKey(key, value));
    else
        keys.ElementAt(i).m_value = Safe(value);
}

bool SXmlStringMap::RemoveKey(const char16_t* key)
{
    const int i = IndexOf(key);
    if (i < 0)
        return false;
    Keys().RemoveAt(i);
    return true;
}

void SXmlStringMap::RemoveAll()
{
    m_refs = nullptr;
    m_refCount = 0;
    if (m_keys)
        m_keys->RemoveAll();
}

// ---------------------------------------------------------------------------
// Node storage
//
// A node knows whether it is one of a store, whose block the store gives
// back, or one of the heap.

void* SXmlObject::operator new(size_t size)
{
    void* block = std::malloc(size);
    if (!block)
        throw std::bad_alloc();
    return block;
}

void* SXmlObject::operator new(size_t size, SXmlNodeStore& store) { return store.Allocate(size); }

void SXmlObject::operator delete(SXmlObject* node, std::destroying_delete_t) noexcept
{
    const bool inStore = node->m_inStore;
    void* block = dynamic_cast<void*>(node);
    node->~SXmlObject();
    if (!inStore)
        std::free(block);
}

void SXmlObject::operator delete(void* p) noexcept { std::free(p); }

void SXmlObject::operator delete(void*, SXmlNodeStore&) noexcept {}

// ---------------------------------------------------------------------------
// SXmlObject

IMPLEMENT_DYNAMIC(SXmlObject, CObject)
IMPLEMENT_DYNAMIC(SXmlComment, SXmlObject)
IMPLEMENT_DYNAMIC(SXmlElementTerm, SXmlObject)
IMPLEMENT_DYNAMIC(SXmlValue, SXmlObject)
IMPLEMENT_DYNAMIC(SXmlProcessing, SXmlObject)
IMPLEMENT_DYNAMIC(SXmlElement, SXmlProcessing)

SXmlObject::~SXmlObject() = default;

int SXmlObject::GetIndentSize() const
{
    int n = 0;
    for (const SXmlObject* p = m_parent; p; p = p->m_parent)
        ++n;
    return n;
}

bool SXmlObject::ReadData(const char16_t*, size_t&) { return true; }

// A node outside any document has no document; the add operations of such a
// node give it no number rather than failing.
const SXmlData* SXmlObject::GetXmlData() const { return m_parent ? m_parent->GetXmlData() : nullptr; }
SXmlData* SXmlObject::GetXmlData() { return m_parent ? m_parent->GetXmlData() : nullptr; }

// Only the reader puts nodes into a store, and only of the five node classes.
bool SXmlObject::HoldsHeap() const
{
    switch (m_kind) {
    case Kind::Comment: return static_cast<const SXmlComment*>(this)->m_comment.HoldsHeap();
    case Kind::Term: return static_cast<const SXmlElementTerm*>(this)->m_name.HoldsHeap();
    case Kind::Value: return static_cast<const SXmlValue*>(this)->m_value.HoldsHeap();
    case Kind::Processing:
    case Kind::Element: {
        auto* node = static_cast<const SXmlProcessing*>(this);
        return node->m_name.HoldsHeap() || node->m_pairs.HoldsHeap() ||
               (m_kind == Kind::Element && static_cast<const SXmlElement*>(this)->m_children.HoldsHeap());
    }
    case Kind::Object: break;
    }
    return true;
}

void SXmlObject::Discard(SXmlObject* node, bool storeClean)
{
    if (node->m_inStore && storeClean)
        return;
    if (node->IsElement())
        static_cast<SXmlElement*>(node)->DiscardChildren(storeClean);
    if (!node->m_inStore || node->HoldsHeap())
        delete node;
}

bool SXmlObject::StoreClean() const
{
    const SXmlData* document = GetXmlData();
    return document && document->m_nodeStore && !document->m_nodeStore->Touched();
}

void SXmlObject::Touch() const
{
    if (!m_inStore)
        return;
    if (const SXmlData* document = GetXmlData(); document && document->m_nodeStore)
        document->m_nodeStore->Touch();
}

bool SXmlObject::IsValidName(const char16_t* name, const char16_t* separators)
{
    if (!name)
        return true;
    static const char16_t forbidden[] = u"\"'!#$%&~<>()[]{};:,=+*/|\\ \t\n\r";
    for (const char16_t* p = name; *p; ++p) {
        if (separators) {
            bool allowed = false;
            for (const char16_t* s = separators; *s; ++s)
                if (*s == *p)
                    allowed = true;
            if (allowed)
                continue;
        }
        for (const char16_t* f = forbidden; *f; ++f)
            if (*f == *p)
                return false;
    }
    return true;
}

CStringW SXmlObject::Indent(int less) const
{
    const int n = GetIndentSize() - less;
    CStringW tabs;
    for (int i = 0; i < n; ++i)
        tabs += u'\t';
    return tabs;
}

// ---------------------------------------------------------------------------
// SXmlComment

SXmlComment::SXmlComment(const char16_t* text)
{
    m_kind = Kind::Comment;
    m_comment.Set(text);
}

SXmlComment::SXmlComment(const char* text) : SXmlComment(Wide(text).GetString()) {}

bool SXmlComment::SetComment(const char16_t* text)
{
    if (!IsValidComment(text))
        return false;
    Touch();
    m_comment.Set(text);
    return true;
}

bool SXmlComment::SetComment(const char* text) { return SetComment(Wide(text).GetString()); }

const CStringW& SXmlComment::operator=(const CStringW& text)
{
    SetComment(text.GetString());
    Touch();
    return m_comment.Own();
}

int SXmlComment::GetComment(CStringW& text) const
{
    text = m_comment.Get();
    return text.GetLength();
}

int SXmlComment::GetComment(CStringA& text) const
{
    text = CStringA(m_comment.Get());
    return text.GetLength();
}

bool SXmlComment::IsValidComment(const char16_t* text) { return !Contains(text, u"--"); }
bool SXmlComment::IsValidComment(const char* text) { return !text || IsValidComment(Wide(text).GetString()); }

// ---------------------------------------------------------------------------
// SXmlElementTerm, SXmlValue, SXmlProcessing

SXmlElementTerm::SXmlElementTerm(const char16_t* name)
{
    m_kind = Kind::Term;
    m_name.Set(name);
}

SXmlElementTerm::SXmlElementTerm(const char* name) : SXmlElementTerm(Wide(name).GetString()) {}

SXmlValue::SXmlValue(const char16_t* text, bool cdata) : SXmlValue(cdata) { m_value.Set(text); }
SXmlValue::SXmlValue(const char* text, bool cdata) : SXmlValue(cdata) { m_value.Set(Wide(text)); }

bool SXmlValue::SetValue(const char16_t* text)
{
    if (IsCData() ? !IsValidCData(text) : !IsValidValue(text))
        return false;
    Touch();
    m_value.Set(text);
    return true;
}

bool SXmlValue::SetValue(const char* text) { return SetValue(text ? Wide(text).GetString() : nullptr); }

bool SXmlValue::SetValue(const char16_t* text, bool cdata)
{
    SetCData(cdata);
    return SetValue(text);
}

bool SXmlValue::SetValue(const char* text, bool cdata)
{
    SetCData(cdata);
    return SetValue(text);
}

bool SXmlValue::IsValidValue(const char16_t* text) { return !Contains(text, u"<"); }
bool SXmlValue::IsValidCData(const char16_t* text) { return !Contains(text, u"]]>"); }

SXmlProcessing::SXmlProcessing(const char16_t* name)
{
    m_kind = Kind::Processing;
    if (IsValidName(name))
        m_name.Set(name);
}

SXmlProcessing::SXmlProcessing(const char* name) : SXmlProcessing(Wide(name).GetString()) {}

bool SXmlProcessing::SetName(const char16_t* name)
{
    if (!IsValidName(name))
        return false;
    Touch();
    m_name.Set(name);
    return true;
}

bool SXmlProcessing::SetName(const char* name) { return SetName(Wide(name).GetString()); }
SXmlStringKey& SXmlProcessing::Instruction(const char* key) { return Instruction(Wide(key).GetString()); }
bool SXmlProcessing::Instruction(const char* key, CStringW& value) const { return Instruction(Wide(key).GetString(), value); }
bool SXmlProcessing::RemoveInstruction(const char* key) { return RemoveInstruction(Wide(key).GetString()); }
bool SXmlProcessing::IsValidName(const char* name) { return !name || IsValidName(Wide(name).GetString()); }
bool SXmlProcessing::IsValidInstructionKey(const char* key) { return !key || IsValidInstructionKey(Wide(key).GetString()); }

// ---------------------------------------------------------------------------
// SXmlElement

SXmlElement::~SXmlElement()
{
    if (m_children.GetSize() > 0)
        DiscardChildren(StoreClean());
}

void SXmlElement::DiscardChildren(bool storeClean)
{
    if (!storeClean || m_heapChildren)
        for (int i = m_children.GetSize() - 1; i >= 0; --i)
            Discard(m_children[i], storeClean);
    m_children.RemoveAll();
    m_heapChildren = false;
}

int SXmlElement::GetSize() const
{
    const int n = m_children.GetSize();
    return n >= 2 ? n - 1 : 0;
}

SXmlObject* SXmlElement::operator[](DWORD objectID)
{
    return const_cast<SXmlObject*>(static_cast<const SXmlElement&>(*this)[objectID]);
}

const SXmlObject* SXmlElement::operator[](DWORD objectID) const
{
    const int n = m_children.GetSize();
    for (int i = 0; i < n; ++i)
        if (m_children[i]->m_objectID == objectID)
            return m_children[i];
    for (int i = 0; i < n; ++i)
        if (m_children[i]->IsElement())
            if (const SXmlObject* hit = (*static_cast<const SXmlElement*>(m_children[i]))[objectID])
                return hit;
    return nullptr;
}

bool SXmlElement::Matches(const SXmlProcessing* node, std::u16string_view name, const char16_t* key,
                          const char16_t* value)
{
    if (!(node->m_name == name))
        return false;
    if (!key)
        return true;
    const int i = node->m_pairs.Find(SafeView(key));
    return i >= 0 && (!value || node->m_pairs.ValueAt(i) == std::u16string_view(value));
}

SXmlElement* SXmlElement::Element(const char16_t* name, const char16_t* key, const char16_t* value)
{
    const std::u16string_view wanted = SafeView(name);
    for (int i = 0; i < m_children.GetSize(); ++i) {
        SXmlObject* node = m_children[i];
        if (node->IsElement() && Matches(static_cast<SXmlElement*>(node), wanted, key, value))
            return static_cast<SXmlElement*>(node);
    }
    return nullptr;
}

SXmlElement* SXmlElement::Element(const char* name, const char* key, const char* value)
{
    const CStringW k = Wide(key), v = Wide(value);
    return Element(Wide(name).GetString(), key ? k.GetString() : nullptr, value ? v.GetString() : nullptr);
}

int SXmlElement::ElementList(SPArray<SXmlElement>& list, const char16_t* name, bool recursive)
{
    const std::u16string_view wanted = SafeView(name);
    int count = 0;
    for (int i = 0; i < m_children.GetSize(); ++i) {
        if (!m_children[i]->IsElement())
            continue;
        auto* element = static_cast<SXmlElement*>(m_children[i]);
        if (element->m_name == wanted) {
            list.Add(element);
            ++count;
        }
        if (recursive)
            count += element->ElementList(list, name, true);
    }
    return count;
}

int SXmlElement::ElementList(SPArray<SXmlElement>& list, const char* name, bool recursive)
{
    return ElementList(list, Wide(name).GetString(), recursive);
}

SXmlProcessing* SXmlElement::Processing(const char16_t* name, const char16_t* key, const char16_t* value)
{
    const std::u16string_view wanted = SafeView(name);
    for (SXmlObject* scope = this; scope; scope = scope->m_parent) {
        if (!scope->IsElement())
            continue;
        auto* element = static_cast<SXmlElement*>(scope);
        for (int i = 0; i < element->m_children.GetSize(); ++i) {
            SXmlObject* node = element->m_children[i];
            if (node->IsProcessing() && Matches(static_cast<SXmlProcessing*>(node), wanted, key, value))
                return static_cast<SXmlProcessing*>(node);
        }
    }
    return nullptr;
}

SXmlProcessing* SXmlElement::Processing(const char* name, const char* key, const char* value)
{
    const CStringW k = Wide(key), v = Wide(value);
    return Processing(Wide(name).GetString(), key ? k.GetString() : nullptr, value ? v.GetString() : nullptr);
}

bool SXmlElement::GetValue(CStringW& text) const
{
    CStringW joined;
    bool found = false;
    for (int i = 0; i < m_children.GetSize(); ++i) {
        if (m_children[i]->m_kind != Kind::Value)
            continue;
        const std::u16string_view value = static_cast<const SXmlValue*>(m_children[i])->m_value.View();
        if (found && !joined.IsEmpty())
            joined += u'\n';
        found = true;
        joined.Append(value.data(), static_cast<int>(value.size()));
    }
    text = std::move(joined);
    return found;
}

bool SXmlElement::GetValue(CStringA& text) const
{
    CStringW wide;
    const bool found = GetValue(wide);
    text = CStringA(wide);
    return found;
}

SXmlStringKey& SXmlElement::Attribute(const char* key) { return Attribute(Wide(key).GetString()); }
bool SXmlElement::Attribute(const char* key, CStringW& value) const { return Attribute(Wide(key).GetString(), value); }
bool SXmlElement::RemoveAttribute(const char* key) { return RemoveAttribute(Wide(key).GetString()); }

bool SXmlElement::Attribute(const char16_t* key, int& value) const
{
    CStringW text;
    if (!m_pairs.Lookup(key, text) || text.IsEmpty())
        return false;
    value = _wtoi(text.GetString());
    return true;
}

bool SXmlElement::Attribute(const char* key, int& value) const { return Attribute(Wide(key).GetString(), value); }

bool SXmlElement::Attribute(const char16_t* key, double& value) const
{
    CStringW text;
    if (!m_pairs.Lookup(key, text) || text.IsEmpty())
        return false;
    value = _wtof(text.GetString());
    return true;
}

bool SXmlElement::Attribute(const char* key, double& value) const { return Attribute(Wide(key).GetString(), value); }

bool SXmlElement::AddObject(SXmlObject* node, bool addTerm)
{
    if (!node)
        return false;
    SXmlData* document = GetXmlData();
    Touch();
    m_heapChildren = true;
    node->m_parent = this;
    node->m_objectID = document ? document->IncNextID() : 0xFFFFFFFF;
    const int n = m_children.GetSize();
    if (n > 0 && m_children[n - 1]->m_kind == Kind::Term) {
        m_children.InsertAt(n - 1, node);
        return true;
    }
    m_children.Add(node);
    if (addTerm) {
        auto* term = new SXmlElementTerm;
        term->m_name.Set(CStringW(m_name.View()));
        term->m_parent = this;
        term->m_objectID = document ? document->IncNextID() : 0xFFFFFFFF;
        m_children.Add(term);
    }
    return true;
}

template <class T> T* SXmlElement::Attach(T* node)
{
    if (!AddObject(node, true)) {
        delete node;
        return nullptr;
    }
    return node;
}

SXmlElement* SXmlElement::AddElement(const char16_t* name) { return Attach(new SXmlElement(name)); }
SXmlElement* SXmlElement::AddElement(const char* name) { return Attach(new SXmlElement(name)); }
SXmlComment* SXmlElement::AddComment(const char16_t* text) { return Attach(new SXmlComment(text)); }
SXmlComment* SXmlElement::AddComment(const char* text) { return Attach(new SXmlComment(text)); }
SXmlProcessing* SXmlElement::AddProcessing(const char16_t* name) { return Attach(new SXmlProcessing(name)); }
SXmlProcessing* SXmlElement::AddProcessing(const char* name) { return Attach(new SXmlProcessing(name)); }

bool SXmlElement::AddValue(const char16_t* text, bool cdata)
{
    bool added = false;
    const char16_t* p = Safe(text);
    while (*p) {
        const char16_t* end = p;
        while (*end && *end != u'\r' && *end != u'\n')
            ++end;
        const char16_t* b = p;
        const char16_t* e = end;
        while (b < e && IsCrtSpace(*b))
            ++b;
        while (e > b && IsCrtSpace(e[-1]))
            --e;
        if (e > b && Attach(new SXmlValue(CStringW(b, static_cast<int>(e - b)).GetString(), cdata)))
            added = true;
        p = end;
        while (*p == u'\r' || *p == u'\n')
            ++p;
    }
    return added;
}

bool SXmlElement::AddValue(const char* text, bool cdata) { return AddValue(Wide(text).GetString(), cdata); }

bool SXmlElement::AppendFormatValue(const char16_t* format, ...)
{
    CStringW text;
    va_list args;
    va_start(args, format);
    text.FormatV(format, args);
    va_end(args);
    return AddValue(text.GetString(), false);
}

bool SXmlElement::AppendFormatValue(const char* format, ...)
{
    CStringA text;
    va_list args;
    va_start(args, format);
    text.FormatV(format, args);
    va_end(args);
    return AddValue(CStringW(text).GetString(), false);
}

void SXmlElement::RemoveAt(int index)
{
    if (index < 0 || index >= m_children.GetSize())
        AfxThrowInvalidArgException();
    Touch();
    Discard(m_children[index], StoreClean());
    m_children.RemoveAt(index);
}

void SXmlElement::RemoveAll() { DiscardChildren(StoreClean()); }

// ---------------------------------------------------------------------------
// SXmlData

SXmlData::SXmlData() : m_declaration(u"xml"), m_sourceLength(0), m_nextID(0)
{
    m_declaration.m_pairs.SetAt(u"version", u"1.0");
    m_declaration.m_pairs.SetAt(u"encoding", u"utf-8");
}

SXmlData::SXmlData(const char16_t* name, const char16_t* version, const char16_t* encoding)
    : SXmlElement(name), m_declaration(u"xml"), m_sourceLength(0), m_nextID(0)
{
    m_declaration.m_pairs.SetAt(u"version", version);
    m_declaration.m_pairs.SetAt(u"encoding", encoding);
}

SXmlData::SXmlData(const char* name, const char* version, const char* encoding)
    : SXmlData(Wide(name).GetString(), Wide(version).GetString(), Wide(encoding).GetString())
{
}

SXmlData::~SXmlData()
{
    // The nodes and pairs go before the store that may hold them.
    m_pairs.RemoveAll();
    SXmlData::RemoveAll();
}

SXmlNodeStore& SXmlData::NodeStore()
{
    if (!m_nodeStore)
        m_nodeStore = std::make_unique<SXmlNodeStore>();
    return *m_nodeStore;
}

CStringW SXmlData::GetVersion() const
{
    CStringW value;
    m_declaration.m_pairs.Lookup(u"version", value);
    return value;
}

CStringW SXmlData::GetEncoding() const
{
    CStringW value;
    m_declaration.m_pairs.Lookup(u"encoding", value);
    return value;
}

CStringW SXmlData::GetSource() const
{
    if (!m_sourceLength || !m_nodeStore || !m_nodeStore->Text())
        return CStringW();
    return CStringW(m_nodeStore->Text(), static_cast<int>(m_sourceLength));
}

void SXmlData::Initialize(const char16_t* name, const char16_t* version, const char16_t* encoding)
{
    m_pairs.RemoveAll();
    RemoveAll();
    m_declaration.m_pairs.RemoveAll();
    m_declaration.m_pairs.SetAt(u"version", version);
    m_declaration.m_pairs.SetAt(u"encoding", encoding);
    m_name.Set(name);
}

void SXmlData::Initialize(const char* name, const char* version, const char* encoding)
{
    Initialize(Wide(name).GetString(), Wide(version).GetString(), Wide(encoding).GetString());
}

void SXmlData::RemoveAll()
{
    const bool storeClean = StoreClean();
    for (int i = m_processings.GetSize() - 1; i >= 0; --i)
        Discard(m_processings[i], storeClean);
    m_processings.RemoveAll();
    DiscardChildren(storeClean);
    // The document's own pairs may refer to the text it read: asking for one
    // as a key makes them all keys of their own before the text goes.
    if (m_nodeStore && m_pairs.GetSize() > 0)
        (void)std::as_const(m_pairs)[0];
    if (m_nodeStore)
        m_nodeStore->Release();
    m_nextID = 0;
    m_sourceLength = 0;
}
