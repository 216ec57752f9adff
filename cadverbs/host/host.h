// What a CAD host gives its command modules: selections, user I/O, the
// command context, the command stack and the module linker.
#pragma once

#include "cadverbs/host/drawing.h"

#include <algorithm>
#include <string>
#include <vector>

namespace cadverbs {

// The objects a user selected, in selection order.
class SelectionSet {
public:
    SelectionSet() = default;
    explicit SelectionSet(std::vector<ObjectId> ids) : m_ids(std::move(ids)) {}

    const std::vector<ObjectId>& ids() const { return m_ids; }
    bool isMember(ObjectId id) const { return std::find(m_ids.begin(), m_ids.end(), id) != m_ids.end(); }
    bool empty() const { return m_ids.empty(); }

private:
    std::vector<ObjectId> m_ids;
};

// Walks object IDs one by one.
class IdIterator {
public:
    virtual ~IdIterator() = default;
    virtual bool done() const = 0;
    virtual ObjectId objectId() const = 0;
    // Steps forward; returns done().
    virtual bool next() = 0;
};

// The selection's own iterator: its members in selection order.
class SelectionSetIterator : public IdIterator {
public:
    explicit SelectionSetIterator(const SelectionSet& set) : m_set(set) {}
    bool done() const override { return m_index >= m_set.ids().size(); }
    ObjectId objectId() const override { return done() ? kNullId : m_set.ids()[m_index]; }
    bool next() override
    {
        if (!done())
            ++m_index;
        return done();
    }

private:
    const SelectionSet& m_set;
    std::size_t m_index = 0;
};

class UserIO {
public:
    virtual ~UserIO() = default;
    // Asks the user for a selection.
    virtual SelectionSet select(const std::u16string& prompt, int options) = 0;
    virtual void putString(const std::u16string& text) = 0;
};

// The context a command runs in. A context that does not work on a drawing
// answers null from drawing(); the commands then raise NotThatKindOfClass.
class CommandContext {
public:
    virtual ~CommandContext() = default;
    virtual Drawing* drawing() = 0;
    virtual UserIO& userIO() = 0;
};

class Command {
public:
    virtual ~Command() = default;
    virtual std::u16string groupName() const = 0;
    virtual std::u16string globalName() const = 0;
    virtual void execute(CommandContext& context) = 0;
};

class CommandStack {
public:
    virtual ~CommandStack() = default;
    virtual void addCommand(Command* command) = 0;
    virtual void removeCmd(const std::u16string& group, const std::u16string& name) = 0;
};

class ModuleLinker {
public:
    virtual ~ModuleLinker() = default;
    // Loads a module of the host; a failure is reported by the linker itself unless silent.
    virtual void loadModule(const std::u16string& name, bool silent) = 0;
};

// The host's services a module uses while it starts and stops.
struct ModuleHost {
    ModuleLinker& linker;
    CommandStack& commands;
};

} // namespace cadverbs
