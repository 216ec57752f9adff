// CProjectDoc: the viewer's project document. It reads a project from a .kiv
// file or a .kivc cabinet holding one .kiv (it never writes one) and keeps,
// for every building the user chose to show, an SBuildingBuffer with the
// display geometry of that building's solids of the shown estimation kind.
// It also keeps the span entries over the shown buildings (spans of equal
// name grouped across buildings) with their colours, the part names over the
// shown buildings and the legend selections that the views colour by.
//
// The document itself shows nothing: the program around it (views, panes,
// frames, the walk-through and the set-up progress window) is reached through
// CProjectDoc::Host, and questions and errors go through the UI hook.
//
// Update hints to the views: 0 the set of shown buildings changed, 1 a
// display attribute changed, 2 repaint only.
#pragma once

#include <functional>
#include <memory>

#include "kivview/buffer/buildingbuffer.h"
#include "kivview/buffer/setupprogress.h"
#include "morv/containers.h"
#include "object/point.h"
#include "platform/core/afx.h"

class CArchive;
class SBuildingData;
class SProjectData;

class CProjectDoc : public CObject {
    DECLARE_DYNAMIC(CProjectDoc)

public:
    enum : int { kActual = 0, kStandard = 1 };
    enum : int { kPartsLegends = 28, kKindsLegends = 22, kCastLegends = 3 };
    enum : LPARAM { kHintShown = 0, kHintAttributes = 1, kHintRepaint = 2 };

    // One span entry: building ID -> ID of a span of that building, for all
    // the spans of one name.
    class Span : public SMap<DWORD, DWORD> {
    public:
        Span() = default;
        explicit Span(const CStringW& name) : m_strName(name) {}
        CStringW m_strName;
        bool m_bVisible = true;
    };
    using SpanList = SArray<Span>;

    // The program around the document. Every member has a harmless default,
    // so the document runs without any.
    class Host {
    public:
        virtual ~Host() = default;
        // The views' OnUpdate (hint as above).
        virtual void UpdateAllViews(LPARAM /*hint*/) {}
        // After every update of the views: the project pane rebuilds its
        // tree (without expanding it).
        virtual void EndUpdate() {}
        // The first perspective frame refreshes its estimation-kind tabs.
        virtual void RefreshPerspectiveFrames() {}
        // Stops the walk-through worker and returns once it has stopped.
        virtual void StopWalkThrough() {}
        // The progress window of one buffer set-up (null: none); it is
        // deleted when the set-up ends.
        virtual std::unique_ptr<ISetupProgress> BeginSetup() { return nullptr; }
    };

    // The source of the random start of the convex splitting: seeded with
    // the time before every set-up, then asked for values of 0..32767.
    struct Random {
        std::function<void(unsigned)> seed;
        std::function<int()> next;
    };

    CProjectDoc();
    ~CProjectDoc() override;
    CProjectDoc(const CProjectDoc&) = delete;
    CProjectDoc& operator=(const CProjectDoc&) = delete;

    void SetHost(Host* host) { m_pHost = host; }
    Host* GetHost() const { return m_pHost; }
    // Replaces the random source (tests); an empty one restores the C
    // runtime's generator.
    void SetRandom(Random random);

    // ---- the document ----
    // False: no empty project can be made.
    bool OnNewDocument() { return false; }
    // Opens .kiv or .kivc (extension case ignored); messages through the UI
    // hook; false when nothing was read (no project is then held). A project
    // that is to stay until another one has opened is read by a document of
    // its own and then taken over (TakeProject).
    bool OnOpenDocument(const CStringW& path);
    // Puts the project that `other` read, with its file time, in place of the
    // one held, whose buffers, spans and part names go (no building is then
    // shown); the host, the random source, the estimation kind and the
    // legends stay. `other` is left without a project.
    void TakeProject(CProjectDoc& other);
    // Loading only: the header and the project; storing does nothing.
    void Serialize(CArchive& ar) override;
    // Deletes the project (and, with it, every buffer).
    void DeleteContents();
    // Stops the walk-through, deletes the buffers, closes database parts
    // and deletes the project.
    void OnCloseDocument();
    // The project's name, when a project is held.
    void SetTitle(const CStringW& ignored = CStringW());
    const CStringW& GetTitle() const { return m_strTitle; }
    const CStringW& GetPathName() const { return m_strPathName; }
    void SetPathName(const CStringW& path) { m_strPathName = path; }
    bool IsModified() const { return m_bModified; }
    void SetModifiedFlag(bool modified = true) { m_bModified = modified; }
    // The views' update followed by EndUpdate of the host.
    void UpdateAllViews(LPARAM hint);

    SProjectData* GetProject() const { return m_pProject; }
    bool HasProject() const { return m_pProject != nullptr; }
    int GetBufferCount() const { return static_cast<int>(m_aBuffers.GetSize()); }
    // The buffer of building slot index; null when not shown.
    SBuildingBuffer* GetBufferAt(int index) const;
    int GetEstimationKind() const { return m_nKind; }

    // ---- buildings ----
    bool ShowBuildingAt(int index);
    bool ShowBuilding(DWORD id);
    bool HideBuilding(DWORD id);
    bool HideBuildingAt(int index);
    bool IsBuildingShown(DWORD id) const;
    bool IsShownAt(int index) const;
    SBuildingBuffer* FindBuffer(DWORD id) const;
    SBuildingData* GetBuilding(DWORD id) const;
    bool IsObjectsDataEmpty(int kind) const;
    bool SetEstimationKind(int kind);
    void SetupBuildingBuffer(int index);
    void SetupBuildingBufferByID(DWORD id);
    void ClearBufferAt(int index);
    void ClearBuffersByID(DWORD id);
    void ResetBuffers();
    void UpdatePartNames();
    void UpdateSpans();
    bool ReloadProject();
    void RefreshPerspectiveFrames();

    // ---- spans ----
    // 0xF0F0F0 when no entry maps building -> span.
    COLORREF GetSpanColor(DWORD building, DWORD span) const;
    bool FindSpan(int& index, DWORD building, DWORD span) const;
    bool IsSpanVisible(DWORD building, DWORD span) const;
    // The colour of span entry k.
    static COLORREF GetSpanPaletteColor(int k);

    // ---- shared with the views and panes ----
    COleDateTime m_timeFile;
    GPoint3d m_ptOrigin;
    double m_dBaseScale = 1.0;
    SpanList m_aSpans;
    SArray<DWORD> m_aSpanColors;
    CStringArray m_aPartNames;
    int m_abPartsLegend[kPartsLegends] = {};
    int m_abKindsLegend[kKindsLegends] = {};
    int m_abCastLegend[kCastLegends] = {};
    CArray<int, int> m_abSpansLegend;

private:
    bool OpenCabinet(const CStringW& path);
    bool OpenKiv(const CStringW& path);
    void ReadFileTime(const CStringW& path);
    void DeleteBuffers();
    int FindIndex(DWORD id) const;

    SProjectData* m_pProject = nullptr;
    int m_nKind = kActual;
    SArray<SBuildingBuffer*> m_aBuffers;
    Host* m_pHost = nullptr;
    Random m_random;
    CStringW m_strTitle;
    CStringW m_strPathName;
    bool m_bModified = false;
};

// The one open project document of the program, or null.
extern CProjectDoc* g_pDocument;
