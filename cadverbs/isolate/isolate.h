// The three commands of group "Isolate": HideObjects, IsolateObjects and
// UnIsolateObjects.
//
// Hiding is persistent (the entities become invisible, carry the extended
// data of "AEC_ISOLATEDOBJECTS_XDATA" and are listed in the xrecord
// "AEC_ISOLATED_OBJECTS_XRECORD" of the named-objects dictionary entry
// "AEC_ISOLATED_OBJECTS") or temporary (their temporary visibility changes and
// they are listed in the ID buffer "ISOLATED_OBJECTS_IDBUFFER"), as the host's
// object-isolation setting says at the time. Un-isolating undoes both.
#pragma once

#include "cadverbs/host/host.h"

namespace cadverbs {

inline constexpr char16_t kIsolateGroup[] = u"Isolate";
inline constexpr char16_t kIsolatedDictionary[] = u"AEC_ISOLATED_OBJECTS";
inline constexpr char16_t kIsolatedXrecord[] = u"AEC_ISOLATED_OBJECTS_XRECORD";
inline constexpr char16_t kIsolatedXDataApp[] = u"AEC_ISOLATEDOBJECTS_XDATA";
inline constexpr char16_t kIsolatedIdBuffer[] = u"ISOLATED_OBJECTS_IDBUFFER";

// Every non-erased entity of the space that owns the first selected object,
// in the space's order, except the selected ones.
class InvertedSelectionSetIterator : public IdIterator {
public:
    InvertedSelectionSetIterator(const Drawing& drawing, const SelectionSet& selection);
    bool done() const override;
    ObjectId objectId() const override;
    bool next() override;

private:
    void skipSelected();

    const SelectionSet& m_selection;
    std::vector<ObjectId> m_space; // empty without a first object or a block owner
    std::size_t m_index = 0;
};

// Hides what the iterator yields, persistently or temporarily as the
// drawing's isolation setting says, inside one transaction.
void HideEntities(Drawing& drawing, IdIterator& it);

// Makes visible again every entity either way of hiding recorded; returns their number.
int UnIsolateEntities(Drawing& drawing);

// The xrecord of the isolated objects (created when asked), or kNullId.
ObjectId IsolatedXrecord(Drawing& drawing, bool create);
// The ID buffer of the temporarily hidden objects (created when asked), or kNullId.
ObjectId IsolatedIdBuffer(Drawing& drawing, ObjectId owner, bool create);

class HideObjectsCommand : public Command {
public:
    std::u16string groupName() const override { return kIsolateGroup; }
    std::u16string globalName() const override { return u"HideObjects"; }
    void execute(CommandContext& context) override;
};

class IsolateObjectsCommand : public Command {
public:
    std::u16string groupName() const override { return kIsolateGroup; }
    std::u16string globalName() const override { return u"IsolateObjects"; }
    void execute(CommandContext& context) override;
};

class UnIsolateObjectsCommand : public Command {
public:
    std::u16string groupName() const override { return kIsolateGroup; }
    std::u16string globalName() const override { return u"UnIsolateObjects"; }
    void execute(CommandContext& context) override;
};

} // namespace cadverbs
