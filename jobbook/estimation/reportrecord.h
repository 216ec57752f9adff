// The members every report record class declares alike: its run-time
// class, the empty record (filled by reading), copying, and the current
// stored layout that its report calls with the estimation's version.
#pragma once

#include "jobbook/estimation/reportdata.h"

#define ESTIMATION_RECORD(Class)              \
    DECLARE_DYNAMIC(Class)                    \
                                              \
public:                                       \
    Class() = default;                        \
    Class(const Class&) = default;            \
    Class& operator=(const Class&) = default; \
    ~Class() override = default;              \
    void Serialize(CArchive& ar, int version); \
    using CObject::Serialize;
