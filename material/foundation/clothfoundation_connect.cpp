// The strip foundation's side of the column contract: a column whose bottom
// end lies in plan within the band of the foundation gets its bottom end on
// the foundation's axis, unless it stood in the band before the edit.
#include <cmath>

#include "material/element/materials.h"
#include "material/foundation/clothfoundation.h"

namespace {

constexpr double kTol = SFoundation::kTol;

GVector2d UnitSum(const GVector2d& a, const GVector2d& b) { return GVector2d(a.x + b.x, a.y + b.y); }

double Dot(const GVector2d& v, const GPoint3d& from, const GPoint2d& to) {
    return v.x * (to.x - from.x) + v.y * (to.y - from.y);
}

}  // namespace

bool IsInBand(const GPoint2d& p, const GFrame3d& axis, double uL, double uH, BandPiece* piece) {
    const int n = axis.GetSize();
    const int segments = axis.GetLineSize();
    const bool loop = axis.IsLoop();
    for (int i = 0; i < segments; ++i) {
        GPoints3d q;
        axis.Transform(i, q);
        const int m = static_cast<int>(q.GetSize());
        // A segment joins the one before and after it at the bisector plane;
        // the ends of an open axis are square to it.
        const bool hasPrevious = i > 0 || loop;
        const bool hasNext = i < segments - 1 || loop;
        for (int j = 0; j + 1 < m; ++j) {
            const GVector2d run(GPoint2d(q[j].x, q[j].y), GPoint2d(q[j + 1].x, q[j + 1].y));
            if (run.length == 0.0) continue;
            const GVector2d c(run.y, -run.x);
            const double o = Dot(c, q[j], p);
            if (o < uL - kTol || o > uH + kTol) continue;
            GVector2d t0, t1;
            if (j == 0) {
                t0 = axis.StartEdgeTangent(i);
                if (hasPrevious) t0 = UnitSum(t0, axis.EndEdgeTangent((i - 1 + n) % n));
            } else {
                t0 = axis.GetTangent(i, q[j]);
            }
            if (j == m - 2) {
                t1 = axis.EndEdgeTangent(i);
                if (hasNext) t1 = UnitSum(t1, axis.StartEdgeTangent((i + 1) % n));
            } else {
                t1 = axis.GetTangent(i, q[j + 1]);
            }
            if (Dot(t0, q[j], p) > kTol && Dot(t1, q[j + 1], p) < kTol) {
                if (piece) *piece = BandPiece{i, q[j], q[j + 1]};
                return true;
            }
        }
    }
    return false;
}

bool SClothFoundation::ConnectColumn(SColumn* column, const GFrame3d& axis, const SRect2d& band) {
    // A deleted column (left in the container until its own refresh) is not lowered.
    if (!column || column->IsDelete() || column->GetLocalFrame().GetSize() == 0) return false;
    const GPoint3d bottom = column->GetPoint(0);
    const GPoint2d p(bottom.x, bottom.y);
    bool before = false;
    if (m_Remembered.GetSize() >= 2 && column->IsCornerCached()) {
        const GPoint3d was = column->GetCornerLocal().ToGlobal(column->GetBase());
        before = IsInBand(GPoint2d(was.x, was.y), m_Remembered.ToGlobal(GetBase()), band.left, band.right);
    }
    BandPiece piece;
    if (!IsInBand(p, axis, band.left, band.right, &piece)) return false;
    const GVector3d v(piece.a, piece.b);
    const double h2 = v.x * v.x + v.y * v.y;
    double zA = piece.a.z;
    if (h2 > 0.0) zA += ((p.x - piece.a.x) * v.x + (p.y - piece.a.y) * v.y) * v.z / h2;
    if (std::fabs(zA - bottom.z) > kTol) {
        if (!before) {
            column->WillChange(*this);
            column->MovePoint(0, GPoint3d(p.x, p.y, zA), false);
        }
        column->SetUpdate(true);
    }
    return true;
}

void SClothFoundation::ConnectColumn() { ConnectTo(nullptr); }

bool SClothFoundation::ConnectTo(SColumn* column) {
    const kivFoundationList* row = GetData();
    if (!row || m_Frame.GetSize() < 2) return false;
    AdoptStateAfterLoad();
    const GFrame3d g = GetShape();
    const Band b = GetBand(row->GetRect());
    const SRect2d band(b.uL, 0.0, b.uH, 0.0);
    if (column) return ConnectColumn(column, g, band);
    if (!m_pMaterials) return false;
    SPArray<SMaterial> columns;
    m_pMaterials->GetMaterials(columns, 4, m_dwFloorID);
    bool handled = false;
    for (int i = 0; i < static_cast<int>(columns.GetSize()); ++i)
        if (auto* c = dynamic_cast<SColumn*>(columns[i])) handled = ConnectColumn(c, g, band) || handled;
    return handled;
}
