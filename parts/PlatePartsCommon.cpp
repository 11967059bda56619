#include "parts/PlatePartsCommon.h"

#include <cmath>
#include <memory>

namespace plateparts {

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

TSnapPoint MirroredDown(TSnapPoint p, TSnapPoint axis) {
    double out[2];
    ReflectPoint(p.x, p.y, axis.x, axis.y, out, true);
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

void DrawHatchedOutline(IAcadModelSpacePtr* modelSpace, const std::vector<TSnapPoint>& vertices, double angle,
                        double patternScale) {
    IAcadPolylinePtr outline = DrawPolyline(modelSpace, vertices, true);
    if (outline) HatchPolyline(std::addressof(outline), modelSpace, angle, patternScale);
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

double TriangularCornerSpacing(double height) { return (height + 12) * 2 / std::sqrt(3.0) - std::sqrt(432.0) * 2; }

}  // namespace plateparts
