// XML document model: nodes, pairs, navigation and editing.
#include "morv/xml.h"

#include <algorithm>
#include <cstdarg>
#include <cstdlib>
#include <new>
#include <vector>

#include "platform/core/numbers.h"
#include "platform/core/exceptions.h"
#include "platform/core/hugepages.h"

namespace {

CStringW Wide(const char* text) { return text ? CStringW(text) : CStringW(); }
const char16_t* Safe(const char16_t* text) { return text ? text : u""; }

bool Contains(const char16_t* text, const char16_t* what)
{
    if (!text)
        return false;
    return CStringW(text).Find(what) >= 0;
}

// A node with that name and, when a key is given, that pair (with that value
// when a value is given too).
bool Matches(const SXmlProcessing* node, const CStringW& name, const char16_t* key, const char16_t* value)
{
    if (!node || node->GetName() != name)
        return false;
    if (!key)
        return true;
    CStringW pair;
    return node->GetPairs().Lookup(key, pair) && (!value || pair == CStringW(value));
}

// White space as the C runtime classifies wide characters in the C locale.
bool IsCrtSpace(char16_t c) { return c == u' ' || (c >= u'\t' && c <= u'\r'); }

} // namespace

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

SXmlStringMap::SXmlStringMap(const SXmlStringMap& other) : SArray<SXmlStringKey>(other) {}

SXmlStringMap& SXmlStringMap::operator=(const SXmlStringMap& other)
{
    SArray<SXmlStringKey>::operator=(other);
    return *this;
}

int SXmlStringMap::IndexOf(const char16_t* key) const
{
    const char16_t* k = Safe(key);
    return IndexOf(std::u16string_view(k, wcslen16(k)));
}

int SXmlStringMap::IndexOf(std::u16string_view key) const
{
    for (int i = GetSize() - 1; i >= 0; --i)
        if ((*this)[i].m_key.View() == key)
            return i;
    return -1;
}

SXmlStringKey& SXmlStringMap::operator[](const char16_t* key)
{
    int i = IndexOf(key);
    if (i < 0)
        i = static_cast<int>(Add(SXmlStringKey(key, nullptr)));
    return ElementAt(i);
}

bool SXmlStringMap::Lookup(const char16_t* key, CStringW& value) const
{
    const int i = IndexOf(key);
    if (i < 0)
        return false;
    value = (*this)[i].m_value;
    return true;
}

void SXmlStringMap::SetAt(const char16_t* key, const char16_t* value)
{
    const int i = IndexOf(key);
    if (i < 0)
        Add(SXmlStringKey(key, value));
    else
        ElementAt(i).m_value = Safe(value);
}

bool SXmlStringMap::RemoveKey(const char16_t* key)
{
    const int i = IndexOf(key);
    if (i < 0)
        return false;
    SArray<SXmlStringKey>::RemoveAt(i);
    return true;
}

// ---------------------------------------------------------------------------
// Node storage
//
// Every node block starts with a word that says where it came from, so that
// delete can tell a node of the heap from one of a document's store. A store
// hands out nodes from blocks that grow as the document does and gives the
// blocks back all at once.

class SXmlNodeStore
{
public:
    SXmlNodeStore() = default;
    SXmlNodeStore(const SXmlNodeStore&) = delete;
    SXmlNodeStore& operator=(const SXmlNodeStore&) = delete;
    ~SXmlNodeStore() { Release(); }

    void* Allocate(size_t bytes)
    {
        bytes = (bytes + kAlign - 1) & ~(kAlign - 1);
        if (bytes > static_cast<size_t>(m_end - m_next))
            NewBlock(bytes);
        void* p = m_next;
        m_next += bytes;
        return p;
    }

    // Only once no node of the store is left.
    void Release()
    {
        for (void* block : m_blocks)
            std::free(block);
        m_blocks.clear();
        m_next = m_end = nullptr;
        m_blockSize = kFirstBlock;
    }

    static constexpr size_t kAlign = 16;

private:
    static constexpr size_t kFirstBlock = size_t(16) << 10;
    static constexpr size_t kLargestBlock = size_t(8) << 20;

    void NewBlock(size_t bytes)
    {
        const size_t size = std::max(bytes, m_blockSize);
        m_blockSize = std::min(m_blockSize * 2, kLargestBlock);
        m_blocks.reserve(m_blocks.size() + 1);
        void* block = std::malloc(size);
        if (!block)
            AfxThrowMemoryException();
        platform::AdviseHugePages(block, size);
        m_blocks.push_back(block);
        m_next = static_cast<char*>(block);
        m_end = m_next + size;
    }

    std::vector<void*> m_blocks;
    char* m_next = nullptr;
    char* m_end = nullptr;
    size_t m_blockSize = kFirstBlock;
};

namespace {

// The word before a node.
enum : uintptr_t { kOnHeap = 0x48656170, kInStore = 0x53746f72 };
constexpr size_t kNodeHead = SXmlNodeStore::kAlign;

void* Mark(void* block, uintptr_t where)
{
    *static_cast<uintptr_t*>(block) = where;
    return static_cast<char*>(block) + kNodeHead;
}

} // namespace

void* SXmlObject::operator new(size_t size)
{
    void* block = std::malloc(size + kNodeHead);
    if (!block)
        throw std::bad_alloc();
    return Mark(block, kOnHeap);
}

void* SXmlObject::operator new(size_t size, SXmlNodeStore& store) { return Mark(store.Allocate(size + kNodeHead), kInStore); }

void SXmlObject::operator delete(void* p) noexcept
{
    if (!p)
        return;
    void* block = static_cast<char*>(p) - kNodeHead;
    if (*static_cast<const uintptr_t*>(block) == kOnHeap)
        std::free(block);
}

void SXmlObject::operator delete(void*, SXmlNodeStore&) noexcept {}

// ---------------------------------------------------------------------------
// SXmlObject

IMPLEMENT_DYNAMIC(SXmlObject, CObject)
IMPLEMENT_DYNAMIC(SXmlComment, SXmlObject)
IMPLEMENT_DYNAMIC(SXmlElementTerm, SXmlObject)
IMPLEMENT_DYNAMIC(SXmlValue, SXmlObject)
IMPLEMENT_DYNAMIC(SXmlProcessing, SXmlObject)
IMPLEMENT_DYNAMIC(SXmlElement, SXmlProcessing)

SXmlObject::SXmlObject(SXmlObject* parent)
    : m_parent(parent), m_objectID(0xFFFFFFFF), m_beginPos(0xFFFFFFFF), m_endPos(0xFFFFFFFF), m_flags(0)
{
}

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

SXmlComment::SXmlComment(const char16_t* text) : m_comment(Safe(text)) {}
SXmlComment::SXmlComment(const char* text) : m_comment(Wide(text)) {}

bool SXmlComment::SetComment(const char16_t* text)
{
    if (!IsValidComment(text))
        return false;
    m_comment = Safe(text);
    return true;
}

bool SXmlComment::SetComment(const char* text) { return SetComment(Wide(text).GetString()); }

const CStringW& SXmlComment::operator=(const CStringW& text)
{
    SetComment(text.GetString());
    return m_comment;
}

int SXmlComment::GetComment(CStringW& text) const
{
    text = m_comment;
    return text.GetLength();
}

int SXmlComment::GetComment(CStringA& text) const
{
    text = CStringA(m_comment);
    return text.GetLength();
}

bool SXmlComment::IsValidComment(const char16_t* text) { return !Contains(text, u"--"); }
bool SXmlComment::IsValidComment(const char* text) { return !text || IsValidComment(Wide(text).GetString()); }

// ---------------------------------------------------------------------------
// SXmlElementTerm, SXmlValue, SXmlProcessing

SXmlElementTerm::SXmlElementTerm(const char16_t* name) : m_name(Safe(name)) {}
SXmlElementTerm::SXmlElementTerm(const char* name) : m_name(Wide(name)) {}

SXmlValue::SXmlValue(bool cdata) { SetCData(cdata); }
SXmlValue::SXmlValue(const char16_t* text, bool cdata) : m_value(Safe(text)) { SetCData(cdata); }
SXmlValue::SXmlValue(const char* text, bool cdata) : m_value(Wide(text)) { SetCData(cdata); }

void SXmlValue::SetCData(bool cdata)
{
    if (cdata)
        m_flags |= 1;
    else
        m_flags &= ~DWORD(1);
}

bool SXmlValue::SetValue(const char16_t* text)
{
    if (IsCData() ? !IsValidCData(text) : !IsValidValue(text))
        return false;
    m_value = Safe(text);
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
    if (IsValidName(name))
        m_name = Safe(name);
}

SXmlProcessing::SXmlProcessing(const char* name) : SXmlProcessing(Wide(name).GetString()) {}

bool SXmlProcessing::SetName(const char16_t* name)
{
    if (!IsValidName(name))
        return false;
    m_name = Safe(name);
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
    for (int i = m_children.GetSize() - 1; i >= 0; --i)
        delete m_children[i];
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
        if (auto* element = dynamic_cast<const SXmlElement*>(m_children[i]))
            if (const SXmlObject* hit = (*element)[objectID])
                return hit;
    return nullptr;
}

SXmlElement* SXmlElement::Element(const char16_t* name, const char16_t* key, const char16_t* value)
{
    const CStringW wanted(Safe(name));
    for (int i = 0; i < m_children.GetSize(); ++i) {
        auto* element = dynamic_cast<SXmlElement*>(m_children[i]);
        if (Matches(element, wanted, key, value))
            return element;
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
    const CStringW wanted(Safe(name));
    int count = 0;
    for (int i = 0; i < m_children.GetSize(); ++i) {
        auto* element = dynamic_cast<SXmlElement*>(m_children[i]);
        if (!element)
            continue;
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
    const CStringW wanted(Safe(name));
    for (SXmlObject* scope = this; scope; scope = scope->m_parent) {
        auto* element = dynamic_cast<SXmlElement*>(scope);
        if (!element)
            continue;
        for (int i = 0; i < element->m_children.GetSize(); ++i) {
            auto* node = dynamic_cast<SXmlProcessing*>(element->m_children[i]);
            if (Matches(node, wanted, key, value))
                return node;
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
    text.Empty();
    bool found = false;
    for (int i = 0; i < m_children.GetSize(); ++i) {
        auto* value = dynamic_cast<const SXmlValue*>(m_children[i]);
        if (!value)
            continue;
        found = true;
        if (text.IsEmpty())
            text = value->GetValue();
        else {
            text += u'\n';
            text += value->GetValue();
        }
    }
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
    node->m_parent = this;
    node->m_objectID = document ? document->IncNextID() : 0xFFFFFFFF;
    const int n = m_children.GetSize();
    if (n > 0 && m_children[n - 1]->IsKindOf(RUNTIME_CLASS(SXmlElementTerm))) {
        m_children.InsertAt(n - 1, node);
        return true;
    }
    m_children.Add(node);
    if (addTerm) {
        auto* term = new SXmlElementTerm(m_name.GetString());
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
    delete m_children[index];
    m_children.RemoveAt(index);
}

void SXmlElement::RemoveAll()
{
    for (int i = m_children.GetSize() - 1; i >= 0; --i)
        delete m_children[i];
    m_children.RemoveAll();
}

// ---------------------------------------------------------------------------
// SXmlData

SXmlData::SXmlData() : m_declaration(u"xml"), m_nextID(0)
{
    m_declaration.m_pairs.SetAt(u"version", u"1.0");
    m_declaration.m_pairs.SetAt(u"encoding", u"utf-8");
}

SXmlData::SXmlData(const char16_t* name, const char16_t* version, const char16_t* encoding)
    : SXmlElement(name), m_declaration(u"xml"), m_nextID(0)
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
    for (int i = m_processings.GetSize() - 1; i >= 0; --i)
        delete m_processings[i];
    m_processings.RemoveAll();
    // The children go before the store that may hold them.
    SXmlElement::RemoveAll();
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

void SXmlData::Initialize(const char16_t* name, const char16_t* version, const char16_t* encoding)
{
    m_pairs.RemoveAll();
    RemoveAll();
    m_declaration.m_pairs.RemoveAll();
    m_declaration.m_pairs.SetAt(u"version", version);
    m_declaration.m_pairs.SetAt(u"encoding", encoding);
    m_name = Safe(name);
}

void SXmlData::Initialize(const char* name, const char* version, const char* encoding)
{
    Initialize(Wide(name).GetString(), Wide(version).GetString(), Wide(encoding).GetString());
}

void SXmlData::RemoveAll()
{
    for (int i = m_processings.GetSize() - 1; i >= 0; --i)
        delete m_processings[i];
    m_processings.RemoveAll();
    SXmlElement::RemoveAll();
    if (m_nodeStore)
        m_nodeStore->Release();
    m_nextID = 0;
    m_source.Empty();
}
