// A drawing kept in memory: what a host adapter would serve from its own
// database, complete enough to run the isolate commands and check what they
// leave behind. Transactions keep a copy of the state to go back to.
#pragma once

#include "cadverbs/host/drawing.h"

#include <map>
#include <utility>

namespace cadverbs {

class MemoryDrawing : public Drawing {
public:
    MemoryDrawing();

    // Building a drawing.
    ObjectId modelSpace() const { return m_modelSpace; }
    ObjectId addBlock();                      // a further space or block
    ObjectId addEntity(ObjectId block);       // a visible entity at the end of the block
    ObjectId addOther(ObjectId block);        // an object of the block that is no entity
    void erase(ObjectId id);
    void setObjectIsolationSetting(std::int16_t value) { m_isolation = value; }
    // The next `writes` changes succeed and the one after raises an error (-1: never).
    void failAfterWrites(int writes) { m_failAfter = writes; }
    int openTransactions() const { return static_cast<int>(m_saved.size()); }

    ObjectKind kindOf(ObjectId id) const override;
    ObjectId ownerOf(ObjectId id) const override;

    bool visibility(ObjectId entity) const override;
    void setVisibility(ObjectId entity, bool visible, bool withSubentities) override;
    bool tempVisibility(ObjectId entity) const override;
    void setTempVisibility(ObjectId entity, bool visible) override;
    void setXData(ObjectId entity, const ResBufChain& xdata) override;
    ResBufChain xData(ObjectId entity, const std::u16string& app) const override;

    void newRegApp(const std::u16string& app) override;
    bool hasRegApp(const std::u16string& app) const override;

    ObjectId namedObjectsDictionary() const override { return m_namedObjects; }
    ObjectId dictionaryGetAt(ObjectId dictionary, const std::u16string& name) const override;
    void dictionarySetAt(ObjectId dictionary, const std::u16string& name, ObjectId object) override;
    void createExtensionDictionary(ObjectId owner) override;
    ObjectId extensionDictionary(ObjectId owner) const override;

    ObjectId newDictionary() override;
    ObjectId newXrecord() override;
    ObjectId newIdBuffer() override;

    ResBufChain xrecordData(ObjectId xrecord) const override;
    void xrecordSetFromChain(ObjectId xrecord, const ResBufChain& chain) override;
    void xrecordAppendChain(ObjectId xrecord, const ResBufChain& chain) override;

    std::vector<ObjectId> idBufferIds(ObjectId buffer) const override;
    void idBufferAdd(ObjectId buffer, ObjectId id) override;
    void idBufferRemoveAll(ObjectId buffer) override;

    std::vector<ObjectId> blockEntities(ObjectId block) const override;

    void startTransaction() override;
    void endTransaction() override;
    void abortTransaction() override;

    std::int16_t objectIsolationSetting() const override { return m_isolation; }
    ObjectId drawingObject() const override { return m_namedObjects; }

private:
    struct Object {
        ObjectKind kind = ObjectKind::Other;
        ObjectId owner = kNullId;
        bool erased = false;
        ObjectId extension = kNullId;
        bool visible = true;
        bool tempVisible = true;
        std::vector<std::pair<std::u16string, ResBufChain>> xdata; // by application, in order set
        std::vector<std::pair<std::u16string, ObjectId>> entries;  // dictionary entries
        ResBufChain data;                                          // xrecord items
        std::vector<ObjectId> ids;                                 // ID buffer or block contents
    };
    struct State {
        std::map<ObjectId, Object> objects;
        std::vector<std::u16string> regApps;
        ObjectId nextId = 1;
    };

    ObjectId create(ObjectKind kind, ObjectId owner);
    const Object& get(ObjectId id, ObjectKind kind) const;
    Object& write(ObjectId id, ObjectKind kind);

    State m_state;
    std::vector<State> m_saved;
    ObjectId m_namedObjects = kNullId;
    ObjectId m_modelSpace = kNullId;
    std::int16_t m_isolation = 1;
    int m_failAfter = -1;
};

} // namespace cadverbs
