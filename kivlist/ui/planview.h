// The plan and detail tabs of a statement frame. The plan view draws the
// solids of one floor of the building (the earthwork plan adds the
// excavation, fill, broken-stone, levelling-concrete and rubble solids) as
// the plan view sees them from above (faces lying against another member
// too), fitted into the window; a click picks the solid under the mouse.
// The detail view lists the properties of the
// picked element.
#pragma once

#include <functional>
#include <vector>

#include <QTreeWidget>
#include <QWidget>

#include "platform/core/cstring.h"
#include "platform/core/types.h"

class CBuildingDoc;
class SObject;
class SView;

class CObjectView : public QWidget {
public:
    CObjectView(CBuildingDoc* document, DWORD floorID, bool earthwork, QWidget* parent = nullptr);

    DWORD GetFloorID() const { return m_dwFloorID; }
    // The solids drawn: those of the floor in the groups the plan shows.
    std::vector<SObject*> GetSolids() const;
    // The picked solid, drawn in red; null for none.
    SObject* GetSelected() const { return m_pSelected; }
    void SetSelected(SObject* solid);
    // The solid whose plan covers the widget point, the one with the
    // smallest outline around it where several do; null when none.
    SObject* PickObject(const QPoint& point) const;
    void SetPickHandler(std::function<void(SObject*)> handler) { m_onPick = std::move(handler); }
    // The plan view fitted to the solids and the widget's size.
    SView MakeView() const;

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;

private:
    CBuildingDoc* m_pDocument;
    DWORD m_dwFloorID;
    bool m_bEarthWork;
    SObject* m_pSelected = nullptr;
    std::function<void(SObject*)> m_onPick;
};

class CObjectDetailView : public QTreeWidget {
public:
    explicit CObjectDetailView(CBuildingDoc* document, QWidget* parent = nullptr);

    // Lists the element's ID, floor, span, part, volume and formwork area;
    // empties the list for none.
    void ShowObject(SObject* solid);
    // The text of a row ("項目" column), empty when there is none.
    CStringW GetValue(const CStringW& name) const;

private:
    CBuildingDoc* m_pDocument;
};
