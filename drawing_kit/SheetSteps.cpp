#include "drawing_kit/SheetSteps.h"

#include <cmath>
#include <memory>

ViewJob::ViewJob(int type, const double* point) : job_(new _tag_DRAWINGPARAMS()) {
    WriteJobHeader(job_, type, point[0], point[1], 1, 1.0);
}

ViewJob::~ViewJob() {
    job_->snapParams.clear();
    job_->dimensionParams.clear();
    delete job_;
}

void WriteJobHeader(_tag_DRAWINGPARAMS* job, int type, double baseX, double baseY, int format, double scale) {
    job->type = type;
    job->baseX = baseX;
    job->baseY = baseY;
    job->format = format;
    job->scale = scale;
}

_tag_SNAPPOINTS Snap(TSnapPoint p1, TSnapPoint p2, TSnapPoint p3) {
    _tag_SNAPPOINTS snap;
    snap.p1 = p1;
    snap.p2 = p2;
    snap.p3 = p3;
    return snap;
}

namespace {

TSnapPoint Reflected(TSnapPoint p, TSnapPoint axis, bool horizontalAxis) {
    double out[2];
    ReflectPoint(p.x, p.y, axis.x, axis.y, out, horizontalAxis);
    return {out[0], out[1]};
}

}  // namespace

TSnapPoint MirrorAcrossHorizontal(TSnapPoint p, TSnapPoint axis) { return Reflected(p, axis, true); }

TSnapPoint MirrorAcrossVertical(TSnapPoint p, TSnapPoint axis) { return Reflected(p, axis, false); }

TSnapPoint Crossing(TSnapPoint a1, TSnapPoint a2, TSnapPoint b1, TSnapPoint b2) {
    double out[2];
    IntersectLines(a1.x, a1.y, a2.x, a2.y, b1.x, b1.y, b2.x, b2.y, out);
    return {out[0], out[1]};
}

TSnapPoint CircleCrossing(TSnapPoint a1, TSnapPoint a2, TSnapPoint centre, double radius, int quadrant) {
    double out[2];
    IntersectLineCircle(a1.x, a1.y, a2.x, a2.y, centre.x, centre.y, radius, quadrant, out);
    return {out[0], out[1]};
}

bool IsFinite(TSnapPoint p) { return std::isfinite(p.x) && std::isfinite(p.y); }

IAcadPolylinePtr DrawLine(IAcadModelSpacePtr* modelSpace, TSnapPoint from, TSnapPoint to, int color) {
    if (!IsFinite(from) || !IsFinite(to)) return {};
    return DrawPolyline(modelSpace, {from, to}, false, color);
}

void DrawAxisLineBetween(TSnapPoint edge1From, TSnapPoint edge1To, TSnapPoint edge2From, TSnapPoint edge2To,
                         double overshoot, IAcadModelSpacePtr* modelSpace) {
    if (!IsFinite(edge1From) || !IsFinite(edge1To) || !IsFinite(edge2From) || !IsFinite(edge2To)) return;
    DrawAxisLine(edge1From.x, edge1From.y, edge1To.x, edge1To.y, edge2From.x, edge2From.y, edge2To.x, edge2To.y,
                 overshoot, modelSpace);
}

void HatchOutline(IAcadPolylinePtr* outline, IAcadModelSpacePtr* modelSpace, double angle, double patternScale) {
    if (!*outline) return;
    HatchPolyline(outline, modelSpace, angle, patternScale);
}

IAcadPolylinePtr DrawHatchedOutline(IAcadModelSpacePtr* modelSpace, const std::vector<TSnapPoint>& vertices,
                                    double angle, double patternScale) {
    IAcadPolylinePtr outline = DrawPolyline(modelSpace, vertices, true);
    HatchOutline(std::addressof(outline), modelSpace, angle, patternScale);
    return outline;
}

void HatchEntities(std::vector<IAcadEntityPtr>& boundary, IAcadModelSpacePtr* modelSpace, double angle,
                   double patternScale) {
    for (const IAcadEntityPtr& entity : boundary)
        if (!entity) return;
    HatchBoundary(boundary.data(), static_cast<int>(boundary.size()), modelSpace, angle, patternScale);
}

void MakeOutlineRegion(IAcadModelSpacePtr* modelSpace, std::vector<IAcadEntityPtr> curves, IAcadRegionPtr* region) {
    for (const IAcadEntityPtr& curve : curves)
        if (!curve) {
            for (const IAcadEntityPtr& made : curves)
                if (made) made->Delete();
            return;
        }
    MakeRegion(modelSpace, curves.data(), static_cast<int>(curves.size()), region);
}
