// The common steps of the sheet procedures and assembly part views, built on the kit's
// operations: the private job of a view, the job header, snap records, mirrored points and
// crossings, plain lines, hatched outlines and outline regions. Every step that takes a curve or
// a point another step may have failed to make leaves its own work out instead of handing the
// server an empty entity or coordinates that are not numbers.
#pragma once

#include <vector>

#include "drawing_kit/Drawengine.h"

// ---------------------------------------------------------------------------------------------
// Jobs and snap records
// ---------------------------------------------------------------------------------------------
// The private job of an assembly part view: made on the heap with both maps empty, its header
// set to the view's sheet number, the caller's point, format 1 and scale 1.0. It never enters
// DrawingJobs, so the cross-sheet lookup keeps finding the detail sheet's job; it is destroyed
// when the view returns (snap records, then named sizes, then the record).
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

// A snap record with its first points set; the others stay at the origin and mean nothing.
_tag_SNAPPOINTS Snap(TSnapPoint p1, TSnapPoint p2 = {}, TSnapPoint p3 = {});

// ---------------------------------------------------------------------------------------------
// Points
// ---------------------------------------------------------------------------------------------
// The mirror image of `p` in the horizontal line through `axis` (ReflectPoint, flag 1).
TSnapPoint MirrorAcrossHorizontal(TSnapPoint p, TSnapPoint axis);
// The mirror image of `p` in the vertical line through `axis` (ReflectPoint, flag 0).
TSnapPoint MirrorAcrossVertical(TSnapPoint p, TSnapPoint axis);

// The crossing of the lines a1-a2 and b1-b2 (IntersectLines). Coordinates are not finite
// where no crossing exists.
TSnapPoint Crossing(TSnapPoint a1, TSnapPoint a2, TSnapPoint b1, TSnapPoint b2);
// The crossing of the line a1-a2 with the circle that lies in `quadrant` about its centre
// (IntersectLineCircle); not finite where the line misses the circle.
TSnapPoint CircleCrossing(TSnapPoint a1, TSnapPoint a2, TSnapPoint centre, double radius, int quadrant);

// Whether both coordinates are numbers: false for a crossing that does not exist and for the
// end point of an arc that could not be made.
bool IsFinite(TSnapPoint p);

// ---------------------------------------------------------------------------------------------
// Lines
// ---------------------------------------------------------------------------------------------
// An untested two-vertex line, waited for; `color` is set right after it when not negative. A
// line with an end that is not finite (see IsFinite) is left out: nothing reaches the server
// and the holder handed back is empty.
IAcadPolylinePtr DrawLine(IAcadModelSpacePtr* modelSpace, TSnapPoint from, TSnapPoint to, int color = -1);

// The axis line between the middles of two edges (DrawAxisLine); left out when an end of an
// edge is not finite.
void DrawAxisLineBetween(TSnapPoint edge1From, TSnapPoint edge1To, TSnapPoint edge2From, TSnapPoint edge2To,
                         double overshoot, IAcadModelSpacePtr* modelSpace);

// ---------------------------------------------------------------------------------------------
// Hatches and regions
// ---------------------------------------------------------------------------------------------
// Hatches a closed outline; an outline whose creation failed (already reported) is skipped.
void HatchOutline(IAcadPolylinePtr* outline, IAcadModelSpacePtr* modelSpace, double angle, double patternScale);

// A closed outline (the first vertex repeated at the end), its creation tested, hatched right
// after it through HatchOutline; the outline is handed back (empty when it was not made).
IAcadPolylinePtr DrawHatchedOutline(IAcadModelSpacePtr* modelSpace, const std::vector<TSnapPoint>& vertices,
                                    double angle, double patternScale);

// Hatches the loop the entities close, in array order; skipped when one of them was not made.
void HatchEntities(std::vector<IAcadEntityPtr>& boundary, IAcadModelSpacePtr* modelSpace, double angle,
                   double patternScale);

// The entity interface of a curve holder (empty when the curve was not made).
template <class I>
IAcadEntityPtr AsEntity(const ComPtr<I>& curve) {
    return IAcadEntityPtr::Share(curve.get());
}

// One region of the closed outline that the curves make, in their order (MakeRegion, which
// uses the curves up). When one of the curves could not be made (already reported), the outline
// cannot close: no region is made and the curves that were made are deleted all the same.
void MakeOutlineRegion(IAcadModelSpacePtr* modelSpace, std::vector<IAcadEntityPtr> curves, IAcadRegionPtr* region);
