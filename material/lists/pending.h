// Members of the schedule registry that are not built yet: empty lists with
// the operations the registry drives. Each is replaced by its real class in a
// header of its own; the registry's code does not change when that happens.
// Until then they hold nothing and store nothing.
#pragma once

#include "platform/core/archive.h"
#include "platform/core/object.h"

class SList;

class SPendingList : public CObject {
public:
    void Setup(SList* list) { m_pList = list; }
    void Initialize() {}
    void SetDefaultSettings() {}
    void InitialUpdate() {}
    bool IsUpdate() const { return false; }
    bool IsUpdated() const { return false; }
    void ReleaseUpdate() {}
    void Remove() {}
    void Serialize(CArchive&) override {}

protected:
    SList* m_pList = nullptr;
};

class SEntityList : public SPendingList {};
