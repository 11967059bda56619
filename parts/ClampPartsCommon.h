// Steps the clamp's small parts share on their sheets and assembly views: the private job of a
// view, snap records, mirrored points, crossings of lines, the visible pieces of lines cut at
// such crossings, and hatching an outline only when it was drawn.
#pragma once

#include <vector>

#include "drawing_kit/Drawengine.h"

namespace clampparts {

// The private job of an assembly part view: made on the heap with both maps empty, its header
// set to the view's sheet number, the caller's point, format 1 and scale 1.0. It never enters
// DrawingJobs; it is destroyed when the view returns (snap records, named sizes, the record).
class ViewJob {
public:
    ViewJob(int type, const double* point);
    ~ViewJob();
    ViewJob(const ViewJob&) = delete;
    ViewJob& operator=(const ViewJob&) = delete;
    _tag_DRAWINGPARAMS* get() const { return job_; }

private:
    _tag_DRAWINGPARAMS* job_;
};

// Writes the job header, the first thing every sheet and view does with its job.
void WriteJobHeader(_tag_DRAWINGPARAMS* job, int type, double baseX, double baseY, int format, double scale);

// A snap record with its first points set; the rest stay at the origin and mean nothing.
_tag_SNAPPOINTS Snap(TSnapPoint p1, TSnapPoint p2 = {}, TSnapPoint p3 = {});

// The mirror image of `p` about the vertical line x = axisX (ReflectPoint, flag 0).
TSnapPoint MirrorX(TSnapPoint p, double axisX, double axisY);

// The crossing of the lines a1-a2 and b1-b2 (IntersectLines). Coordinates are not finite
// where no crossing exists.
TSnapPoint Crossing(TSnapPoint a1, TSnapPoint a2, TSnapPoint b1, TSnapPoint b2);
// The crossing of the line a1-a2 with the circle that lies in `quadrant` about its centre.
TSnapPoint CircleCrossing(TSnapPoint a1, TSnapPoint a2, TSnapPoint centre, double radius, int quadrant);

bool IsFinite(TSnapPoint p);

// An untested two-vertex line. A piece whose end is a crossing that does not exist is left
// out rather than handed to the server with coordinates that are not numbers.
void DrawLine(IAcadModelSpacePtr* modelSpace, TSnapPoint from, TSnapPoint to, int color = -1);

// Hatches a closed outline; an outline whose creation failed (already reported) is skipped.
void HatchOutline(IAcadPolylinePtr* outline, IAcadModelSpacePtr* modelSpace, double angle, double patternScale);
// Hatches the loop the entities close, in array order; skipped when one of them failed.
void HatchEntities(std::vector<IAcadEntityPtr>& boundary, IAcadModelSpacePtr* modelSpace, double angle,
                   double patternScale);

// The entity interface of a curve holder (empty when the curve failed).
template <class I>
IAcadEntityPtr AsEntity(const ComPtr<I>& curve) {
    return IAcadEntityPtr::Share(curve.get());
}

}  // namespace clampparts
