#include "cadverbs/host/memory_drawing.h"

#include <algorithm>

namespace cadverbs {

MemoryDrawing::MemoryDrawing()
{
    m_namedObjects = create(ObjectKind::Dictionary, kNullId);
    m_modelSpace = create(ObjectKind::BlockTableRecord, kNullId);
}

ObjectId MemoryDrawing::create(ObjectKind kind, ObjectId owner)
{
    const ObjectId id = m_state.nextId++;
    Object& o = m_state.objects[id];
    o.kind = kind;
    o.owner = owner;
    if (owner != kNullId)
        m_state.objects.at(owner).ids.push_back(id);
    return id;
}

ObjectId MemoryDrawing::addBlock()
{
    return create(ObjectKind::BlockTableRecord, kNullId);
}

ObjectId MemoryDrawing::addEntity(ObjectId block)
{
    get(block, ObjectKind::BlockTableRecord);
    return create(ObjectKind::Entity, block);
}

ObjectId MemoryDrawing::addOther(ObjectId block)
{
    get(block, ObjectKind::BlockTableRecord);
    return create(ObjectKind::Other, block);
}

void MemoryDrawing::erase(ObjectId id)
{
    auto it = m_state.objects.find(id);
    if (it != m_state.objects.end())
        it->second.erased = true;
}

const MemoryDrawing::Object& MemoryDrawing::get(ObjectId id, ObjectKind kind) const
{
    auto it = m_state.objects.find(id);
    if (it == m_state.objects.end() || it->second.erased)
        throw DrawingError(DrawingError::InvalidObject, "no such object");
    if (it->second.kind != kind)
        throw DrawingError(DrawingError::NotThatKindOfClass, "object of another type");
    return it->second;
}

MemoryDrawing::Object& MemoryDrawing::write(ObjectId id, ObjectKind kind)
{
    get(id, kind);
    if (m_failAfter == 0)
        throw DrawingError(DrawingError::Failure, "write refused");
    if (m_failAfter > 0)
        --m_failAfter;
    return m_state.objects.at(id);
}

ObjectKind MemoryDrawing::kindOf(ObjectId id) const
{
    auto it = m_state.objects.find(id);
    return it == m_state.objects.end() || it->second.erased ? ObjectKind::None : it->second.kind;
}

ObjectId MemoryDrawing::ownerOf(ObjectId id) const
{
    auto it = m_state.objects.find(id);
    return it == m_state.objects.end() ? kNullId : it->second.owner;
}

bool MemoryDrawing::visibility(ObjectId entity) const
{
    return get(entity, ObjectKind::Entity).visible;
}

void MemoryDrawing::setVisibility(ObjectId entity, bool visible, bool)
{
    write(entity, ObjectKind::Entity).visible = visible;
}

bool MemoryDrawing::tempVisibility(ObjectId entity) const
{
    return get(entity, ObjectKind::Entity).tempVisible;
}

void MemoryDrawing::setTempVisibility(ObjectId entity, bool visible)
{
    write(entity, ObjectKind::Entity).tempVisible = visible;
}

void MemoryDrawing::setXData(ObjectId entity, const ResBufChain& xdata)
{
    const std::u16string* app = xdata.empty() ? nullptr : std::get_if<std::u16string>(&xdata.front().value);
    if (!app || xdata.front().restype != kGroupRegApp)
        throw DrawingError(DrawingError::Failure, "extended data must start with its application");
    if (xdata.size() > 1 && !hasRegApp(*app))
        throw DrawingError(DrawingError::Failure, "application not registered");
    Object& o = write(entity, ObjectKind::Entity);
    auto it = std::find_if(o.xdata.begin(), o.xdata.end(), [&](const auto& p) { return p.first == *app; });
    if (xdata.size() == 1) {
        if (it != o.xdata.end())
            o.xdata.erase(it);
    } else if (it != o.xdata.end()) {
        it->second = xdata;
    } else {
        o.xdata.emplace_back(*app, xdata);
    }
}

ResBufChain MemoryDrawing::xData(ObjectId entity, const std::u16string& app) const
{
    const Object& o = get(entity, ObjectKind::Entity);
    for (const auto& [name, chain] : o.xdata)
        if (name == app)
            return chain;
    return {};
}

void MemoryDrawing::newRegApp(const std::u16string& app)
{
    if (!hasRegApp(app))
        m_state.regApps.push_back(app);
}

bool MemoryDrawing::hasRegApp(const std::u16string& app) const
{
    return std::find(m_state.regApps.begin(), m_state.regApps.end(), app) != m_state.regApps.end();
}

ObjectId MemoryDrawing::dictionaryGetAt(ObjectId dictionary, const std::u16string& name) const
{
    for (const auto& [key, id] : get(dictionary, ObjectKind::Dictionary).entries)
        if (key == name)
            return id;
    return kNullId;
}

void MemoryDrawing::dictionarySetAt(ObjectId dictionary, const std::u16string& name, ObjectId object)
{
    Object& d = write(dictionary, ObjectKind::Dictionary);
    m_state.objects.at(object).owner = dictionary;
    for (auto& entry : d.entries)
        if (entry.first == name) {
            entry.second = object;
            return;
        }
    d.entries.emplace_back(name, object);
}

void MemoryDrawing::createExtensionDictionary(ObjectId owner)
{
    if (kindOf(owner) == ObjectKind::None)
        throw DrawingError(DrawingError::InvalidObject, "no such object");
    if (m_state.objects.at(owner).extension != kNullId)
        return;
    const ObjectId dictionary = create(ObjectKind::Dictionary, kNullId);
    m_state.objects.at(dictionary).owner = owner;
    m_state.objects.at(owner).extension = dictionary;
}

ObjectId MemoryDrawing::extensionDictionary(ObjectId owner) const
{
    auto it = m_state.objects.find(owner);
    return it == m_state.objects.end() ? kNullId : it->second.extension;
}

ObjectId MemoryDrawing::newDictionary()
{
    return create(ObjectKind::Dictionary, kNullId);
}

ObjectId MemoryDrawing::newXrecord()
{
    return create(ObjectKind::Xrecord, kNullId);
}

ObjectId MemoryDrawing::newIdBuffer()
{
    return create(ObjectKind::IdBuffer, kNullId);
}

ResBufChain MemoryDrawing::xrecordData(ObjectId xrecord) const
{
    return get(xrecord, ObjectKind::Xrecord).data;
}

void MemoryDrawing::xrecordSetFromChain(ObjectId xrecord, const ResBufChain& chain)
{
    write(xrecord, ObjectKind::Xrecord).data = chain;
}

void MemoryDrawing::xrecordAppendChain(ObjectId xrecord, const ResBufChain& chain)
{
    Object& x = write(xrecord, ObjectKind::Xrecord);
    x.data.insert(x.data.end(), chain.begin(), chain.end());
}

std::vector<ObjectId> MemoryDrawing::idBufferIds(ObjectId buffer) const
{
    return get(buffer, ObjectKind::IdBuffer).ids;
}

void MemoryDrawing::idBufferAdd(ObjectId buffer, ObjectId id)
{
    write(buffer, ObjectKind::IdBuffer).ids.push_back(id);
}

void MemoryDrawing::idBufferRemoveAll(ObjectId buffer)
{
    write(buffer, ObjectKind::IdBuffer).ids.clear();
}

std::vector<ObjectId> MemoryDrawing::blockEntities(ObjectId block) const
{
    std::vector<ObjectId> out;
    for (ObjectId id : get(block, ObjectKind::BlockTableRecord).ids)
        if (!m_state.objects.at(id).erased)
            out.push_back(id);
    return out;
}

void MemoryDrawing::startTransaction()
{
    m_saved.push_back(m_state);
}

void MemoryDrawing::endTransaction()
{
    if (m_saved.empty())
        throw DrawingError(DrawingError::NotOpen, "no transaction");
    m_saved.pop_back();
}

void MemoryDrawing::abortTransaction()
{
    if (m_saved.empty())
        throw DrawingError(DrawingError::NotOpen, "no transaction");
    m_state = std::move(m_saved.back());
    m_saved.pop_back();
}

} // namespace cadverbs
