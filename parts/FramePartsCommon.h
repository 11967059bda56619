// Steps the fixture's frame parts (central guide rod, leg base, leg, foot, clamp fixing base)
// share on their sheets and assembly views: the private job of a view, the job header, snap
// records, mirrored points, plain lines and hatching an outline only when it was drawn.
#pragma once

#include <vector>

#include "drawing_kit/Drawengine.h"

namespace frameparts {

// The private job of an assembly part view: made on the heap with both maps empty, its header
// set to the view's sheet number, the caller's point, format 1 and scale 1.0. It never enters
// DrawingJobs, so the cross-sheet lookup never finds it; it is destroyed when the view returns
// (snap records, then named sizes, then the record).
class ViewJob {
public:
    ViewJob(int type, const double* basePoint);
    ~ViewJob();
    ViewJob(const ViewJob&) = delete;
    ViewJob& operator=(const ViewJob&) = delete;
    _tag_DRAWINGPARAMS* get() const { return job_; }

private:
    _tag_DRAWINGPARAMS* job_;
};

// Writes the job header, the first thing every sheet and view does with its job.
void WriteJobHeader(_tag_DRAWINGPARAMS* job, int type, double baseX, double baseY, int format, double scale);

// A snap record with its first points set; the others stay at the origin and mean nothing.
_tag_SNAPPOINTS Snap(TSnapPoint p1, TSnapPoint p2 = {}, TSnapPoint p3 = {});

// The mirror image of `p` about the horizontal line through `axis` (ReflectPoint, flag 1).
TSnapPoint MirrorAcrossHorizontal(TSnapPoint p, TSnapPoint axis);
// The mirror image of `p` about the vertical line through `axis` (ReflectPoint, flag 0).
TSnapPoint MirrorAcrossVertical(TSnapPoint p, TSnapPoint axis);

// An untested two-vertex line, waited for; `color` is set right after it when not negative.
void DrawLine(IAcadModelSpacePtr* modelSpace, TSnapPoint from, TSnapPoint to, int color = -1);

// Hatches a closed outline; an outline whose creation failed (already reported) is skipped.
void HatchOutline(IAcadPolylinePtr* outline, IAcadModelSpacePtr* modelSpace, double angle, double patternScale);

}  // namespace frameparts
