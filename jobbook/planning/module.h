// The formwork material catalogue: module types 0-13 with their size tables
// and Japanese names, the per-type drawing pens, the module record SModule
// (type, size, floor type and its batches of pieces) and SModuleList, the
// sorted owning list a module report and each panel layout keep.
#pragma once

#include "morv/containers.h"
#include "object/solids.h"
#include "platform/core/afx.h"
#include "platform/gfx/gdi.h"

class SModuleReport;
class SModuleOption;

class SModule {
public:
    // Module types.
    enum : int {
        WoodenPanel = 0,
        ResinPanel = 1,
        Plywood = 2,
        Processed = 3,
        Crosspiece = 4,
        Batten = 5,
        SteelPipe = 6,
        SquarePipe50 = 7,
        SquarePipe60 = 8,
        SquarePipe60x30 = 9,
        SquareC60x30 = 10,
        Support = 11,
        Beam = 12,
        Separator = 13,
        TypeCount = 14,
    };
    static constexpr int kNone = 0x7fffffff;

    // One use of a batch on one floor.
    struct History {
        DWORD floorID = 0x7fffffff;
        int classify = 0x7fffffff;
        UINT beginDay = 0;
        UINT endDay = 0;
        bool operator==(const History& o) const {
            return floorID == o.floorID && classify == o.classify && beginDay == o.beginDay && endDay == o.endDay;
        }
        bool operator!=(const History& o) const { return !(*this == o); }
    };
    // A batch of pieces: its uses in order, the quantity and its transports.
    class Count : public SArray<History> {
    public:
        int quantity = 0;
        DWORD importID = 0x7fffffff;
        DWORD exportID = 0x7fffffff;
        // The same batch path: equal histories (quantity and transports aside).
        bool IsSamePath(const Count& o) const { return SArray<History>::operator==(o); }
        // The begin day of the first use and the end day of the last (0 without uses).
        UINT GetBeginDays() const { return GetSize() ? (*this)[0].beginDay : 0; }
        UINT GetFinishDays() const { return GetSize() ? Last().endDay : 0; }
        // The index of the use on a floor, searched from the last use.
        int FindFloor(DWORD floorID) const;
        // Days of the use on a floor (0 when not used there), of the whole path.
        UINT GetTermDays(DWORD floorID) const;
        UINT GetTermDays() const { return GetSize() ? GetFinishDays() - GetBeginDays() : 0; }
    };

    SModule() = default;
    SModule(const SModule& o) { *this = o; }
    SModule& operator=(const SModule& o);
    virtual ~SModule() = default;

    // A new module without counts; null for an invalid type or size.
    static SModule* Create(int type, int size, int floorType);

    bool operator==(const SModule& o) const { return type == o.type && size == o.size && floorType == o.floorType; }
    bool operator!=(const SModule& o) const { return !(*this == o); }
    bool operator<(const SModule& o) const;
    bool operator>(const SModule& o) const { return o < *this; }

    // Adds a copy of the count, or its quantity to the count with the same
    // uses; the receiving count's quantity.
    int Increment(const Count& count);
    // One use on one floor, the days from the report's schedule.
    int Increment(int count, DWORD floorID, int classify, int place, const SModuleReport* report);
    // One batch used on the floors in turn; 0 and nothing added without floors.
    int Increment(int count, const SArray<DWORD>& floorIDs, int classify, int place, const SModuleReport* report);
    SModule& operator+=(const SModule& o);
    // Every quantity divided by n (1 or more), rounded up.
    SModule& operator/=(int n);

    int GetType() const { return type; }
    int GetSize() const { return size; }
    int GetFloorType() const { return floorType; }
    SArray<Count>& GetCounts() { return counts; }
    const SArray<Count>& GetCounts() const { return counts; }

    // ---- counting (0x7fffffff matches anything; use times 0 any number) ----
    // Pieces in use.
    int GetCount(DWORD floorID, int classify, int useTimes) const;
    // Pieces that first serve on the floor with the class, of counts with
    // exactly that many uses; with a transport, only those it brings.
    int GetImport(DWORD floorID, int classify, int useTimes) const;
    int GetImport(DWORD importID, DWORD floorID, int classify, int useTimes) const;
    // Pieces that last serve on the floor, their first use of the class; with
    // a transport, those it takes away whose last use has the class. None
    // for separators, which stay in the concrete.
    int GetExport(DWORD floorID, int classify, int useTimes) const;
    int GetExport(DWORD exportID, DWORD floorID, int classify, int useTimes) const;
    // The most uses of any count, at least 1; 1 for separators.
    int GetUseTimesSize() const;
    // The floor diversion of this module's counts (nothing for processed
    // plywood, crosspieces and separators), then their transports.
    void CalcConstructPlan(const SModuleReport& report, int maxIdleDays);

    CString GetSizeName(const SModuleOption* option = nullptr) const { return GetSizeName(type, size, option); }
    CString GetName(const SModuleOption* = nullptr) const { return GetTypeName(type); }

    // Current layout: fields, counts in the count encoding.
    void Serialize(CArchive& ar);
    // The layout of older documents at the given version (11 or below).
    void SerializeOld(CArchive& ar, int version);

    // ---- the catalogue ----
    static const char16_t* GetTypeName(int type);  // "" outside 0-13
    static int GetSizeCount(int type);
    static bool IsPanel(int t) { return t == 0 || t == 1; }
    static bool IsPlywood(int t) { return t == 2 || t == 3; }
    static bool IsCrosspiece(int t) { return t == 4; }
    static bool IsBatten(int t) { return t == 5; }
    static bool IsPipe(int t) { return t >= 6 && t <= 10; }
    static bool IsSupport(int t) { return t == 11; }
    // Answers for the support type, as the layout-rule setters expect; the
    // separator type is 13.
    static bool IsSeparator(int t) { return t == 11; }
    static bool IsBeam(int t) { return t == 12; }
    static bool IsRankEnabled(int t) { return t == 0 || t == 2 || t == 3; }
    static bool IsPlaceEnabled(int t) { return t >= 0 && t <= 12; }
    static bool IsUseTimesEnabled(int t) { return t >= 0 && t <= 12; }
    static bool IsSizeEnabled(int t) { return t >= 0 && t <= 13; }
    static bool IsValidSize(int type, int size);

    static const char16_t* GetRankName(int rank);    // "" outside 0-3
    static const char16_t* GetPlaceName(int place);  // "" outside 0-4 and for 3
    static const char16_t* GetPipeMatterName(int matter);  // null outside 0-1
    static int GetCrosspieceType(int pipeType);      // 0 for 6-7, 1 for 8-10

    static CSize GetPanelSize(int size);  // 600 by the length; empty outside 0-19
    // 600 by the sum of length times count; an index of 0x7fffffff is skipped.
    static CSize GetPanelSize(int size1, int size2, int count1, int count2);
    static CString GetPanelSizeName(int size);
    static CSize GetPlywoodSize(int size);
    static CString GetPlywoodSizeName(int size);
    static CSize GetProcessedSize(int size);
    static CString GetProcessedSizeName(int size);
    static int GetCrosspieceSize(int size);
    static CString GetCrosspieceSizeName(int size);
    static int GetBattenSize(int size);
    static CString GetBattenSizeName(int size);
    static int GetPipeSize(int size);
    static CString GetPipeSizeName(int type, int size);
    static CString GetSupportSizeName(int size);
    static bool GetSupportSizeRange(int size, int& minLength, int& maxLength);
    static CString GetBeamSizeName(int size);
    static bool GetBeamSizeRange(int size, int& minSpan, int& maxSpan);
    static CString GetSeparatorSizeName(int length);
    static CString GetSizeName(int type, int size, const SModuleOption* option = nullptr);

    static int FindPanelSize(int length);
    static int FindPanelSize(const CSize& size);
    static int FindPlywoodSize(const CSize& size);
    static int FindProcessedSize(const CSize& piece, int plywoodSize);
    static int FindCrosspieceSize(double length);

    // ---- pens, one per type, shared by the whole process ----
    static HPEN GetModuleLine(int type);
    static COLORREF GetModuleLineColor(int type);
    static int GetModuleLineStyle(int type);
    static int GetModuleLineWidth(int type);
    static void SetModuleLine(int type, int style, int width, COLORREF color);
    static void SetModuleLineColor(int type, COLORREF color);
    static void SetModuleLineStyle(int type, int style);
    static void SetModuleLineWidth(int type, int width);

protected:
    SModule(int type, int size, int floorType) : type(type), size(size), floorType(floorType) {}

    int type = 0;
    int size = 0;
    int floorType = 0;
    SArray<Count> counts;
};

// Modules sorted by type, size and floor type; owns them.
class SModuleList : public SSPArray<SModule> {
    DECLARE_SERIAL(SModuleList)
public:
    SModuleList() = default;
    explicit SModuleList(SModuleReport* owner) : m_pOwner(owner) {}
    // Copies duplicate the modules, so that each is deleted once.
    SModuleList(const SModuleList& o) : SSPArray<SModule>() { *this = o; }
    SModuleList& operator=(const SModuleList& o);
    ~SModuleList() override { RemoveAll(); }

    SModuleReport* GetOwner() const { return m_pOwner; }
    void SetOwner(SModuleReport* owner) { m_pOwner = owner; }

    // The module with these fields, made and inserted when missing; null when
    // the catalogue refuses them.
    SModule* GetModule(int type, int size, int floorType);
    SModule* GetModuleParmanent(int type, int size, int floorType) const;
    // The modules matching every argument but 0x7fffffff, in list order.
    int GetModule(SPArray<SModule>& result, int type, int size, int floorType) const;
    // The distinct size indexes of a type, ascending.
    int GetExistSizeIndexs(SArray<int>& result, int type) const;

    // Merges a sorted list: equal modules add their counts, others are copied.
    void Append(const SModuleList& other);

    // ---- additions; false when no module or size fits (pieces of full
    // length added before a failure stay) or without an owner report ----
    bool AddPanel(DWORD floorID, int type, int size, int place, int classify, int count);
    bool AddPlywood(DWORD floorID, int size, int place, int classify, int count);
    bool AddProcessed(const SArray<DWORD>& floorIDs, double width, double length, int place, int classify, int count);
    bool AddCrosspiece(const SArray<DWORD>& floorIDs, double length, int place, int classify, int count);
    bool AddBatten(DWORD floorID, double length, double lap, bool roundUp, int place, int classify, int count);
    bool AddPipe(DWORD floorID, int type, double length, double lap, bool roundUp, int place, int classify, int count);
    bool AddSupport(DWORD floorID, double height, int place, int classify, int count);
    bool AddBeam(DWORD floorID, double span, int place, int classify, int count);
    bool AddSeparator(DWORD floorID, double length, int place, int classify, int count);

    // ---- counting over the modules of a type and size, every floor type ----
    int GetCount(DWORD floorID, int type, int size, int classify, int useTimes) const;
    int GetImport(DWORD floorID, int type, int size, int classify, int useTimes) const;
    int GetExport(DWORD floorID, int type, int size, int classify, int useTimes) const;
    // The most uses over the matching modules; 0 when none matches.
    int GetUseTimesSize(int type, int size) const;
    int GetUseTimesSize(int type, int size, int, int floorType) const;

    // The floor diversion of every module with at most that many idle days
    // between two uses, then the transports; false without an owner report.
    bool CalcConstructPlan(int maxIdleDays);

    void RemoveAll();
    void RemoveAt(int index, int count = 1);
    SModuleList& operator/=(int n);

    void Serialize(CArchive& ar, int version);
    void SerializeOld(CArchive& ar);
    using SSPArray<SModule>::Serialize;

protected:
    bool AddModule(SModule* module);
    // Count pieces on the module of the first floor's type.
    bool AddPieces(const SArray<DWORD>& floorIDs, int type, int size, int place, int classify, int count);
    // A lapped run of the largest size L and the rest; sizeOf gives a size's
    // length, find the size of a rest.
    template <class SizeOf, class FindSize>
    bool AddRun(DWORD floorID, int type, int largest, double length, double lap, bool roundUp, int place,
                int classify, int count, SizeOf sizeOf, FindSize find);

private:
    SModuleReport* m_pOwner = nullptr;
};
