// Steps the handwheel, the side guide rod and the clamp's two plates (clamp base, pressing part)
// share on their sheets and assembly views: the private job of a view, the job header, snap
// records, mirrored points, plain lines, hatched outlines, and the sizes the triangular and the
// square plate have in common.
#pragma once

#include <vector>

#include "drawing_kit/Drawengine.h"

namespace plateparts {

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

// The mirror image of `p` in the horizontal line through `axis` (ReflectPoint, flag 1).
TSnapPoint MirroredDown(TSnapPoint p, TSnapPoint axis);

bool IsFinite(TSnapPoint p);

// An untested two-vertex line, waited for; `color` is set right after it when not negative. A
// line that would end at the end point of an arc that could not be made (no point) is left out.
IAcadPolylinePtr DrawLine(IAcadModelSpacePtr* modelSpace, TSnapPoint from, TSnapPoint to, int color = -1);

// The axis line between the middles of two edges (DrawAxisLine); left out when an edge ends at
// the end point of an arc that could not be made.
void DrawAxisLineBetween(TSnapPoint edge1From, TSnapPoint edge1To, TSnapPoint edge2From, TSnapPoint edge2To,
                         double overshoot, IAcadModelSpacePtr* modelSpace);

// A closed outline (the first vertex repeated at the end), its creation tested, hatched with
// "ANSI31" right after it; an outline that was not made gets no hatch.
void DrawHatchedOutline(IAcadModelSpacePtr* modelSpace, const std::vector<TSnapPoint>& vertices, double angle,
                        double patternScale);

// The double nearest one third: the distance of the triangular plate's centre from its straight
// side is its height times this.
constexpr double kOneThird = 0.3333333333333333;
// Corner angles of the triangular plate's fillets, the doubles nearest 2pi/3 and 4pi/3.
constexpr double kTwoThirdsPi = 2.0943951023931953;
constexpr double kFourThirdsPi = 4.1887902047863905;

// The distance between two neighbouring fillet centres of the triangular plate of height
// `height` with fillets of radius 12: the sharp triangle's side, less the two fillet tangent
// lengths 12·sqrt(3) at its ends.
double TriangularCornerSpacing(double height);

// The entity interface of a curve holder (empty when the curve was not made).
template <class I>
IAcadEntityPtr AsEntity(const ComPtr<I>& curve) {
    return IAcadEntityPtr::Share(curve.get());
}

// One region of the closed outline that the curves make, in their order (MakeRegion, which
// uses the curves up). When one of the curves could not be made (already reported), the outline
// cannot close: no region is made and the curves that were made are deleted all the same.
void MakeOutlineRegion(IAcadModelSpacePtr* modelSpace, std::vector<IAcadEntityPtr> curves, IAcadRegionPtr* region);

}  // namespace plateparts
