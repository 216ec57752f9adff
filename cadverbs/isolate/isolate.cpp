#include "cadverbs/isolate/isolate.h"

#include <memory>
#include <set>
#include <string>

namespace cadverbs {
namespace {

constexpr int kSelectOptions = 256;

Drawing& ContextDrawing(CommandContext& context)
{
    Drawing* drawing = context.drawing();
    if (!drawing)
        throw DrawingError(DrawingError::NotThatKindOfClass, "the command context has no drawing");
    return *drawing;
}

bool HoldsEntity(const Drawing& drawing, const SelectionSet& selection)
{
    for (ObjectId id : selection.ids())
        if (drawing.kindOf(id) == ObjectKind::Entity)
            return true;
    return false;
}

// Runs body inside a transaction; any error aborts it and passes on.
template <class Body>
void InTransaction(Drawing& drawing, Body body)
{
    drawing.startTransaction();
    try {
        body();
    } catch (...) {
        drawing.abortTransaction();
        throw;
    }
    drawing.endTransaction();
}

// The IDs a chain lists with group 340 items.
std::set<ObjectId> ListedIds(const ResBufChain& chain)
{
    std::set<ObjectId> ids;
    for (const ResBuf& rb : chain)
        if (rb.restype == kGroupHardPointer)
            if (const ObjectId* id = std::get_if<ObjectId>(&rb.value))
                ids.insert(*id);
    return ids;
}

// The object named in a dictionary if it is of the kind wanted; kNullId when
// the entry is missing. An entry of another kind is an error: it is not ours
// to replace.
ObjectId EntryOfKind(const Drawing& drawing, ObjectId dictionary, const std::u16string& name, ObjectKind kind)
{
    const ObjectId id = drawing.dictionaryGetAt(dictionary, name);
    if (id == kNullId || drawing.kindOf(id) == ObjectKind::None)
        return kNullId;
    if (drawing.kindOf(id) != kind)
        throw DrawingError(DrawingError::NotThatKindOfClass, "a dictionary entry of the isolate commands has another type");
    return id;
}

// Temporary hiding: temporary visibility off, listed in the ID buffer.
// An entity the buffer lists already is not listed twice.
void HideTemporarily(Drawing& drawing, IdIterator& it)
{
    const ObjectId buffer = IsolatedIdBuffer(drawing, drawing.drawingObject(), true);
    const std::vector<ObjectId> before = drawing.idBufferIds(buffer);
    std::set<ObjectId> listed(before.begin(), before.end());
    for (; !it.done(); it.next()) {
        const ObjectId id = it.objectId();
        if (drawing.kindOf(id) != ObjectKind::Entity || !drawing.visibility(id))
            continue;
        drawing.setTempVisibility(id, false);
        if (listed.insert(id).second)
            drawing.idBufferAdd(buffer, id);
    }
}

// Persistent hiding: invisible, marked with the extended data, listed in the
// xrecord. An entity the xrecord lists already is not listed twice.
void HidePersistently(Drawing& drawing, IdIterator& it)
{
    drawing.newRegApp(kIsolatedXDataApp);
    const ResBufChain xdata = {ResBuf::Text(kGroupRegApp, kIsolatedXDataApp),
                               ResBuf::Int16(kGroupXInt16, 1), ResBuf::Int16(kGroupXInt16, 100)};
    const ObjectId xrecord = IsolatedXrecord(drawing, true);
    const ResBufChain stored = drawing.xrecordData(xrecord);
    const bool appendToList = !stored.empty() && stored.front().restype == kGroupHardPointer;
    std::set<ObjectId> listed = appendToList ? ListedIds(stored) : std::set<ObjectId>{};

    ResBufChain added;
    for (; !it.done(); it.next()) {
        const ObjectId id = it.objectId();
        if (drawing.kindOf(id) != ObjectKind::Entity || !drawing.visibility(id))
            continue;
        drawing.setVisibility(id, false, true);
        drawing.setXData(id, xdata);
        if (listed.insert(id).second)
            added.push_back(ResBuf::Id(kGroupHardPointer, id));
    }
    if (appendToList)
        drawing.xrecordAppendChain(xrecord, added);
    else
        drawing.xrecordSetFromChain(xrecord, added);
}

// Asks for a selection and hides what the iterator made from it yields.
template <class MakeIterator>
void SelectAndHide(CommandContext& context, const char16_t* nothing, MakeIterator makeIterator)
{
    Drawing& drawing = ContextDrawing(context);
    UserIO& io = context.userIO();
    const SelectionSet selection = io.select(u"Select objects:", kSelectOptions);
    if (!HoldsEntity(drawing, selection)) {
        io.putString(nothing);
        return;
    }
    auto it = makeIterator(drawing, selection);
    HideEntities(drawing, *it);
    io.putString(u"Done");
}

} // namespace

ObjectId IsolatedXrecord(Drawing& drawing, bool create)
{
    const ObjectId named = drawing.namedObjectsDictionary();
    ObjectId dictionary = EntryOfKind(drawing, named, kIsolatedDictionary, ObjectKind::Dictionary);
    ObjectId xrecord = kNullId;
    if (dictionary == kNullId) {
        if (!create)
            return kNullId;
        dictionary = drawing.newDictionary();
        drawing.dictionarySetAt(named, kIsolatedDictionary, dictionary);
    } else {
        xrecord = EntryOfKind(drawing, dictionary, kIsolatedXrecord, ObjectKind::Xrecord);
    }
    if (xrecord == kNullId && create) {
        xrecord = drawing.newXrecord();
        drawing.dictionarySetAt(dictionary, kIsolatedXrecord, xrecord);
    }
    return xrecord;
}

ObjectId IsolatedIdBuffer(Drawing& drawing, ObjectId owner, bool create)
{
    if (create)
        drawing.createExtensionDictionary(owner);
    const ObjectId extension = drawing.extensionDictionary(owner);
    if (extension == kNullId)
        return kNullId;
    ObjectId buffer = EntryOfKind(drawing, extension, kIsolatedIdBuffer, ObjectKind::IdBuffer);
    if (buffer == kNullId && create) {
        buffer = drawing.newIdBuffer();
        drawing.dictionarySetAt(extension, kIsolatedIdBuffer, buffer);
    }
    return buffer;
}

void HideEntities(Drawing& drawing, IdIterator& it)
{
    InTransaction(drawing, [&] {
        if (drawing.objectIsolationSetting() != 0)
            HidePersistently(drawing, it);
        else
            HideTemporarily(drawing, it);
    });
}

int UnIsolateEntities(Drawing& drawing)
{
    int count = 0;
    InTransaction(drawing, [&] {
        // An ID listed twice (as older drawings may hold) is restored and counted once.
        if (const ObjectId xrecord = IsolatedXrecord(drawing, false); xrecord != kNullId) {
            const ResBufChain remove = {ResBuf::Text(kGroupRegApp, kIsolatedXDataApp)};
            std::set<ObjectId> done;
            for (const ResBuf& rb : drawing.xrecordData(xrecord)) {
                const ObjectId* id = std::get_if<ObjectId>(&rb.value);
                if (rb.restype != kGroupHardPointer || !id || drawing.kindOf(*id) != ObjectKind::Entity)
                    continue;
                if (!done.insert(*id).second)
                    continue;
                drawing.setVisibility(*id, true, true);
                drawing.setXData(*id, remove);
                ++count;
            }
            drawing.xrecordSetFromChain(xrecord, {ResBuf::Int16(kGroupInt16, -1)});
        }
        if (const ObjectId buffer = IsolatedIdBuffer(drawing, drawing.drawingObject(), false); buffer != kNullId) {
            std::set<ObjectId> done;
            for (ObjectId id : drawing.idBufferIds(buffer)) {
                if (drawing.kindOf(id) != ObjectKind::Entity || !done.insert(id).second)
                    continue;
                drawing.setTempVisibility(id, true);
                ++count;
            }
            drawing.idBufferRemoveAll(buffer);
        }
    });
    return count;
}

InvertedSelectionSetIterator::InvertedSelectionSetIterator(const Drawing& drawing, const SelectionSet& selection)
    : m_selection(selection)
{
    SelectionSetIterator first(selection);
    const ObjectId id = first.objectId();
    if (id != kNullId && drawing.kindOf(id) != ObjectKind::None) {
        const ObjectId owner = drawing.ownerOf(id);
        if (drawing.kindOf(owner) == ObjectKind::BlockTableRecord)
            m_space = drawing.blockEntities(owner);
    }
    skipSelected();
}

bool InvertedSelectionSetIterator::done() const
{
    return m_index >= m_space.size();
}

ObjectId InvertedSelectionSetIterator::objectId() const
{
    return done() ? kNullId : m_space[m_index];
}

bool InvertedSelectionSetIterator::next()
{
    if (!done())
        ++m_index;
    skipSelected();
    return done();
}

void InvertedSelectionSetIterator::skipSelected()
{
    while (!done() && m_selection.isMember(m_space[m_index]))
        ++m_index;
}

void HideObjectsCommand::execute(CommandContext& context)
{
    SelectAndHide(context, u"Nothing to hide", [](const Drawing&, const SelectionSet& selection) {
        return std::make_unique<SelectionSetIterator>(selection);
    });
}

void IsolateObjectsCommand::execute(CommandContext& context)
{
    SelectAndHide(context, u"Nothing to isolate", [](const Drawing& drawing, const SelectionSet& selection) {
        return std::make_unique<InvertedSelectionSetIterator>(drawing, selection);
    });
}

void UnIsolateObjectsCommand::execute(CommandContext& context)
{
    Drawing& drawing = ContextDrawing(context);
    const int count = UnIsolateEntities(drawing);
    UserIO& io = context.userIO();
    if (count != 0) {
        const std::string text = std::to_string(count) + " object(s) unisolated.";
        io.putString(std::u16string(text.begin(), text.end()));
    } else {
        io.putString(u"No objects to unisolate.");
    }
}

} // namespace cadverbs
