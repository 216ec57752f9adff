// The drawing database as the isolate commands see it.
//
// A CAD host keeps its drawing as objects with IDs: entities (with their
// visibility, temporary visibility and extended data), dictionaries, xrecords,
// ID buffers and block table records (the spaces and blocks that own
// entities). The commands reach the drawing only through this interface, so
// that a host adapter can serve it from its own database and the tests from
// MemoryDrawing (memory_drawing.h).
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

namespace cadverbs {

using ObjectId = std::uint64_t;
constexpr ObjectId kNullId = 0;

// Group codes of the items the commands store.
enum GroupCode : std::int16_t {
    kGroupInt16 = 70,        // 16-bit integer
    kGroupHardPointer = 340, // object ID
    kGroupRegApp = 1001,     // registered application name
    kGroupXInt16 = 1070,     // 16-bit integer of extended data
    kGroupListHead = 5000,   // head of a list being built; never stored
};

// One item of a result-buffer chain: a group code and its value.
struct ResBuf {
    std::int16_t restype = 0;
    std::variant<std::monostate, std::int16_t, std::u16string, ObjectId> value;

    static ResBuf Int16(std::int16_t code, std::int16_t v) { return {code, v}; }
    static ResBuf Text(std::int16_t code, std::u16string v) { return {code, std::move(v)}; }
    static ResBuf Id(std::int16_t code, ObjectId v) { return {code, v}; }

    bool operator==(const ResBuf&) const = default;
};
using ResBufChain = std::vector<ResBuf>;

// What a drawing raises when an operation cannot be done; it passes to the host.
class DrawingError : public std::runtime_error {
public:
    enum Code { NotThatKindOfClass, InvalidObject, WrongObjectType, NotOpen, Failure };
    DrawingError(Code code, const std::string& what) : std::runtime_error(what), m_code(code) {}
    Code code() const { return m_code; }

private:
    Code m_code;
};

enum class ObjectKind { None, Entity, Dictionary, Xrecord, IdBuffer, BlockTableRecord, Other };

class Drawing {
public:
    virtual ~Drawing() = default;

    // Objects. A missing or erased ID is of kind None.
    virtual ObjectKind kindOf(ObjectId id) const = 0;
    virtual ObjectId ownerOf(ObjectId id) const = 0;

    // Entities.
    virtual bool visibility(ObjectId entity) const = 0;
    virtual void setVisibility(ObjectId entity, bool visible, bool withSubentities) = 0;
    virtual bool tempVisibility(ObjectId entity) const = 0;
    virtual void setTempVisibility(ObjectId entity, bool visible) = 0;
    // Sets the extended data of the application named by the chain's first
    // (group 1001) item to the items after it; a chain of the name alone
    // removes that application's data.
    virtual void setXData(ObjectId entity, const ResBufChain& xdata) = 0;
    // The application's extended data with its name first, or an empty chain.
    virtual ResBufChain xData(ObjectId entity, const std::u16string& app) const = 0;

    // Registered applications.
    virtual void newRegApp(const std::u16string& app) = 0;
    virtual bool hasRegApp(const std::u16string& app) const = 0;

    // Dictionaries.
    virtual ObjectId namedObjectsDictionary() const = 0;
    virtual ObjectId dictionaryGetAt(ObjectId dictionary, const std::u16string& name) const = 0;
    virtual void dictionarySetAt(ObjectId dictionary, const std::u16string& name, ObjectId object) = 0;
    virtual void createExtensionDictionary(ObjectId owner) = 0;
    virtual ObjectId extensionDictionary(ObjectId owner) const = 0;

    // New objects, not owned until added to a dictionary.
    virtual ObjectId newDictionary() = 0;
    virtual ObjectId newXrecord() = 0;
    virtual ObjectId newIdBuffer() = 0;

    // Xrecords.
    virtual ResBufChain xrecordData(ObjectId xrecord) const = 0;
    virtual void xrecordSetFromChain(ObjectId xrecord, const ResBufChain& chain) = 0;
    virtual void xrecordAppendChain(ObjectId xrecord, const ResBufChain& chain) = 0;

    // ID buffers.
    virtual std::vector<ObjectId> idBufferIds(ObjectId buffer) const = 0;
    virtual void idBufferAdd(ObjectId buffer, ObjectId id) = 0;
    virtual void idBufferRemoveAll(ObjectId buffer) = 0;

    // The non-erased entities of a block table record (a space or a block), in its order.
    virtual std::vector<ObjectId> blockEntities(ObjectId block) const = 0;

    // Transactions: an aborted transaction undoes every change since its start.
    virtual void startTransaction() = 0;
    virtual void endTransaction() = 0;
    virtual void abortTransaction() = 0;

    // The host's object-isolation setting: zero hides temporarily, other values persistently.
    virtual std::int16_t objectIsolationSetting() const = 0;
    // The drawing object whose extension dictionary carries the temporary ID buffer.
    virtual ObjectId drawingObject() const = 0;
};

} // namespace cadverbs
