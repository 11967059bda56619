#include "parts/ClampPartsCommon.h"

#include <cmath>

namespace clampparts {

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

TSnapPoint MirrorX(TSnapPoint p, double axisX, double axisY) {
    double out[2];
    ReflectPoint(p.x, p.y, axisX, axisY, out, false);
    return {out[0], out[1]};
}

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

void DrawLine(IAcadModelSpacePtr* modelSpace, TSnapPoint from, TSnapPoint to, int color) {
    if (!IsFinite(from) || !IsFinite(to)) return;
    DrawPolyline(modelSpace, {from, to}, false, color);
}

void HatchOutline(IAcadPolylinePtr* outline, IAcadModelSpacePtr* modelSpace, double angle, double patternScale) {
    if (!*outline) return;
    HatchPolyline(outline, modelSpace, angle, patternScale);
}

void HatchEntities(std::vector<IAcadEntityPtr>& boundary, IAcadModelSpacePtr* modelSpace, double angle,
                   double patternScale) {
    for (const auto& entity : boundary)
        if (!entity) return;
    HatchBoundary(boundary.data(), static_cast<int>(boundary.size()), modelSpace, angle, patternScale);
}

}  // namespace clampparts
